// The FTP client against Debian's vsftpd (active mode) and, for the "USER user@host" log-on,
// Debian's ftp-proxy in front of it, all on loopback.
#include "ftp_peers.h"
#include "ftp_site_transfer.h"
#include "recording_site_observer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace qvs {
namespace {

using test::RecordingSiteObserver;

// Fills the buffer from a Mersenne Twister with the fixed seed 17, keeping each value's low eight
// bits. Because the seed is fixed, every call with the same size returns the same bytes, and the
// bytes cover all values, so any text-mode translation on the way would show in a comparison.
std::string RandomBytes(size_t size)
{
    std::mt19937 generator(17);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return bytes;
}

// Reads the whole file in binary mode, so CR and LF bytes come back unchanged.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture that starts a vsftpd process on loopback with the account admin/secret for each test.
// SetUp stops the test with the server's error text if the server did not come up.
class Vsftpd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Ready()) << m_server.Error().toStdString(); }

    FtpSettings Settings(const std::string& password = "secret") const
    {
        TDeviceData device;
        device.IP = "127.0.0.1";
        device.User = "admin";
        device.Password = password;
        return MakeFtpSettings(device, {}, m_server.Port());
    }

    // The path where the server stores the uploaded package; tests read it back to check what a
    // put left on disk.
    std::string SiteFile() const { return m_server.Root() + "/userpage.kwp"; }

    test::VsftpdProcess m_server{"admin", "secret"};
};

TEST_F(Vsftpd, PutAndGetAFullSizePackageByteForByte)
{
    const std::string package = RandomBytes(1572864);
    RecordingSiteObserver put;
    const SiteTransferResult stored = FtpSiteTransfer(Settings(), put).Upload(package);
    ASSERT_TRUE(stored.Completed()) << stored.Detail;
    EXPECT_EQ(ReadFile(SiteFile()), package);
    EXPECT_EQ(put.Statuses, (std::vector<std::string>{"Connecting to FTP Server...", "Sending File...",
                                                      "Disconnecting..."}));
    EXPECT_EQ(put.Begins, std::vector<int64_t>{1572864});
    // Moved holds the running total after each block. For example, 1572864 / 256 gives 6144
    // reports, the first at 256 and the last at the full size.
    ASSERT_EQ(put.Moved.size(), 1572864u / 256) << "one report per 256-byte block";
    EXPECT_EQ(put.Moved.front(), 256);
    EXPECT_EQ(put.Moved.back(), 1572864);

    RecordingSiteObserver get;
    std::string fetched;
    const SiteTransferResult retrieved = FtpSiteTransfer(Settings(), get).Download(fetched);
    ASSERT_TRUE(retrieved.Completed()) << retrieved.Detail;
    EXPECT_EQ(fetched, package);
    EXPECT_EQ(get.Begins, std::vector<int64_t>{1572864}) << "the size from vsftpd's listing";
    EXPECT_EQ(get.Moved.back(), 1572864);
    // On the way back blocks may be shorter than 256 bytes, so only the step between successive
    // totals is bounded.
    for (size_t i = 1; i < get.Moved.size(); ++i)
        ASSERT_LE(get.Moved[i] - get.Moved[i - 1], 256) << "blocks of at most 256 bytes";
}

TEST_F(Vsftpd, APutReplacesTheFileNeverAppends)
{
    RecordingSiteObserver observer;
    // The same observer collects both uploads. Only the file left on the server is checked, and it
    // must hold exactly the second, shorter content.
    ASSERT_TRUE(FtpSiteTransfer(Settings(), observer).Upload(std::string(1000, 'a')).Completed());
    ASSERT_TRUE(FtpSiteTransfer(Settings(), observer).Upload("short").Completed());
    EXPECT_EQ(ReadFile(SiteFile()), "short");
}

TEST_F(Vsftpd, AnEmptyPackageTravelsToo)
{
    RecordingSiteObserver observer;
    ASSERT_TRUE(FtpSiteTransfer(Settings(), observer).Upload("").Completed());
    // The output starts non-empty, so the check shows that Download replaces what it is given.
    std::string fetched = "old";
    // vsftpd lists the empty file with size 0; the retrieve still runs.
    ASSERT_TRUE(FtpSiteTransfer(Settings(), observer).Download(fetched).Completed());
    EXPECT_EQ(fetched, "");
}

TEST_F(Vsftpd, AWrongPasswordIsRefusedAtLogon)
{
    RecordingSiteObserver observer;
    // The log-on fails before any transfer: the status is NotConnected, the failure is Refused,
    // the detail carries the server's 530 reply, and no file is created.
    const SiteTransferResult result = FtpSiteTransfer(Settings("wrong"), observer).Upload("x");
    EXPECT_EQ(result.Status, SiteTransferStatus::NotConnected);
    EXPECT_EQ(result.Failure, FtpFailure::Refused);
    EXPECT_NE(result.Detail.find("530"), std::string::npos) << result.Detail;
    EXPECT_FALSE(std::filesystem::exists(SiteFile()));
}

