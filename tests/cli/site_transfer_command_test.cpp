// qvsctl site put and get against kavro-sim's web server (the password check) and FTP server.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_site.h"

#include "ftp_peers.h"
#include "ftp_test_client.h"
#include "qvs_options.h"
#include "sim_command_fixture.h"
#include "sim_test_helpers.h"
#include "site_bytes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace qvs::cli {
namespace {

using test::SimProcess;

// Runs the site command in the test process, as in the other site suite.
CliRun Site(const QStringList& args) { return RunCli(RunSiteCommand, "site", args); }

// A package of one file: the header, its entry, its block.
QByteArray OnePagePackage(const std::string& name, const std::string& page)
{
    using namespace site_test;
    const auto size = static_cast<std::uint32_t>(page.size());
    // The length given to the header is 8 + 26 + 4 + the page size; for the 7-byte page "<html/>"
    // that is 45.
    return QByteArray::fromStdString(Header(1, 1, 8 + 26 + 4 + size) + EntryBytes(name, size) + Block(page));
}

// A sound package of exactly `size` bytes: one file of random bytes.
QByteArray Package(int size)
{
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 generator(5);
    // 38 is 8 + 26 + 4, the layout bytes OnePagePackage adds, so the package's stated length
    // equals size; callers must pass at least 38.
    std::string bytes(static_cast<size_t>(size - 38), '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    return OnePagePackage("data.bin", bytes);
}

class SiteTransferCommand : public ::testing::Test {
protected:
    // The simulator is started by m_sim's constructor; a test stops here if it failed to come up.
    void SetUp() override { ASSERT_TRUE(m_sim.Started()) << m_sim.Error().toStdString(); }

    // Every test of this fixture talks to the gateway with the kModbusLogMac address.
    QString Host() const { return m_sim.GatewayByMac(test::kModbusLogMac).Host; }
    QString FtpPort() const { return QString::number(m_sim.GatewayByMac(test::kModbusLogMac).Ftp); }
    QString File(const QString& name) const { return m_dir.filePath(name); }
    // ASSERT needs the void return; the file is closed when it goes out of scope at the end of the
    // call.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(File(name));
        // A missing or unreadable file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The "ftp" journal holds the FTP commands the simulator received, in order; each line is one
    // command as sent.
    std::vector<std::string> FtpLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : test::JournalEntries(m_sim, "ftp"))
            lines.push_back(entry.value("body").toString().toStdString());
        return lines;
    }

    SimProcess m_sim{{"--demo"}};
    QTemporaryDir m_dir;
};

TEST_F(SiteTransferCommand, PutThenGetGivesBackThePackage)
{
    // 300000 bytes, so the transfer runs long enough to report a rate.
    const QByteArray package = Package(300000);
    Write("site.kwp", package);
    const auto put = Site({"put", File("site.kwp"), "--to", Host(), "--password", "admin", "--ftp-port", FtpPort()});
    ASSERT_EQ(put.code, kExitOk) << put.err.toStdString();
    EXPECT_EQ(put.err, "");
    // The rate may be printed with a point or a comma, so the test does not depend on the locale.
    EXPECT_TRUE(QRegularExpression("^Connecting to FTP Server...\nSending File...\nDisconnecting...\n"
                                   "TRANSFER COMPLETED!  Transfer Rate: [0-9]+[.,][0-9]{2} KB/s\n$")
                    .match(put.out)
                    .hasMatch())
        << put.out.toStdString();
    const auto lines = FtpLines();
    ASSERT_GE(lines.size(), 5u);
    // The log-on and binary type come first, then an active-mode PORT whose address is the
    // loopback one the control connection used, then the store under the gateway's own file name.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"USER admin", "PASS admin", "TYPE I"}));
    EXPECT_EQ(lines[3].rfind("PORT 127,0,0,1,", 0), 0u) << "active mode from the control connection's address";
    EXPECT_EQ(lines[4], "STOR userpage.kwp");

    const auto get = Site({"get", "--from", Host(), "--password", "admin", "-o", File("got.kwp"), "--ftp-port", FtpPort()});
    ASSERT_EQ(get.code, kExitOk) << get.err.toStdString();
    // Only the last line is compared; the lines before it are the progress messages.
    EXPECT_TRUE(get.out.endsWith("Written " + File("got.kwp") + " (300000 bytes).\n")) << get.out.toStdString();
    EXPECT_EQ(Read("got.kwp"), package);
}

