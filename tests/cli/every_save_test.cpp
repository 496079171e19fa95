// Every file QVS writes, killed part way through its save or meeting a full disk: the old file
// stays whole, and a full disk is reported. One table over the writers of kvr files (a document
// window, qvsctl get, kvr import-tags, fleet backups), kwp packages (qvsctl site get, fleet
// backups with --site), exported tag CSV files and qvs.ini. The commands run without their
// history, so that the kill comes in the save of the file named (the history's own files go
// through the same atomic save, and tests/history covers a full disk).
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_fleet.h"
#include "command_get.h"
#include "command_kvr.h"
#include "command_site.h"

#include "modbus_config_content.h"
#include "qvs_options.h"
#include "save_faults.h"
#include "sim_test_helpers.h"
#include "site_bytes.h"
#include "tag_csv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <random>
#include <set>

namespace qvs::cli {
namespace {

using test::SimProcess;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::set<QString> Entries(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    return {names.begin(), names.end()};
}

// A Modbus document of `count` tags named `path`, not yet saved.
std::unique_ptr<TModbusConfigContent> ModbusDocument(const QString& path, int count)
{
    auto content = std::make_unique<TModbusConfigContent>('.');
    const QFileInfo info(path);
    content->New(info.fileName().toStdString(), info.absolutePath().toStdString());
    for (int i = 0; i < count; ++i) {
        TModbusTagConfig tag;
        tag.Name = "TAG" + std::to_string(i);
        tag.UnitId = 1;
        tag.Address = i + 1;
        content->AddTagToList(tag);
    }
    return content;
}

// A sound package of one file of `size` random bytes.
QByteArray Package(std::size_t size)
{
    std::mt19937 generator(7);
    std::string page(size, '\0');
    for (char& c : page) c = static_cast<char>(generator() & 0xff);
    using namespace site_test;
    const auto length = static_cast<std::uint32_t>(size);
    return QByteArray::fromStdString(Header(1, 1, 8 + 26 + 4 + length) + EntryBytes("data.bin", length) +
                                     Block(page));
}

// The one peer of the suite: the demo plant, its DF1 gateway holding a web site of 20000 bytes.
class SimPlant {
public:
    SimPlant() : m_sim({"--demo"})
    {
        if (!m_sim.Started()) return;
        // Written here, as a kill in a child ends the first write past its limit.
        const auto tags = ModbusDocument(m_inputs.filePath("tags.kvr"), 40);
        const QString package = m_inputs.filePath("site.kwp");
        m_ready = tags->SaveAs(m_inputs.filePath("tags.kvr").toStdString()).Ok() &&
                  SaveTagsCsv(*tags, m_inputs.filePath("tags.csv").toStdString()) && WriteAll(package, Package(20000)) &&
                  RunCli(RunSiteCommand, "site",
                         {"put", package, "--to", Host(test::kDF1Mac), "--password", "admin", "--ftp-port",
                          FtpPort(test::kDF1Mac)})
                          .code == kExitOk;
    }
    bool Ready() const { return m_ready; }
    QString Error() { return m_sim.Error() + QString::fromLocal8Bit(m_sim.StandardError()); }
    QString Host(const QString& mac) const { return m_sim.GatewayByMac(mac).Host; }
    QString FtpPort(const QString& mac) const { return QString::number(m_sim.GatewayByMac(mac).Ftp); }
    // A folder for the inputs of the writers, outside the folder they write into.
    QString Inputs() const { return m_inputs.path(); }

private:
    SimProcess m_sim;
    QTemporaryDir m_inputs;
    bool m_ready = false;
};

SimPlant* s_plant = nullptr;

// One writer: the file it writes in a folder, bytes that stand there before (a file the writer
// may read first must be sound), and the write itself, true when it reported success.
struct Writer {
    const char* Name;
    QString File;
    std::function<QByteArray()> Old;
    std::function<bool(const QString& folder)> Write;
    // Where the kill comes: this many bytes into the file. The fleet backup with --site writes
    // the configuration (a few hundred bytes) before the package, so its kill lies beyond that.
    rlim_t KillAt = 64;
};

void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.Name; }

QByteArray OldKvr()
{
    QTemporaryDir scratch;
    ModbusDocument(scratch.filePath("old.kvr"), 1)->SaveAs(scratch.filePath("old.kvr").toStdString());
    return ReadAll(scratch.filePath("old.kvr"));
}

QString FleetPlan(const QString& mac, bool site)
{
    const QString plan = s_plant->Inputs() + (site ? "/site-plan.csv" : "/plan.csv");
    const QString text = "address,password,ftpport\n" + s_plant->Host(mac) + ",admin," + s_plant->FtpPort(mac) + "\n";
    WriteAll(plan, text.toUtf8());
    return plan;
}

std::vector<Writer> Writers()
{
    const QByteArray oldBytes = "old bytes, not the new file";
    return {
        {"kvr saved from a document window", "plant.kvr", OldKvr,
         [](const QString& folder) {
             // The window's Save As: the document it shows writes its file.
             return ModbusDocument(folder + "/plant.kvr", 40)->UpdateFile().Ok();
         }},
        {"kvr written by qvsctl kvr import-tags", "plant.kvr", OldKvr,
         [](const QString& folder) {
             const QString tags = s_plant->Inputs() + "/tags.csv";
             return RunCli(RunKvrCommand, "kvr", {"import-tags", folder + "/plant.kvr", tags, "--replace"}).code ==
                    kExitOk;
         }},
        {"tag CSV exported by the window and qvsctl kvr export-tags", "tags.csv", [=] { return oldBytes; },
         [](const QString& folder) {
             const QString kvr = s_plant->Inputs() + "/tags.kvr";
             return RunCli(RunKvrCommand, "kvr", {"export-tags", kvr, "-o", folder + "/tags.csv"}).code == kExitOk;
         }},
        {"kvr fetched by qvsctl get", "got.kvr", [=] { return oldBytes; },
         [](const QString& folder) {
             return RunCli(RunGetCommand, "get",
                           {"--from", s_plant->Host(test::kModbusLogMac), "--password", "admin", "-o",
                            folder + "/got.kvr", "--force", "--no-history"})
                        .code == kExitOk;
         }},
        {"kvr of a fleet backup", "00-60-35-0A-00-01.kvr", [=] { return oldBytes; },
         [](const QString& folder) {
             return RunCli(RunFleetCommand, "fleet", {"backup", "--out", folder, FleetPlan(test::kModbusLogMac, false), "--no-history"})
                        .code == kExitOk;
         }},
        {"kwp of a fleet backup with --site", "00-60-35-0A-00-05.kwp", [=] { return oldBytes; },
         [](const QString& folder) {
             return RunCli(RunFleetCommand, "fleet",
                           {"backup", "--out", folder, "--site", FleetPlan(test::kDF1Mac, true), "--no-history"})
                        .code == kExitOk;
         },
         10000},
        {"kwp fetched by qvsctl site get", "got.kwp", [=] { return oldBytes; },
         [](const QString& folder) {
             return RunCli(RunSiteCommand, "site",
                           {"get", "--from", s_plant->Host(test::kDF1Mac), "--password", "admin", "-o",
                            folder + "/got.kwp", "--force", "--ftp-port", s_plant->FtpPort(test::kDF1Mac)})
                        .code == kExitOk;
         }},
        {"qvs.ini written by the options", "qvs.ini", [=] { return QByteArray("[PROXYHTTP]\r\nENABLED=0\r\n"); },
         [](const QString& folder) {
             QVSOptions options((folder + "/qvs.ini").toStdString());
             ProxyOptions settings;
             settings.Http.Enabled = true;
             settings.Http.Server = "proxy.plant.example";
             settings.Http.Port = 3128;
             settings.Ftp.Server = "ftp-proxy.plant.example";
             settings.Ftp.Port = 2121;
             return bool(options.Write(settings));
         }},
    };
}

class EverySave : public ::testing::TestWithParam<Writer> {
protected:
    static void SetUpTestSuite() { s_plant = new SimPlant; }
    static void TearDownTestSuite()
    {
        delete s_plant;
        s_plant = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_plant->Ready()) << s_plant->Error().toStdString(); }
};