TEST_F(Vsftpd, GettingWhenTheGatewayHasNoSiteFails)
{
    RecordingSiteObserver observer;
    std::string fetched;
    // Without a stored package the listing is empty, and ListingSize reads that as 0. The download
    // therefore still begins with 0 expected bytes, before the retrieve fails with the server's
    // 550 reply.
    const SiteTransferResult result = FtpSiteTransfer(Settings(), observer).Download(fetched);
    EXPECT_EQ(result.Status, SiteTransferStatus::Failed);
    EXPECT_EQ(observer.Begins, std::vector<int64_t>{0}) << "an empty listing expects 0 bytes";
    EXPECT_NE(result.Detail.find("550"), std::string::npos) << result.Detail;
}

TEST_F(Vsftpd, CancelDuringAPutAbortsAndTheServerGoesOn)
{
    // The same StopToken goes to the observer, which trips it once the moved total reaches StopAt,
    // and to the transfer, which must then stop sending.
    StopToken stop;
    RecordingSiteObserver observer;
    observer.Stop = &stop;
    observer.StopAt = 64 * 1024;
    const SiteTransferResult result = FtpSiteTransfer(Settings(), observer, stop).Upload(RandomBytes(1572864));
    // 64 * 1024 is 256 whole blocks of 256 bytes, so the last reported total is exactly the stop
    // point. The end is still reported exactly once.
    EXPECT_EQ(result.Status, SiteTransferStatus::Canceled);
    EXPECT_EQ(observer.Moved.back(), 64 * 1024) << "no block after the stop";
    EXPECT_EQ(observer.Ends.size(), 1u);

    // A fresh upload right after the abort must succeed and replace the file, so the aborted
    // session left the server able to take new sessions.
    RecordingSiteObserver next;
    EXPECT_TRUE(FtpSiteTransfer(Settings(), next).Upload("after").Completed());
    EXPECT_EQ(ReadFile(SiteFile()), "after");
}

TEST_F(Vsftpd, CancelDuringAGetLeavesNothing)
{
    RecordingSiteObserver observer;
    // A full package is stored first, so the canceled get has a large file to interrupt.
    ASSERT_TRUE(FtpSiteTransfer(Settings(), observer).Upload(RandomBytes(1572864)).Completed());
    StopToken stop;
    RecordingSiteObserver get;
    get.Stop = &stop;
    get.StopAt = 64 * 1024;
    std::string fetched;
    const SiteTransferResult result = FtpSiteTransfer(Settings(), get, stop).Download(fetched);
    EXPECT_EQ(result.Status, SiteTransferStatus::Canceled);
    // A canceled download hands back nothing, not the part already received.
    EXPECT_TRUE(fetched.empty());
    EXPECT_LT(get.Moved.back(), 1572864);

    std::string again;
    // A new session still reads all 1572864 bytes after the canceled get.
    EXPECT_TRUE(FtpSiteTransfer(Settings(), observer).Download(again).Completed());
    EXPECT_EQ(again.size(), 1572864u);
}

// Method 1 end to end: the client logs on to ftp-proxy as "admin@127.0.0.1:port", and
// ftp-proxy passes the session on to vsftpd.
TEST_F(Vsftpd, ThroughDebiansFtpProxyWithUserAtHost)
{
    // Starts an ftp-proxy process on loopback; the test stops with its error text if the proxy is
    // not ready.
    test::FtpProxyProcess proxy;
    ASSERT_TRUE(proxy.Ready()) << proxy.Error().toStdString();
    TDeviceData device;
    device.IP = "10.9.9.9";  // never used: the gateway is a remote one
    device.RemoteHost = "127.0.0.1";
    device.User = "admin";
    device.Password = "secret";
    FtpProxyOptions options;
    options.Enabled = true;
    options.Server = "127.0.0.1";
    options.Port = proxy.Port();
    options.Method = 1;
    const FtpSettings settings = MakeFtpSettings(device, options, m_server.Port());
    ASSERT_TRUE(settings.UseProxy);

    const std::string package = RandomBytes(100000);
    RecordingSiteObserver observer;
    const SiteTransferResult stored = FtpSiteTransfer(settings, observer).Upload(package);
    ASSERT_TRUE(stored.Completed()) << stored.Detail << "\n" << proxy.Log();
    EXPECT_EQ(ReadFile(SiteFile()), package);
    std::string fetched;
    ASSERT_TRUE(FtpSiteTransfer(settings, observer).Download(fetched).Completed());
    EXPECT_EQ(fetched, package);
    // The proxy's log must show that it split the combined user into the plain account and the
    // destination address and port of vsftpd.
    EXPECT_NE(proxy.Log().find("'USER admin' dest 127.0.0.1:" + std::to_string(m_server.Port())), std::string::npos)
        << proxy.Log();

    // A wrong password sent through the proxy also ends as NotConnected.
    FtpSettings wrong = settings;
    wrong.Password = "wrong";
    EXPECT_EQ(FtpSiteTransfer(wrong, observer).Upload("x").Status, SiteTransferStatus::NotConnected);
}

}  // namespace
}  // namespace qvs