// End to end: the page of a package put by FTP is what the gateway's web server then serves.
TEST_F(SiteTransferCommand, APutPackageIsTheGatewaysWebSite)
{
    const std::string page = "<html><body>Boiler room</body></html>";
    Write("page.kwp", OnePagePackage("boiler.htm", page));
    const auto put = Site({"put", File("page.kwp"), "--to", Host(), "--password", "admin", "--ftp-port", FtpPort()});
    ASSERT_EQ(put.code, kExitOk) << put.err.toStdString();
    const auto& gateway = m_sim.GatewayByMac(test::kModbusLogMac);
    // The page is fetched from the gateway's HTTP port by the name it had in the package.
    const auto served = test::HttpGet("127.0.0.1", gateway.Http, "/boiler.htm");
    EXPECT_EQ(served.Status, 200);
    EXPECT_EQ(served.Body.toStdString(), page);
}

// A remote gateway: the password check goes to its remote host, the FTP session through
// Debian's ftp-proxy as qvs.ini says (log-on method 1, "USER admin@host:port").
TEST_F(SiteTransferCommand, ARemoteGatewayGoesThroughTheFtpProxyOfTheOptions)
{
    test::FtpProxyProcess proxy;
    ASSERT_TRUE(proxy.Ready()) << proxy.Error().toStdString();
    QVSOptions options(File("qvs.ini").toStdString());
    ProxyOptions settings;
    settings.Ftp.Enabled = true;
    settings.Ftp.Server = "127.0.0.1";
    settings.Ftp.Port = proxy.Port();
    // Method 1 is the log-on that sends USER admin@host:port to the proxy.
    settings.Ftp.Method = 1;
    ASSERT_TRUE(options.Write(settings));

    const QByteArray package = Package(50000);
    Write("site.kwp", package);
    const QStringList remote = {"--remote", Host(), "--options", File("qvs.ini"), "--password", "admin",
                                "--ftp-port", FtpPort()};
    const auto put = Site(QStringList{"put", File("site.kwp"), "--to", "10.9.9.9"} + remote);
    ASSERT_EQ(put.code, kExitOk) << put.err.toStdString() << proxy.Log();
    const auto get = Site(QStringList{"get", "--from", "10.9.9.9", "-o", File("got.kwp")} + remote);
    ASSERT_EQ(get.code, kExitOk) << get.err.toStdString();
    EXPECT_EQ(Read("got.kwp"), package);
    // The proxy logged the log-on as going to the simulator's FTP port on 127.0.0.1.
    EXPECT_NE(proxy.Log().find("'USER admin' dest 127.0.0.1:" + FtpPort().toStdString()), std::string::npos)
        << proxy.Log();
}

