// The log-on methods through a scripted FTP proxy: the exact command lines, and how the client
// reads replies it does not expect.
#include "closed_port.h"
#include "ftp_site_transfer.h"
#include "qvs_options.h"
#include "recording_site_observer.h"
#include "scripted_ftp_peer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>

namespace qvs {
namespace {

using test::RecordingSiteObserver;
using test::Replies;
using test::ScriptedFtpPeer;

// A remote gateway "gw.example" reached only through the scripted proxy on loopback.
FtpSettings ThroughProxy(const ScriptedFtpPeer& proxy, int method, bool firewall, const std::string& fwPassword = "fwpw")
{
    TDeviceData device;
    device.IP = "10.9.9.9";
    device.RemoteHost = "gw.example";
    device.User = "admin";
    device.Password = "pw";
    FtpProxyOptions options;
    options.Enabled = true;
    options.Server = "127.0.0.1";
    options.Port = proxy.Port();
    options.Method = method;
    options.FirewallLogon = firewall;
    options.User = "fw";
    options.Password = fwPassword;
    return MakeFtpSettings(device, options);
}

// The lines after the log-on of a put: binary type, the data port, the store, the good-bye.
void ExpectPutAfterLogon(const std::vector<std::string>& lines, size_t logon)
{
    ASSERT_EQ(lines.size(), logon + 4);
    EXPECT_EQ(lines[logon], "TYPE I");
    EXPECT_EQ(lines[logon + 1].rfind("PORT 127,0,0,1,", 0), 0u) << lines[logon + 1];
    EXPECT_EQ(lines[logon + 2], "STOR userpage.kwp");
    EXPECT_EQ(lines[logon + 3], "QUIT");
}

struct MethodCase {
    const char* name;
    int method;
    bool firewall;
    std::string fwPassword;
    std::vector<std::pair<std::string, std::string>> replies;
};

class ProxyMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(ProxyMethods, SendExactlyTheseLinesAndThenStore)
{
    const MethodCase& c = GetParam();
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(c.replies)));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, c.method, c.firewall, c.fwPassword), observer);
    const SiteTransferResult result = transfer.Upload("package bytes");
    EXPECT_TRUE(result.Completed()) << result.Detail;
    const std::vector<std::string> lines = proxy.Lines();
    std::vector<std::string> logon;
    for (const auto& [line, reply] : c.replies)
        logon.push_back(line);
    ASSERT_GE(lines.size(), logon.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + logon.size()), logon);
    ExpectPutAfterLogon(lines, logon.size());
    EXPECT_EQ(proxy.Stored(), "package bytes");
}

