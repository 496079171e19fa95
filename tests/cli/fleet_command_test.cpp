// qvsctl fleet send and backup against kavro-sim's demo plant.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_fleet.h"
#include "command_props.h"

#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "modbus_config_content.h"
#include "sample_configs.h"
#include "sim_test_helpers.h"
#include "site_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace qvs::cli {
namespace {

using test::SimProcess;

// Runs the fleet command through RunCli and hands back its exit code and its captured standard
// output and error, which the tests below read as code, out and err.
CliRun Fleet(const QStringList& args) { return RunCli(RunFleetCommand, "fleet", args); }

// Builds a new content object named and placed after the path, stores the record in it and saves
// it. It returns the record the content holds afterwards, so later comparisons use what was really
// written. A failed save is an EXPECT, not an ASSERT, because ASSERT can only return from a void
// function.
template <class Content, class Record>
Record WriteFile(const QString& path, const Record& config)
{
    Content content;
    const QFileInfo info(path);
    content.New(info.fileName().toStdString(), info.absolutePath().toStdString());
    content.SetAllConfig(config);
    EXPECT_TRUE(content.SaveAs(path.toStdString()).Ok());
    return content.GetAllConfig();
}

// Opens the file and returns its whole configuration. A failed open is recorded but does not stop
// the test, so the caller still compares whatever GetAllConfig yields.
template <class Content>
auto ReadFile(const QString& path)
{
    Content content;
    EXPECT_TRUE(content.Open(path.toStdString()));
    return content.GetAllConfig();
}

// Writes the text as UTF-8. A failed open ends only this helper; the calling test goes on and
// fails later on the missing file.
void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A web-site package of one page.
QByteArray OnePagePackage(const std::string& name, const std::string& page)
{
    using namespace site_test;
    // The same page length goes into the header total, the entry and the block, so the three parts
    // agree on the size of the one page.
    const auto size = static_cast<std::uint32_t>(page.size());
    return QByteArray::fromStdString(Header(1, 1, 8 + 26 + 4 + size) + EntryBytes(name, size) + Block(page));
}

// The summary line of a gateway.
QString SummaryLine(const QString& out, const QString& host)
{
    for (const QString& line : out.split('\n'))
        if (line.startsWith(host + " ")) return line;
    return {};
}

TEST(FleetCommand, OneFaultedGatewayFailsAndTheOthersAreServed)
{
    // The Hostlink gateway refuses its first tag; the Modbus and DF1 gateways are fine.
    SimProcess sim({"--demo", "--fault", "http,ADDTAG#1,nak,gw=" + test::kHostlinkMac});
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    QTemporaryDir dir;
    // The plan gives the Modbus and Hostlink files, the package and the DF1 FTP port as relative
    // paths such as files/m.kvr, and the DF1 file as an absolute one. The test expects relative
    // paths to be resolved against the plan's folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir("files"));
    const auto modbus = WriteFile<TModbusConfigContent>(dir.filePath("files/m.kvr"), test::SampleModbus());
    // The Hostlink record is not kept because its send fails and its backup is never compared.
    WriteFile<THostlinkConfigContent>(dir.filePath("files/h.kvr"), test::SampleHostlink());
    const auto df1 = WriteFile<TDF1ConfigContent>(dir.filePath("files/d.kvr"), test::SampleDF1());
    const QString modbusHost = sim.GatewayByMac(test::kModbusLogMac).Host;
    const QString hostlinkHost = sim.GatewayByMac(test::kHostlinkMac).Host;
    const QString df1Host = sim.GatewayByMac(test::kDF1Mac).Host;
    // The DF1 gateway gets a web site as well.
    const std::string page = "<html><body>Line 3</body></html>";
    const QByteArray package = OnePagePackage("line3.htm", page);
    {
        QFile file(dir.filePath("files/line3.kwp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(package);
    }
    // Only the row that carries a kwp package fills the ftpport column; the other rows leave it
    // and kwp empty.
    const QString df1Ftp = QString::number(sim.GatewayByMac(test::kDF1Mac).Ftp);
    const QString plan = dir.filePath("plan.csv");
    // The plan uses CRLF line ends and an empty remote column, so both must be accepted. Columns
    // are found by the header names.
    WriteText(plan, "address,remote,password,kvr,kwp,ftpport\r\n" + modbusHost + ",,admin,files/m.kvr,,\r\n" +
                        hostlinkHost + ",,admin,files/h.kvr,,\r\n" + df1Host + ",,admin," +
                        dir.filePath("files/d.kvr") + ",files/line3.kwp," + df1Ftp + "\r\n");

    // Three gateways are sent with two at a time, so summary lines are looked up by host rather
    // than by position.
    const CliRun send = Fleet({"send", plan, "--parallel", "2"});
    // One failed gateway makes the whole run exit refused, even though the other two succeed.
    EXPECT_EQ(send.code, kExitRefused) << send.out.toStdString() << send.err.toStdString();
    EXPECT_TRUE(SummaryLine(send.out, modbusHost).endsWith("ok: sent")) << send.out.toStdString();
    EXPECT_TRUE(SummaryLine(send.out, df1Host).endsWith("ok: sent with its web site")) << send.out.toStdString();
    // The page is fetched over the DF1 gateway's HTTP port, which proves the package was uploaded
    // and is being served.
    const auto served = test::HttpGet("127.0.0.1", sim.GatewayByMac(test::kDF1Mac).Http, "/line3.htm");
    EXPECT_EQ(served.Status, 200);
    const QString failed = SummaryLine(send.out, hostlinkHost);
    EXPECT_TRUE(failed.contains("FAILED: Configuration Transfer was unable to complete.")) << failed.toStdString();
    EXPECT_TRUE(send.out.contains("2 of 3 gateways succeeded")) << send.out.toStdString();

    // The backup of the same plan (the fault is spent) names each file by the gateway's MAC and
    // holds what was sent.
    const QString out = dir.filePath("backup");
    // The backup writes three files, the Hostlink one included, because the injected fault was
    // used up by the send.
    const CliRun backup = Fleet({"backup", "--out", out, plan});
    EXPECT_EQ(backup.code, kExitOk) << backup.out.toStdString() << backup.err.toStdString();
    // The files are named by MAC. entryList sorts by name by default, so this comparison does not
    // depend on the order in which gateways finished.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{"00-60-35-0A-00-01.kvr", "00-60-35-0A-00-03.kvr", "00-60-35-0A-00-05.kvr"}));
    // The backups are compared with the records WriteFile returned, which are what each gateway
    // was sent.
    EXPECT_EQ(ReadFile<TModbusConfigContent>(out + "/00-60-35-0A-00-01.kvr"), modbus);
    EXPECT_EQ(ReadFile<TDF1ConfigContent>(out + "/00-60-35-0A-00-05.kvr"), df1);

    // With --site the package comes back too.
    const QString sitePlan = dir.filePath("site.csv");
    // This plan has no kvr column, so a site backup needs only the address, the password and the
    // FTP port.
    WriteText(sitePlan, "address,password,ftpport\n" + df1Host + ",admin," + df1Ftp + "\n");
    const CliRun sites = Fleet({"backup", "--out", dir.filePath("sites"), "--site", sitePlan});
    EXPECT_EQ(sites.code, kExitOk) << sites.out.toStdString() << sites.err.toStdString();
    QFile got(dir.filePath("sites/00-60-35-0A-00-05.kwp"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    // The package comes back byte for byte as it was uploaded.
    EXPECT_EQ(got.readAll(), package);
    EXPECT_TRUE(sim.Stop());
}

TEST(FleetCommand, WrongPasswordsAndUnreachableGatewaysAreReportedEach)
{
    SimProcess sim({"--demo"});
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    QTemporaryDir dir;
    WriteFile<TModbusConfigContent>(dir.filePath("m.kvr"), test::SampleModbus());
    const QString modbusHost = sim.GatewayByMac(test::kModbusLogMac).Host;
    const QString plan = dir.filePath("plan.csv");
    // The first row has a wrong password and the second is loopback port 1, where nothing answers.
    // The third sends a Modbus file to the DF1 gateway. The "0 of 3" check below shows that this
    // mismatched row fails too.
    WriteText(plan, "address,password,kvr\n" + modbusHost + ",wrong,m.kvr\n127.0.0.1:1,admin,m.kvr\n" +
                        sim.GatewayByMac(test::kDF1Mac).Host + ",admin,m.kvr\n");
    // The timeout bounds how long the unreachable row is waited on.
    const CliRun send = Fleet({"send", plan, "--timeout", "3000"});
    EXPECT_EQ(send.code, kExitRefused);
    EXPECT_TRUE(SummaryLine(send.out, modbusHost).contains("FAILED: ")) << send.out.toStdString();
    EXPECT_TRUE(SummaryLine(send.out, "127.0.0.1:1").contains("FAILED: No Response from Device."))
        << send.out.toStdString();
    EXPECT_TRUE(send.out.contains("0 of 3 gateways succeeded")) << send.out.toStdString();

    // Usage errors: send with no plan, a parallel count of zero, a backup without --out, and a
    // plan whose header names "host" instead of "address".
    EXPECT_EQ(Fleet({"send"}).code, kExitUsage);
    EXPECT_EQ(Fleet({"send", plan, "--parallel", "0"}).code, kExitUsage);
    EXPECT_EQ(Fleet({"backup", plan}).code, kExitUsage);  // no --out
    WriteText(dir.filePath("bad.csv"), "host,password\nx,y\n");
    EXPECT_EQ(Fleet({"send", dir.filePath("bad.csv")}).code, kExitUsage);
    EXPECT_TRUE(sim.Stop());
}

// A plan is UTF-8 text; its passwords go to the gateways as Latin-1, as typed ones do, and one
// outside Latin-1 refuses the plan with its line before anything is sent.
TEST(FleetCommand, PlanPasswordsGoAsLatin1AndOthersAreRefusedWithTheirLine)
{
    SimProcess sim({"--demo"});
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    const QString host = sim.GatewayByMac(test::kModbusLogMac).Host;
    // ü and ß both lie inside Latin-1, so this password can be sent.
    const QString password = QString::fromUtf8("Grüße");
    // The gateway's admin password is changed first, so the plan's send succeeds only if the
    // password reaches the gateway as Latin-1 bytes that match.
    const CliRun set = RunCli(RunPropsCommand, "props",
                              {"set-admin", host, "--password", "admin", "--new-password", password});
    ASSERT_EQ(set.code, kExitOk) << set.err.toStdString();
    QTemporaryDir dir;
    WriteFile<TModbusConfigContent>(dir.filePath("m.kvr"), test::SampleModbus());

    const QString plan = dir.filePath("plan.csv");
    WriteText(plan, "address,password,kvr\n" + host + "," + password + ",m.kvr\n");
    const CliRun send = Fleet({"send", plan});
    EXPECT_EQ(send.code, kExitOk) << send.out.toStdString() << send.err.toStdString();
    EXPECT_TRUE(SummaryLine(send.out, host).endsWith("ok: sent")) << send.out.toStdString();

    WriteText(plan, "address,password,kvr\n" + host + "," + password + ",m.kvr\n" + host +
                        QString::fromUtf8(",Ωmega,m.kvr\n"));
    const CliRun refused = Fleet({"send", plan});
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_TRUE(refused.err.startsWith(
        plan + QString::fromUtf8(": line 3: The character \"Ω\" cannot be sent to a Kavro gateway.\n")))
        << refused.err.toStdString();
    // The host does not appear in the output even though its first row is valid, which shows the
    // whole plan is checked before any gateway is contacted.
    EXPECT_FALSE(refused.out.contains(host)) << "nothing is sent: " << refused.out.toStdString();
    EXPECT_TRUE(sim.Stop());
}

// The descriptors this process holds.
int OpenDescriptors()
{
    // Counts the entries in /proc/self/fd, so this works only on Linux. The iterator's own open
    // descriptor is counted in every call alike, so comparisons between calls still hold.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(FleetCommand, DescriptorsFollowTheGatewaysUnderWayNotThePlan)
{
    // 200 sends, one after the other: each gateway's exchange is closed when it is done, so the
    // descriptors held never grow with the plan, during the run or after it.
    SimProcess sim({"--demo"});
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    QTemporaryDir dir;
    WriteFile<TModbusConfigContent>(dir.filePath("m.kvr"), test::SampleModbus());
    const QString host = sim.GatewayByMac(test::kModbusLogMac).Host;
    constexpr int kSends = 200;
    QString plan = "address,password,kvr\n";
    // The plan holds the same gateway 200 times, so any descriptor left open per send would add up
    // to a large growth.
    for (int i = 0; i < kSends; ++i) plan += host + ",admin,m.kvr\n";
    WriteText(dir.filePath("plan.csv"), plan);

    const int before = OpenDescriptors();
    std::atomic<bool> running{true};
    std::atomic<int> most{before};
    // Samples the descriptor count every 2 ms while the send runs and keeps the largest value
    // seen. Only this thread writes most until join, so the load followed by a store cannot lose
    // an update.
    std::thread sampler([&] {
        while (running) {
            most = std::max(most.load(), OpenDescriptors());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // With one gateway at a time, the peak measures what a single exchange holds.
    const CliRun send = Fleet({"send", dir.filePath("plan.csv"), "--parallel", "1"});
    running = false;
    sampler.join();
    EXPECT_EQ(send.code, kExitOk) << send.err.toStdString();
    EXPECT_TRUE(send.out.contains(QString("%1 of %1 gateways succeeded").arg(kSends))) << send.out.toStdString();
    // After the run the count is back to where it started, so no exchange left a descriptor open.
    EXPECT_EQ(OpenDescriptors(), before);
    // One exchange under way holds a few (its clients' wake-up pairs, a connection, the file).
    EXPECT_LE(most.load() - before, 16) << "most " << most.load() << ", before " << before;
    EXPECT_TRUE(sim.Stop());
}

}  // namespace
}  // namespace qvs::cli