// Gateways of their own addresses (127.0.0.N): the emulator opens the data connection from
// another address than the control connection's, as a gateway among several on one interface
// may.
TEST(SiteTransferAddresses, TheDataConnectionMayComeFromAnotherAddressOfTheServer)
{
    // Each gateway gets its own 127.0.0.N address, and every port is 0.
    SimProcess sim({"--demo", "--loopback-ips", "--http-port", "0", "--ftp-port", "0", "--udp-bind", "127.0.0.1",
                    "--udp-port", "0", "--control-port", "0"},
                   false);
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    const auto& gateway = sim.GatewayByMac(test::kModbusLogMac);
    ASSERT_FALSE(gateway.Host.startsWith("127.0.0.1:")) << gateway.Host.toStdString();
    QTemporaryDir dir;
    QFile file(dir.filePath("site.kwp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Package(5000));
    // Closed before the put so the package is fully on disk.
    file.close();
    const auto put = Site({"put", file.fileName(), "--to", gateway.Host, "--password", "admin", "--ftp-port",
                           QString::number(gateway.Ftp)});
    EXPECT_EQ(put.code, kExitOk) << put.err.toStdString();
}

// The FTP server is connected while the password is checked; the log-on waits for the check.
// A late GETADMIN reply makes sure the connection stands before the verdict comes.
TEST_F(SiteTransferCommand, AWrongPasswordIsRefusedBeforeAnyFtpCommand)
{
    Write("site.kwp", Package(100));
    // Run once with a prompt check and once with a GETADMIN reply delayed by 300 ms.
    for (const bool lateCheck : {false, true}) {
        if (lateCheck) {
            ASSERT_EQ(test::Control(m_sim, "POST", "/fault", "http,GETADMIN,delay=300").Status, 200);
        }
        const auto put = Site({"put", File("site.kwp"), "--to", Host(), "--password", "nope", "--ftp-port", FtpPort()});
        EXPECT_EQ(put.code, kExitRefused);
        EXPECT_EQ(put.err, "Unable to connect to Device. Wrong Password.\n");
        EXPECT_EQ(put.out, "") << "nothing of the FTP side is shown";
        // The FTP journal stays empty: the FTP server may be connected, but no command reached it.
        EXPECT_TRUE(FtpLines().empty());
    }
}

TEST_F(SiteTransferCommand, ALateCheckIsWaitedForAndShownFirst)
{
    const QByteArray package = Package(5000);
    Write("site.kwp", package);
    // The check is slowed but passes, so the log-on must wait for it and then go ahead.
    ASSERT_EQ(test::Control(m_sim, "POST", "/fault", "http,GETADMIN,delay=300").Status, 200);
    const auto put = Site({"put", File("site.kwp"), "--to", Host(), "--password", "admin", "--ftp-port", FtpPort()});
    ASSERT_EQ(put.code, kExitOk) << put.err.toStdString();
    EXPECT_TRUE(put.out.startsWith("Connecting to FTP Server...\nSending File...\n")) << put.out.toStdString();
    const auto lines = FtpLines();
    ASSERT_FALSE(lines.empty());
    // The first FTP command is still USER admin, sent only after the check.
    EXPECT_EQ(lines.front(), "USER admin");
}

// Which failure is told when both sides fail: the check's, as when it ran alone.
TEST_F(SiteTransferCommand, ARefusedCheckOutranksAMissingFtpServer)
{
    Write("site.kwp", Package(100));
    // Port 1 has no FTP server behind it, yet the wrong password is what is reported, with
    // kExitRefused rather than kExitNoResponse.
    const auto put = Site({"put", File("site.kwp"), "--to", Host(), "--password", "nope", "--ftp-port", "1"});
    EXPECT_EQ(put.code, kExitRefused);
    EXPECT_EQ(put.err, "Unable to connect to Device. Wrong Password.\n");
    EXPECT_EQ(put.out, "");
}

// The real program, ended by Ctrl+C (SIGINT) while a slowed store runs: once the check has
// passed, Ctrl+C cancels the transfer rather than ending the process.
TEST_F(SiteTransferCommand, CtrlCDuringAPutCancelsIt)
{
    Write("site.kwp", Package(300000));
    // The store is slowed so the transfer is still running when the interrupt comes.
    ASSERT_EQ(test::Control(m_sim, "POST", "/fault", "ftp,STOR,rate=20000").Status, 200);
    const test::InterruptedRun run = test::RunUntilInterrupted(
        {"site", "put", File("site.kwp"), "--to", Host(), "--password", "admin", "--ftp-port", FtpPort()}, 2);
    ASSERT_TRUE(run.Reached) << run.Out.toStdString();
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Status, QProcess::NormalExit);
    // A cancelled put ends normally with kExitRefused, and prints no completion line.
    EXPECT_EQ(run.Code, kExitRefused);
    EXPECT_EQ(run.Out, "Connecting to FTP Server...\nSending File...\n");
    EXPECT_TRUE(run.Err.startsWith("TRANSFER CANCELED!\n")) << run.Err.toStdString();
}

TEST_F(SiteTransferCommand, NoFtpServerIsNoConnection)
{
    Write("site.kwp", Package(100));
    // With the right password, a missing FTP server gives kExitNoResponse, unlike the
    // wrong-password case above.
    const auto put = Site({"put", File("site.kwp"), "--to", Host(), "--password", "admin", "--ftp-port", "1"});
    EXPECT_EQ(put.code, kExitNoResponse);
    EXPECT_TRUE(put.err.startsWith("Error while trying to connect to Kavro FTP Server.\nVerify connection or wait for "
                                   "Kavro to establish the connection.\nTRANSFER ERROR!\n"))
        << put.err.toStdString();
}

TEST_F(SiteTransferCommand, GetKeepsAnExistingFileWithoutForceAndWritesNothingOnFailure)
{
    Write("old.kwp", "old");
    // Without --force the existing file is refused and keeps its bytes.
    const auto refused = Site({"get", "--from", Host(), "--password", "admin", "-o", File("old.kwp"), "--ftp-port", FtpPort()});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_EQ(Read("old.kwp"), "old");

    // The data connection breaks during the retrieve: nothing is written.
    ASSERT_EQ(test::Control(m_sim, "POST", "/fault", "ftp,RETR,break=100").Status, 200);
    const auto failed = Site({"get", "--from", Host(), "--password", "admin", "-o", File("old.kwp"), "--force",
                              "--ftp-port", FtpPort()});
    EXPECT_EQ(failed.code, kExitRefused) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.startsWith("TRANSFER ERROR!\n")) << failed.err.toStdString();
    EXPECT_EQ(Read("old.kwp"), "old");
}