INSTANTIATE_TEST_SUITE_P(
    Logon, ProxyMethods,
    ::testing::Values(
        MethodCase{"user_at_host_after_firewall", 1, true, "fwpw",
                   {{"USER fw", "331 Firewall password."},
                    {"PASS fwpw", "230 Firewall open."},
                    {"USER admin@gw.example", "331 Password required."},
                    {"PASS pw", "230 Logged in."}}},
        MethodCase{"site", 2, false, "",
                   {{"SITE gw.example", "220 Connected to gw.example."},
                    {"USER admin", "331 Password required."},
                    {"PASS pw", "230 Logged in."}}},
        MethodCase{"site_after_firewall", 2, true, "fwpw",
                   {{"USER fw", "331 Firewall password."},
                    {"PASS fwpw", "230 Firewall open."},
                    {"SITE gw.example", "200 Connected."},
                    {"USER admin", "331 Password required."},
                    {"PASS pw", "230 Logged in."}}},
        MethodCase{"open_after_firewall", 3, true, "fwpw",
                   {{"USER fw", "331 Firewall password."},
                    {"PASS fwpw", "230 Firewall open."},
                    {"OPEN gw.example", "220-Connected to gw.example.\r\n220 Kavro FTP server ready."},
                    {"USER admin", "331 Password required."},
                    {"PASS pw", "230 Logged in."}}},
        MethodCase{"user_fwuser_host", 4, true, "fwpw",
                   {{"USER admin@fw@gw.example", "331 Passwords required."},
                    {"PASS pw@fwpw", "230 Logged in."}}},
        MethodCase{"user_fwuser_host_without_fw_password", 4, true, "",
                   {{"USER admin@fw@gw.example", "331 Password required."}, {"PASS pw", "230 Logged in."}}},
        // A USER the proxy accepts at once needs no PASS.
        MethodCase{"no_password_asked", 1, false, "", {{"USER admin@gw.example", "230 Logged in."}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A value holding a CR, LF or NUL would let the rest of it arrive as a command of its own, such
// as a DELE of the gateway's page. Such values come from the gateway's record and from qvs.ini.
struct UnsafeValueCase {
    const char* name;
    std::function<void(TDeviceData&, FtpProxyOptions&)> Spoil;
    std::string Detail;
};

void PrintTo(const UnsafeValueCase& c, std::ostream* out) { *out << c.name; }

class UnsafeValues : public ::testing::TestWithParam<UnsafeValueCase> {};

TEST_P(UnsafeValues, RefuseTheTransferBeforeConnecting)
{
    const UnsafeValueCase& c = GetParam();
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies({{"USER fw", "331 Firewall password."}})));
    TDeviceData device;
    device.IP = "10.9.9.9";
    device.RemoteHost = "gw.example";
    device.User = "admin";
    device.Password = "pw";
    FtpProxyOptions options{true, "127.0.0.1", proxy.Port(), 2, true, "fw", "fwpw"};
    c.Spoil(device, options);
    // The proxy settings travel through qvs.ini, as the transfer reads them.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QVSOptions file(folder.filePath("qvs.ini").toStdString());
    ASSERT_TRUE(file.Write(ProxyOptions{{}, options}));
    const FtpSettings settings = MakeFtpSettings(device, file.Read().Ftp);

    for (const bool upload : {true, false}) {
        RecordingSiteObserver observer;
        FtpSiteTransfer transfer(settings, observer);
        std::string package;
        const SiteTransferResult result = upload ? transfer.Upload("package") : transfer.Download(package);
        EXPECT_EQ(result.Status, SiteTransferStatus::Refused);
        EXPECT_STREQ(FinalStatusText(result), "TRANSFER ERROR!");
        EXPECT_EQ(result.Detail, c.Detail + " holds a line break or a NUL character, which cannot be sent in an FTP "
                                            "command. Nothing was sent.");
        EXPECT_TRUE(observer.Statuses.empty());
    }
    EXPECT_FALSE(proxy.WaitAccepted(300)) << "no connection, so no command at all";
}

INSTANTIATE_TEST_SUITE_P(
    FromRecordAndOptions, UnsafeValues,
    ::testing::Values(
        UnsafeValueCase{"firewall_password_crlf",
                        [](TDeviceData&, FtpProxyOptions& o) { o.Password = "fwpw\r\nDELE userpage.kwp"; },
                        "The FTP proxy password in qvs.ini"},
        UnsafeValueCase{"firewall_user_lf", [](TDeviceData&, FtpProxyOptions& o) { o.User = "fw\nDELE userpage.kwp"; },
                        "The FTP proxy user name in qvs.ini"},
        UnsafeValueCase{"device_user_crlf", [](TDeviceData& d, FtpProxyOptions&) { d.User = "admin\r\nDELE x"; },
                        "The gateway's user name"},
        UnsafeValueCase{"device_password_nul",
                        [](TDeviceData& d, FtpProxyOptions&) { d.Password = std::string("pw\0x", 4); },
                        "The gateway's password"},
        UnsafeValueCase{"remote_host_lf", [](TDeviceData& d, FtpProxyOptions&) { d.RemoteHost = "gw.example\nDELE x"; },
                        "The gateway's host name"}),
    [](const auto& info) { return std::string(info.param.name); });

// The client's own guard, for any line that reaches it: the line is never sent.
TEST(ScriptedProxy, TheClientNeverSendsACommandHoldingALineBreak)
{
    const std::string tails[] = {"\r\nDELE userpage.kwp", "\nDELE userpage.kwp", "\rDELE userpage.kwp",
                                 std::string("\0DELE userpage.kwp", 18)};
    for (const std::string& tail : tails) {
        ScriptedFtpPeer proxy{ScriptedFtpPeer::Setup()};
        FtpClient client(2000, 2000);
        ASSERT_TRUE(client.Connect("127.0.0.1", proxy.Port()));
        EXPECT_FALSE(client.LogOn({{FtpLogonStep::Kind::User, "USER admin" + tail}}));
        EXPECT_EQ(client.Failure(), FtpFailure::Refused);
        EXPECT_EQ(client.Error(), "a command holding a line break or a NUL character was not sent");
        EXPECT_EQ(client.Command("PASS pw" + tail).Code, 0);
        client.Quit();
        EXPECT_EQ(proxy.Lines(), std::vector<std::string>{"QUIT"});
    }
}

TEST(ScriptedProxy, MultiLineRepliesAreReadWhole)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup()
                              .Greets("220-Welcome.\r\n220-  Second line\r\n220 Ready.")
                              .Answers(Replies({{"USER admin@gw.example", "331-Password\r\n 331 indented\r\n331 required."},
                                                {"PASS pw", "230-Hello\r\n230"}})));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
    EXPECT_TRUE(transfer.Upload("x").Completed());
    const auto lines = proxy.Lines();
    ASSERT_EQ(lines.size(), 6u) << "each reply read whole, so each command answered by its own";
    EXPECT_EQ(lines[2], "TYPE I");
}