// A save killed once the file it writes holds KillAt bytes (the limit on a file's size ends the
// process with SIGXFSZ) leaves the old file whole and its own temporary file beside it; the next
// save replaces the old file and clears the temporary one away.
TEST_P(EverySave, KilledPartWayLeavesTheOldFile)
{
    const Writer& writer = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(writer.File);
    const QByteArray old = writer.Old();
    ASSERT_TRUE(WriteAll(path, old));

    const int status = test::RunInChild([&] {
        const rlimit limit{writer.KillAt, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        writer.Write(folder.path());
        return 3;  // the save ran to its end: the kill did not come
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadAll(path), old);
    std::size_t killedTemporaries = 0;
    for (const QString& name : Entries(folder.path()))
        if (name.startsWith("." + writer.File + ".tmp") &&
            QFileInfo(folder.filePath(name)).size() == static_cast<qint64>(writer.KillAt))
            ++killedTemporaries;
    EXPECT_EQ(killedTemporaries, 1u) << "the kill came in the save of " << writer.File.toStdString();

    ASSERT_TRUE(writer.Write(folder.path()));
    EXPECT_NE(ReadAll(path), old);
    for (const QString& name : Entries(folder.path())) EXPECT_FALSE(name.startsWith(".")) << name.toStdString();
}

// On a full disk (a small file system of the child's own) the save reports its failure, the old
// file stays whole and nothing else is left in the folder.
TEST_P(EverySave, OnAFullDiskFailsAndKeepsTheOldFile)
{
    const Writer& writer = GetParam();
    QTemporaryDir folder;
    const QByteArray old = writer.Old();
    const int code = test::RunOnSmallDisk(folder.path().toStdString(), 64 * 1024, [&] {
        const QString path = folder.filePath(writer.File);
        if (!WriteAll(path, old)) return 10;
        if (!test::FillDisk(folder.path().toStdString())) return 11;
        const auto before = Entries(folder.path());
        if (writer.Write(folder.path())) return 12;
        if (ReadAll(path) != old) return 13;
        if (Entries(folder.path()) != before) return 14;
        return 0;
    });
    if (WIFEXITED(code) && WEXITSTATUS(code) == test::kNoMountRights)
        GTEST_SKIP() << "no rights to mount a small file system here";
    ASSERT_TRUE(WIFEXITED(code)) << code;
    EXPECT_EQ(WEXITSTATUS(code), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, EverySave, ::testing::ValuesIn(Writers()),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace qvs::cli