// A gateway's package that does not follow the layout is written byte for byte all the same,
// with a word on what is odd about it.
TEST_F(SiteTransferCommand, GetKeepsAnOddPackageByteForByteAndSaysWhy)
{
    // 45 bytes by the header, plus 4 bytes of "tail", 49 in all.
    const QByteArray odd = OnePagePackage("home.htm", "<html/>") + "tail";
    // The odd package is stored with a plain FTP client, because put refuses packages that check
    // would refuse.
    test::FtpTestClient ftp;
    ASSERT_EQ(ftp.Connect("127.0.0.1", static_cast<quint16>(m_sim.GatewayByMac(test::kModbusLogMac).Ftp)), 220);
    ASSERT_EQ(ftp.Login("admin", "admin"), 230);
    ASSERT_EQ(test::ReplyCode(ftp.Command("TYPE I")), 200);
    // 226 is the FTP reply for a completed transfer.
    ASSERT_EQ(test::ReplyCode(ftp.Transfer("STOR userpage.kwp", true, odd).Final), 226);

    const auto get = Site({"get", "--from", Host(), "--password", "admin", "-o", File("got.kwp"), "--ftp-port", FtpPort()});
    ASSERT_EQ(get.code, kExitOk) << get.err.toStdString();
    // The get succeeds and writes all 49 bytes, and warns on stderr.
    EXPECT_TRUE(get.out.endsWith("Written " + File("got.kwp") + " (49 bytes).\n")) << get.out.toStdString();
    EXPECT_EQ(get.err, "The Web Site received from Kavro is damaged: its header gives a length of 45 bytes but it holds "
                       "49; 4 bytes follow the data of its last file.\n");
    EXPECT_EQ(Read("got.kwp"), odd);
}

TEST_F(SiteTransferCommand, AFileThatIsNoPackageIsRefusedBeforeAnything)
{
    Write("notes.txt", "not a package");
    const auto put = Site({"put", File("notes.txt"), "--to", Host(), "--password", "admin", "--ftp-port", FtpPort()});
    EXPECT_EQ(put.code, kExitRefused);
    EXPECT_TRUE(FtpLines().empty());
    // Neither journal has an entry: the file is refused before the password check and before any
    // FTP connection.
    EXPECT_TRUE(test::JournalEntries(m_sim, "http").empty());
}

TEST_F(SiteTransferCommand, UsageErrors)
{
    // No package file, no -o, an FTP port of 0, an unknown sub-command and no --to are all usage
    // errors.
    EXPECT_EQ(Site({"put", "--to", Host(), "--password", "admin"}).code, kExitUsage);
    EXPECT_EQ(Site({"get", "--from", Host(), "--password", "admin"}).code, kExitUsage) << "no -o";
    EXPECT_EQ(Site({"put", File("x"), "--to", Host(), "--password", "a", "--ftp-port", "0"}).code, kExitUsage);
    EXPECT_EQ(Site({"move"}).code, kExitUsage);
    EXPECT_EQ(Site({"put", File("x"), "--password", "admin"}).code, kExitUsage) << "no --to";
}

}  // namespace
}  // namespace qvs::cli