TEST(ScriptedProxy, ARefusedLogonEndsBeforeAnyTransferAndHidesThePassword)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(
        {{"USER admin@fw@gw.example", "331 Passwords required."}, {"PASS pw@fwpw", "530 Login incorrect."}})));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 4, true), observer);
    const SiteTransferResult result = transfer.Upload("x");
    EXPECT_EQ(result.Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(result.Failure, FtpFailure::Refused);
    EXPECT_NE(result.Detail.find("530"), std::string::npos) << result.Detail;
    EXPECT_EQ(result.Detail.find("fwpw"), std::string::npos) << result.Detail;
    EXPECT_EQ(proxy.Lines(), (std::vector<std::string>{"USER admin@fw@gw.example", "PASS pw@fwpw", "QUIT"}));
    EXPECT_TRUE(observer.Begins.empty());
    EXPECT_EQ(observer.Statuses, std::vector<std::string>{"Connecting to FTP Server..."});
}

TEST(ScriptedProxy, AnAnswerThatIsNoFtpReplyFails)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Greets("HTTP/1.0 400 Bad Request"));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
    const SiteTransferResult result = transfer.Upload("x");
    EXPECT_EQ(result.Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(result.Failure, FtpFailure::Refused);
}

TEST(ScriptedProxy, AProxyCommandRefusedEndsTheLogon)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies({{"SITE gw.example", "500 SITE not understood."}})));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 2, false), observer);
    EXPECT_EQ(transfer.Upload("x").Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(proxy.Lines(), (std::vector<std::string>{"SITE gw.example", "QUIT"}));
}

const std::vector<std::pair<std::string, std::string>> kPlainLogon = {{"USER admin@gw.example", "331 Password."},
                                                                       {"PASS pw", "230 Logged in."}};

TEST(ScriptedProxy, TheGatewaysListingGivesTheExpectedSize)
{
    const std::string file(1234, 'k');
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup()
                              .Answers(Replies(kPlainLogon))
                              .Lists(std::string("-rw-r--r--   1 admin    admin") + std::string(8, ' ')
                                     + "1234 Dec 12 12:00 userpage.kwp\r\n")
                              .Serves(file));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
    std::string package;
    EXPECT_TRUE(transfer.Download(package).Completed());
    EXPECT_EQ(package, file);
    EXPECT_EQ(observer.Begins, std::vector<int64_t>{1234});
    EXPECT_EQ(observer.Ends, std::vector<int64_t>{1234});
    EXPECT_EQ(observer.Moved.back(), 1234);
    EXPECT_EQ(observer.Statuses, (std::vector<std::string>{"Connecting to FTP Server...", "Getting File...",
                                                           "Disconnecting..."}));
    const auto lines = proxy.Lines();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3].rfind("PORT ", 0), 0u);
    EXPECT_EQ(lines[4], "LIST");
    EXPECT_EQ(lines[6], "RETR userpage.kwp");
}

TEST(ScriptedProxy, AListingSizeThatIsNoNumberFailsTheDownloadBeforeTheRetrieve)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup()
                              .Answers(Replies(kPlainLogon))
                              .Lists("-rw-r--r--   1 admin    admin    12a4 Dec 12 12:00 userpage.kwp\r\n")
                              .Serves("never fetched"));
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
    std::string package = "old";
    const SiteTransferResult result = transfer.Download(package);
    EXPECT_EQ(result.Status, SiteTransferStatus::Failed);
    EXPECT_STREQ(FinalStatusText(result), "TRANSFER ERROR!");
    EXPECT_TRUE(package.empty());
    const auto lines = proxy.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RETR userpage.kwp"), 0);
    EXPECT_EQ(lines.back(), "QUIT");
}

// Once the last block is sent and the data connection closed, the store cannot be undone: a
// Cancel pressed while the server takes its time to confirm changes nothing, and the 226 that
// comes tells the truth.
TEST(ScriptedProxy, CancelAfterTheLastBlockOfAStoreWaitsForTheFinalReplyAndReportsItsOutcome)
{
    const std::string package(1000, 'p');
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).DelaysFinalReply(300));
    StopToken stop;
    RecordingSiteObserver observer;
    observer.Stop = &stop;
    observer.StopAt = static_cast<int64_t>(package.size());  // Cancel pressed at the last block
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer, stop);
    const SiteTransferResult result = transfer.Upload(package);
    EXPECT_TRUE(stop.Stopped());
    EXPECT_TRUE(result.Completed()) << result.Detail;
    EXPECT_STREQ(FinalStatusText(result), "TRANSFER COMPLETED!");
    const auto lines = proxy.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ABOR"), 0);
    EXPECT_EQ(lines.back(), "QUIT");
    EXPECT_EQ(proxy.Stored(), package);
}

// In active mode anyone who guesses the data port may connect to it. Only the control
// connection's peer brings the data; a connection from a second loopback address is closed, and
// the wait goes on for the real one until the time-out.
TEST(ScriptedProxy, TheDataConnectionIsTakenOnlyFromTheControlConnectionsPeer)
{
    const std::string file(700, 'k');
    {
        ScriptedFtpPeer proxy(
            ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists("").Serves(file).Intrudes("127.0.0.2", "evil", false));
        RecordingSiteObserver observer;
        FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
        std::string package;
        EXPECT_TRUE(transfer.Download(package).Completed());
        EXPECT_EQ(package, file);
    }
    {
        ScriptedFtpPeer proxy(
            ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Serves(file).Intrudes("127.0.0.2", "evil", true));
        RecordingSiteObserver observer;
        FtpSettings settings = ThroughProxy(proxy, 1, false);
        settings.ConnectTimeoutMs = 500;
        FtpSiteTransfer transfer(settings, observer);
        const auto start = std::chrono::steady_clock::now();
        const SiteTransferResult result = transfer.Upload("package");
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(result.Status, SiteTransferStatus::Failed);
        EXPECT_EQ(result.Detail, "the server did not open the data connection");
        EXPECT_EQ(proxy.Stored(), "");
    }
}

// Logged on, the binary type refused: the transfer failed (with the server's words), it is no
// connection error.
TEST(ScriptedProxy, ARefusedBinaryTypeFailsTheTransferWithTheServersReply)
{
    for (const bool upload : {true, false}) {
        auto script = kPlainLogon;
        script.push_back({"TYPE I", "504 Type I not implemented."});
        ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(script)));
        RecordingSiteObserver observer;
        FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
        std::string package;
        const SiteTransferResult result = upload ? transfer.Upload("x") : transfer.Download(package);
        EXPECT_EQ(result.Status, SiteTransferStatus::Failed);
        EXPECT_EQ(result.Failure, FtpFailure::Refused);
        EXPECT_STREQ(FinalStatusText(result), "TRANSFER ERROR!");
        EXPECT_EQ(result.Detail, "TYPE I: 504 Type I not implemented.");
        EXPECT_EQ(proxy.Lines().back(), "QUIT");
    }
}

// What a hostile server may send is bounded: each limit is taken at its size and refused one
// byte (or line) beyond it.
struct LimitCase {
    const char* name;
    ScriptedFtpPeer::Setup Peer;
    bool Download;
    SiteTransferStatus Status;
    std::string Detail;  // the start of it
};

// A reply of this many lines to the log-on's USER.
ScriptedFtpPeer::Setup UserReplyOfLines(int lines)
{
    std::string reply = "331-Password";
    for (int i = 2; i < lines; ++i)
        reply += "\r\n and more";
    reply += "\r\n331 required.";
    return ScriptedFtpPeer::Setup().Answers(Replies({{"USER admin@gw.example", reply}, {"PASS pw", "230 In."}}));
}

// A listing of exactly this many bytes whose first line gives the size 0.
std::string ListingOfBytes(size_t size)
{
    std::string listing = "-rw-r--r--   1 admin    admin           0 Dec 12 12:00 userpage.kwp\r\n";
    listing.resize(size, 'L');
    return listing;
}

constexpr size_t kLine = 8192, kListing = 1 << 20, kDownload = 16 << 20;

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class HostileLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HostileLimits, AreTakenAtTheirSizeAndRefusedBeyond)
{
    const LimitCase& c = GetParam();
    ScriptedFtpPeer proxy(c.Peer);
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
    std::string package;
    const SiteTransferResult result = c.Download ? transfer.Download(package) : transfer.Upload("x");
    EXPECT_EQ(result.Status, c.Status) << result.Detail;
    EXPECT_EQ(result.Detail.substr(0, c.Detail.size()), c.Detail);
    if (result.Completed() && c.Download) {
        EXPECT_EQ(package.size(), c.Peer.File.size());
    }
    if (!result.Completed()) {
        EXPECT_EQ(result.Failure, FtpFailure::Refused);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScriptedProxy, HostileLimits,
    ::testing::Values(
        LimitCase{"line_of_8192_bytes", ScriptedFtpPeer::Setup().Greets("220 " + std::string(kLine - 4, 'x')).Answers(Replies(kPlainLogon)),
                  false, SiteTransferStatus::Completed, ""},
        LimitCase{"line_of_8193_bytes", ScriptedFtpPeer::Setup().Greets("220 " + std::string(kLine - 3, 'x')),
                  false, SiteTransferStatus::NotConnected, "the server's answer is no FTP reply: 220 xxx"},
        LimitCase{"reply_of_1000_lines", UserReplyOfLines(1000), false, SiteTransferStatus::Completed, ""},
        LimitCase{"reply_of_1001_lines", UserReplyOfLines(1001), false, SiteTransferStatus::NotConnected,
                  "the server's answer is no FTP reply: 331-Password"},
        LimitCase{"listing_of_1_MiB", ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists(ListingOfBytes(kListing)),
                  true, SiteTransferStatus::Completed, ""},
        LimitCase{"listing_of_1_MiB_and_a_byte",
                  ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists(ListingOfBytes(kListing + 1)), true,
                  SiteTransferStatus::Failed, "the server sent more than 1048576 bytes"},
        LimitCase{"download_of_16_MiB",
                  ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists("").Serves(std::string(kDownload, 'd')),
                  true, SiteTransferStatus::Completed, ""},
        LimitCase{"download_of_16_MiB_and_a_byte",
                  ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists("").Serves(std::string(kDownload + 1, 'd')),
                  true, SiteTransferStatus::Failed, "the server sent more than 16777216 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data moves through the sockets in large parts, yet progress still comes after every
// 256-byte block and after the last, shorter one, as the user has always seen it counted; also
// when the server's bytes arrive in pieces smaller than a block.
std::vector<int64_t> EveryBlockOf(int64_t size)
{
    std::vector<int64_t> counts;
    for (int64_t moved = 256; moved < size; moved += 256)
        counts.push_back(moved);
    counts.push_back(size);
    return counts;
}

TEST(ScriptedProxy, ProgressAdvancesPerBlockOf256BytesWhateverTheSocketsMove)
{
    for (const size_t size : {size_t{1000}, size_t{200000}}) {
        const std::string package(size, 'p');
        {
            ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)));
            RecordingSiteObserver observer;
            FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
            EXPECT_TRUE(transfer.Upload(package).Completed());
            EXPECT_EQ(observer.Moved, EveryBlockOf(static_cast<int64_t>(size))) << "store of " << size;
            EXPECT_EQ(proxy.Stored(), package);
        }
        {
            ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)).Lists("").Serves(package).InPiecesOf(
                size < 10000 ? 100 : 30000));
            RecordingSiteObserver observer;
            FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
            std::string got;
            EXPECT_TRUE(transfer.Download(got).Completed());
            EXPECT_EQ(observer.Moved, EveryBlockOf(static_cast<int64_t>(size))) << "retrieve of " << size;
            EXPECT_EQ(got, package);
        }
    }
}

TEST(ScriptedProxy, CancelWhileWaitingForTheGreetingEndsAsCanceled)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Silent());
    RecordingSiteObserver observer;
    StopToken stop;
    std::thread canceller([&] {
        proxy.WaitAccepted();
        stop.Stop();
    });
    FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer, stop);
    const SiteTransferResult result = transfer.Upload("x");
    canceller.join();
    EXPECT_EQ(result.Status, SiteTransferStatus::Canceled);
    EXPECT_STREQ(FinalStatusText(result), "TRANSFER CANCELED!");
}

TEST(ScriptedProxy, ASilentServerTimesOut)
{
    ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Silent());
    RecordingSiteObserver observer;
    FtpSettings settings = ThroughProxy(proxy, 1, false);
    settings.ReadTimeoutMs = 200;
    FtpSiteTransfer transfer(settings, observer);
    const SiteTransferResult result = transfer.Upload("x");
    EXPECT_EQ(result.Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(result.Failure, FtpFailure::NoConnection);
}

TEST(ScriptedProxy, NothingListeningIsNoConnection)
{
    const test::ClosedPort closed;
    FtpSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = closed.Port();
    RecordingSiteObserver observer;
    const SiteTransferResult result = FtpSiteTransfer(settings, observer).Upload("x");
    EXPECT_EQ(result.Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(result.Failure, FtpFailure::NoConnection);
}

// The gate is asked once the server has greeted and before the first command; a closed gate
// ends the session unheard, an open one lets it run as without a gate.
TEST(ScriptedProxy, TheLogOnGateIsAskedAfterTheGreetingAndBeforeAnyCommand)
{
    for (const bool open : {false, true}) {
        ScriptedFtpPeer proxy(ScriptedFtpPeer::Setup().Answers(Replies(kPlainLogon)));
        RecordingSiteObserver observer;
        FtpSiteTransfer transfer(ThroughProxy(proxy, 1, false), observer);
        int asked = 0;
        bool acceptedWhenAsked = false;
        transfer.HoldLogOn([&] {
            ++asked;
            acceptedWhenAsked = proxy.WaitAccepted(0);
            return open;
        });
        const SiteTransferResult result = transfer.Upload("x");
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(acceptedWhenAsked);
        if (open) {
            EXPECT_TRUE(result.Completed());
            ExpectPutAfterLogon(proxy.Lines(), 2);
        } else {
            EXPECT_EQ(result.Status, SiteTransferStatus::Withheld);
            EXPECT_TRUE(proxy.Lines().empty());
            EXPECT_EQ(observer.Statuses, std::vector<std::string>{"Connecting to FTP Server..."});
        }
    }
    const test::ClosedPort closed;
    FtpSettings settings;
    settings.Host = "127.0.0.1";
    settings.Port = closed.Port();
    RecordingSiteObserver observer;
    FtpSiteTransfer transfer(settings, observer);
    bool asked = false;
    transfer.HoldLogOn([&] { return asked = true; });
    EXPECT_EQ(transfer.Upload("x").Status, SiteTransferStatus::NotConnected);
    EXPECT_FALSE(asked) << "no server, no gate";
}

}  // namespace
}  // namespace qvs
