// Comparing with a gateway, the history of sends and gets, restore, the send's safety net and
// the plant's drift check, against kavro-sim over loopback.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_fleet.h"
#include "command_get.h"
#include "command_history.h"
#include "command_kvr.h"
#include "command_send.h"

#include "config_transfer.h"
#include "df1_config_content.h"
#include "fake_gateway.h"
#include "history_store.h"
#include "hostlink_config_content.h"
#include "modbus_config_content.h"
#include "recording_observer.h"
#include "sample_configs.h"
#include "send_packets.h"
#include "sim_test_helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvs::cli {
namespace {

using test::SimProcess;

// One wrapper per command, each running it through RunCli under its command name.
CliRun Send(const QStringList& args) { return RunCli(RunSendCommand, "send", args); }
CliRun Get(const QStringList& args) { return RunCli(RunGetCommand, "get", args); }
CliRun Kvr(const QStringList& args) { return RunCli(RunKvrCommand, "kvr", args); }
CliRun Fleet(const QStringList& args) { return RunCli(RunFleetCommand, "fleet", args); }
CliRun History(const QStringList& args) { return RunCli(RunHistoryCommand, "history", args); }

// Joins out and err into one string for failure messages.
QString Text(const CliRun& run) { return "out: " + run.out + "\nerr: " + run.err; }

using test::SendPackets;

// Opens the file and returns its configuration. A failed open is recorded with the path, and the
// caller still gets whatever GetAllConfig returns.
template <class Content>
auto ReadRecord(const QString& path)
{
    Content content;
    EXPECT_TRUE(content.Open(path.toStdString())) << path.toStdString();
    return content.GetAllConfig();
}

// Creates, fills and saves a content object at the path. A failed save ends only this helper; the
// calling test keeps running.
template <class Content, class Record>
void WriteRecord(const QString& path, const Record& config)
{
    Content content;
    const QFileInfo info(path);
    content.New(info.fileName().toStdString(), info.absolutePath().toStdString());
    content.SetAllConfig(config);
    ASSERT_TRUE(content.SaveAs(path.toStdString()).Ok());
}

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Returns an empty array when the file cannot be opened, so a missing file never hashes the same
// as a real one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own demo simulator and temporary folder. sim is declared after dir, so it is
// destroyed first and the simulator stops before the folder is removed.
struct HistoryCommands : ::testing::Test {
    void SetUp() override
    {
        sim = std::make_unique<SimProcess>(QStringList{"--demo"});
        ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
    }
    void TearDown() override
    {
        // sim is null if SetUp failed before assigning it; in that case there is nothing to stop.
        if (sim) {
            EXPECT_TRUE(sim->Stop());
        }
    }
    QString Host(const QString& mac) const { return sim->GatewayByMac(mac).Host; }
    QString File(const QString& name) const { return dir.filePath(name); }
    QString HistoryDir() const { return dir.filePath("history"); }
    // The packet bodies the simulator logged for one gateway. Tests take its size before a command
    // and look only at the entries after it to see that command's packets.
    std::vector<std::string> Journal(const QString& mac) const { return test::JournalBodies(*sim, mac); }
    std::vector<history::THistoryEntry> Entries(const QString& mac)
    {
        // A fresh store is opened on every call, so it reads what is on disk at that moment. The
        // entries come newest first.
        history::THistoryStore store(HistoryDir().toStdString());
        return store.List(mac.toStdString()).Entries;
    }
    // The gateway's configuration, got without keeping it.
    QString GetQuietly(const QString& mac, const QString& name)
    {
        const QString path = File(name);
        // --force allows overwriting an earlier file of the same name, and --no-history keeps this
        // read out of the history.
        const CliRun get = Get({"--from", Host(mac), "--password", "admin", "-o", path, "--force", "--no-history"});
        EXPECT_EQ(get.code, kExitOk) << Text(get).toStdString();
        return path;
    }
    // Changes the gateway behind QVS's back: another configuration sent without history.
    template <class Content, class Record>
    void Drift(const QString& mac, const Record& config)
    {
        // The last two characters of the MAC make a separate drift file for each gateway.
        const QString path = File("drift-" + mac.right(2) + ".kvr");
        WriteRecord<Content>(path, config);
        // --no-history means the history never learns of this change, which leaves the drift for
        // the plan check to find.
        const CliRun send = Send({path, "--to", Host(mac), "--password", "admin", "--yes", "--no-history"});
        ASSERT_EQ(send.code, kExitOk) << Text(send).toStdString();
    }

    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;
};

TEST_F(HistoryCommands, DiffWithTheGatewayNamesWhatDiffers)
{
    const QString host = Host(test::kModbusLogMac);
    const QString held = GetQuietly(test::kModbusLogMac, "held.kvr");
    const TModbusKavroConfig gateway = ReadRecord<TModbusConfigContent>(held);
    // The cases below read Tags[1] and drop the last tag, so at least three tags are needed for
    // them to differ.
    ASSERT_GE(gateway.TagCount, 3);

    struct Case {
        const char* what;
        // The file is side A and the gateway is side B, and lines read "A -> B". For example, a
        // scan time of 100 raised by 50 in the file shows as "ScanTime: 150 -> 100".
        std::function<void(TModbusKavroConfig&)> change;  // of the file, against the gateway
        int code;
        const char* summary;
        std::vector<std::string> lines;
    };
    const std::string second = gateway.Tags[1].Name;
    const Case cases[] = {
        {"equal", [](TModbusKavroConfig&) {}, kExitOk, "The configurations are equal.", {}},
        {"one setting", [](TModbusKavroConfig& c) { c.ScanTime += 50; }, kExitRefused,
         "0 tags changed, 0 added, 0 removed; serial port differs; e-mail equal",
         {"ScanTime: " + std::to_string(gateway.ScanTime + 50) + " -> " + std::to_string(gateway.ScanTime)}},
        {"a tag changed", [](TModbusKavroConfig& c) { c.Tags[1].Address += 1; }, kExitRefused,
         "1 tag changed, 0 added, 0 removed; serial port equal; e-mail equal",
         {"tag \"" + second + "\" Address: " + std::to_string(gateway.Tags[1].Address + 1) + " -> " +
          std::to_string(gateway.Tags[1].Address)}},
        {"a tag the gateway has more (added)",
         [](TModbusKavroConfig& c) { c.TagCount -= 1; }, kExitRefused,
         "0 tags changed, 1 added, 0 removed; serial port equal; e-mail equal",
         {"tag \"" + gateway.Tags[static_cast<std::size_t>(gateway.TagCount - 1)].Name + "\" only in B"}},
        {"a tag the gateway lacks (removed)",
         [](TModbusKavroConfig& c) {
             // Copies tag 0 into the slot just past the last one in use and renames it EXTRA. This
             // relies on the Tags array having room past TagCount.
             c.Tags[static_cast<std::size_t>(c.TagCount)] = c.Tags[0];
             c.Tags[static_cast<std::size_t>(c.TagCount)].Name = "EXTRA";
             c.TagCount += 1;
         },
         kExitRefused, "0 tags changed, 0 added, 1 removed; serial port equal; e-mail equal",
         {"tag \"EXTRA\" only in A"}},
        {"e-mail", [](TModbusKavroConfig& c) { c.Email.Server = "other.example"; }, kExitRefused,
         "0 tags changed, 0 added, 0 removed; serial port equal; e-mail differs", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TModbusKavroConfig file = gateway;
        c.change(file);
        const QString path = File("file.kvr");
        WriteRecord<TModbusConfigContent>(path, file);
        // The journal size before the two diffs, for the read-only check that follows.
        const std::size_t before = Journal(test::kModbusLogMac).size();
        const CliRun diff = Kvr({"diff", path, "--gateway", host, "--password", "admin"});
        EXPECT_EQ(diff.code, c.code) << Text(diff).toStdString();
        QStringList lines = diff.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << diff.out.toStdString();
        EXPECT_EQ(lines[1], "B: gateway " + host + " (" + test::kModbusLogMac + ", Kavro-10-MB)");
        EXPECT_EQ(lines.last(), c.summary);
        std::vector<std::string> shown;
        for (const QString& line : lines.mid(2, lines.size() - 3)) shown.push_back(line.trimmed().toStdString());
        if (!c.lines.empty()) {
            EXPECT_EQ(shown, c.lines);
        }
        // Output has no difference lines exactly when the exit code says the two sides are equal.
        EXPECT_EQ(shown.empty(), c.code == kExitOk);

        const CliRun json = Kvr({"diff", path, "--gateway", host, "--password", "admin", "--json"});
        EXPECT_EQ(json.code, c.code);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(report["equal"].toBool(), c.code == kExitOk);
        EXPECT_EQ(report["summary"].toString(), c.summary);
        // The JSON report lists as many differences as the text output shows lines.
        EXPECT_EQ(report["differences"].toArray().size(), static_cast<qsizetype>(shown.size()));
        // The gateway is only read: the checks and the get sequence, twice, nothing else.
        const auto journal = Journal(test::kModbusLogMac);
        // Every packet the two diffs posted is a GET, STOP or RUN, so the diff never writes to the
        // gateway.
        for (std::size_t i = before; i < journal.size(); ++i) {
            const std::string& packet = journal[i];
            EXPECT_TRUE(packet.starts_with("GET") || packet == "STOP();" || packet == "RUN();") << packet;
        }
    }
    // A file that cannot be read, a refused connection, a gateway that does not answer.
    WriteText(File("text.kvr"), "mine");
    // Text that is not a configuration file is a usage error.
    const CliRun unreadable = Kvr({"diff", File("text.kvr"), "--gateway", host, "--password", "admin"});
    EXPECT_EQ(unreadable.code, kExitUsage) << Text(unreadable).toStdString();
    const CliRun wrong = Kvr({"diff", held, "--gateway", host, "--password", "wrong"});
    EXPECT_EQ(wrong.code, kExitUsage) << Text(wrong).toStdString();
    // A wrong password is a usage error, and it carries exactly this message.
    EXPECT_EQ(wrong.err, "Unable to connect to Device. Wrong Password.\n");
    // Loopback port 1 does not answer, so this exits with no response once the 2000 ms timeout
    // runs out.
    const CliRun silent = Kvr({"diff", held, "--gateway", "127.0.0.1:1", "--password", "admin", "--timeout", "2000"});
    EXPECT_EQ(silent.code, kExitNoResponse) << Text(silent).toStdString();
    // A diff against a gateway needs a password and exactly one file.
    EXPECT_EQ(Kvr({"diff", held, "--gateway", host}).code, kExitUsage);  // no password
    EXPECT_EQ(Kvr({"diff", held, held, "--gateway", host, "--password", "admin"}).code, kExitUsage);
}

TEST_F(HistoryCommands, SendGetFleetAndRestoreKeepTheirEntries)
{
    const QString mac = test::kModbusLogMac;
    const test::SimGateway& gw = sim->GatewayByMac(mac);
    const QString host = gw.Host;
    // These arguments are appended to each command so that all of them share one history folder.
    const QStringList history = {"--history", HistoryDir()};

    // get
    const QString got = File("got.kvr");
    const CliRun get = Get(QStringList{"--from", host, "--password", "admin", "-o", got} + history);
    ASSERT_EQ(get.code, kExitOk) << Text(get).toStdString();
    EXPECT_EQ(get.err, "");
    const TModbusKavroConfig original = ReadRecord<TModbusConfigContent>(got);
    auto entries = Entries(mac);
    ASSERT_EQ(entries.size(), 1u);
    history::THistoryEntry entry = entries[0];
    EXPECT_EQ(entry.Action, "get");
    EXPECT_EQ(entry.Model, "Kavro-10-MB");  // the model's name, as the device list shows it
    EXPECT_EQ(entry.Firmware, "2.0.7");
    EXPECT_EQ(entry.Host, host.toStdString());
    EXPECT_EQ(entry.TagCount, original.TagCount);
    history::THistoryStore store(HistoryDir().toStdString());
    // EntryPath gives the kept file. Its SHA-256 in hex equals the entry's hash, and the file
    // reads back to the same record as the get's output.
    const QString getFile = QString::fromStdString(store.EntryPath(mac.toStdString(), entry));
    EXPECT_EQ(QCryptographicHash::hash(FileBytes(getFile), QCryptographicHash::Sha256).toHex().toStdString(),
              entry.Sha256);
    EXPECT_EQ(ReadRecord<TModbusConfigContent>(getFile), original);

    // send
    const QString sent = File("sent.kvr");
    WriteRecord<TModbusConfigContent>(sent, test::SampleModbus());
    const CliRun send = Send(QStringList{sent, "--to", host, "--password", "admin", "--yes"} + history);
    ASSERT_EQ(send.code, kExitOk) << Text(send).toStdString();
    entries = Entries(mac);
    ASSERT_EQ(entries.size(), 2u);
    // entries[0] is the newest, here the send that was just made.
    EXPECT_EQ(entries[0].Action, "send");
    EXPECT_EQ(entries[0].TagCount, test::SampleModbus().TagCount);
    EXPECT_EQ(ReadRecord<TModbusConfigContent>(QString::fromStdString(store.EntryPath(mac.toStdString(), entries[0]))),
              ReadRecord<TModbusConfigContent>(sent));

    // fleet send to two gateways
    WriteRecord<TDF1ConfigContent>(File("d.kvr"), test::SampleDF1());
    WriteText(File("plan.csv"), "address,password,kvr\n" + host + ",admin,sent.kvr\n" + Host(test::kDF1Mac) +
                                    ",admin,d.kvr\n");
    // One fleet send adds a "fleet send" entry for each gateway in the plan. The DF1 gateway had
    // no history before, so it has exactly one entry.
    const CliRun fleet = Fleet(QStringList{"send", File("plan.csv")} + history);
    ASSERT_EQ(fleet.code, kExitOk) << Text(fleet).toStdString();
    entries = Entries(mac);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Action, "fleet send");
    const auto df1 = Entries(test::kDF1Mac);
    ASSERT_EQ(df1.size(), 1u);
    EXPECT_EQ(df1[0].Action, "fleet send");
    EXPECT_EQ(df1[0].Model, "Kavro-10-DF1");
    EXPECT_EQ(df1[0].TagCount, test::SampleDF1().TagCount);

    // The list, by MAC and by host, newest first.
    const CliRun listed = History(QStringList{mac} + history);
    ASSERT_EQ(listed.code, kExitOk) << Text(listed).toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << listed.out.toStdString();
    EXPECT_TRUE(lines[2].trimmed().startsWith("1  ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("fleet send")) << lines[2].toStdString();
    EXPECT_TRUE(lines[4].contains(QString::fromStdString(entry.Id))) << lines[4].toStdString();
    // Listing by host still reports the gateway by its MAC.
    const CliRun json = History(QStringList{host, "--json"} + history);
    ASSERT_EQ(json.code, kExitOk) << Text(json).toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(report["gateway"].toString(), mac);
    const QJsonArray items = report["entries"].toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2].toObject()["id"].toString().toStdString(), entry.Id);
    EXPECT_EQ(items[2].toObject()["sha256"].toString().toStdString(), entry.Sha256);
    EXPECT_EQ(items[2].toObject()["tags"].toInt(), original.TagCount);
    EXPECT_EQ(items[0].toObject()["action"].toString(), "fleet send");

    // A damaged index is rebuilt from the files, and the list says so once.
    const QString index = QString::fromStdString(store.GatewayFolder(mac.toStdString())) + "/index.json";
    // Garbage makes the index unreadable. The list rebuilds it from the kept files and notes this
    // on standard error, and a second listing has no note, so the rebuilt index replaced the
    // damaged one.
    WriteText(index, "{\"entries\": [garbage");
    const CliRun rebuilt = History(QStringList{mac} + history);
    EXPECT_EQ(rebuilt.code, kExitOk) << Text(rebuilt).toStdString();
    EXPECT_EQ(rebuilt.err, "note: The history index of " + mac +
                               " was damaged and has been rebuilt from the 3 files present.\n");
    EXPECT_EQ(rebuilt.out, listed.out);
    EXPECT_EQ(History(QStringList{mac} + history).err, "");

    // restore the first get: the gateway holds it again, and the restore is kept as well.
    EXPECT_EQ(Kvr({"diff", getFile, "--gateway", host, "--password", "admin"}).code, kExitRefused);
    const CliRun restore =
        History(QStringList{"restore", host, QString::fromStdString(entry.Id), "--password", "admin", "--yes"} + history);
    ASSERT_EQ(restore.code, kExitOk) << Text(restore).toStdString();
    EXPECT_TRUE(restore.out.endsWith("TRANSFER COMPLETED!\n")) << restore.out.toStdString();
    const CliRun equal = Kvr({"diff", getFile, "--gateway", host, "--password", "admin"});
    EXPECT_EQ(equal.code, kExitOk) << Text(equal).toStdString();
    entries = Entries(mac);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Action, "restore");
    EXPECT_EQ(entries[0].TagCount, original.TagCount);

    // Restore asks as send asks; an entry that is not there or has changed is refused.
    const CliRun unasked = History(QStringList{"restore", host, "1", "--password", "admin"} + history);
    EXPECT_EQ(unasked.code, kExitUsage);
    EXPECT_EQ(unasked.err, "Standard input is not a terminal: add --yes to confirm the overwrite.\n");
    // Only four entries exist, so number 9 is refused.
    const CliRun missing = History(QStringList{"restore", host, "9", "--password", "admin", "--yes"} + history);
    EXPECT_EQ(missing.code, kExitRefused);
    EXPECT_TRUE(missing.err.startsWith("The history of " + mac + " has no entry \"9\"")) << missing.err.toStdString();
    {
        // Appending a tag section changes the kept file, so its SHA-256 no longer matches the
        // entry's hash.
        QFile file(getFile);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("[TAG99]\r\nNAME=X\r\n");
    }
    // Restore then refuses after connecting, before any configuration packet is posted.
    const std::size_t before = Journal(mac).size();
    const CliRun changed =
        History(QStringList{"restore", host, QString::fromStdString(entry.Id), "--password", "admin", "--yes"} + history);
    EXPECT_EQ(changed.code, kExitRefused);
    EXPECT_TRUE(changed.err.contains("has changed since it was kept")) << changed.err.toStdString();
    EXPECT_EQ(Journal(mac).size(), before + 2);  // the connect checks only
}

// Send's packets are the same with the history on or off; --backup gets first, then sends
// exactly the same sequence, and keeps both.
TEST_F(HistoryCommands, BackupGetsFirstThenSendsTheSameSequence)
{
    const QString mac = test::kHostlinkMac;
    const QString host = Host(mac);
    const QString file = File("h.kvr");
    WriteRecord<THostlinkConfigContent>(file, test::SampleHostlink());
    // The packets a send of this record posts. checks are the two connect checks that come first.
    const auto sendPackets = SendPackets(ReadRecord<THostlinkConfigContent>(file));
    const std::vector<std::string> checks = {"GETDEVICE();", "GETADMIN();"};
    // The journal entries logged after index from.
    const auto since = [&](std::size_t from) {
        const auto journal = Journal(mac);
        return std::vector<std::string>(journal.begin() + static_cast<long>(from), journal.end());
    };
    const QStringList history = {"--history", HistoryDir()};

    // The send runs once without history and once with it, and both post the same packets, so
    // keeping a history adds no traffic.
    for (const QStringList& extra : {QStringList{"--no-history"}, history}) {
        const std::size_t before = Journal(mac).size();
        const CliRun send = Send(QStringList{file, "--to", host, "--password", "admin", "--yes"} + extra);
        ASSERT_EQ(send.code, kExitOk) << Text(send).toStdString();
        std::vector<std::string> expected = checks;
        expected.insert(expected.end(), sendPackets.begin(), sendPackets.end());
        EXPECT_EQ(since(before), expected);
    }

    // What a get posts to this gateway as it is now.
    std::size_t before = Journal(mac).size();
    const QString held = GetQuietly(mac, "held.kvr");
    std::vector<std::string> getPackets = since(before);
    ASSERT_GT(getPackets.size(), 2u);
    // The first two packets of the quiet get are the connect checks; dropping them leaves only the
    // read sequence.
    getPackets.erase(getPackets.begin(), getPackets.begin() + 2);

    const QString other = File("other.kvr");
    auto changed = test::SampleHostlink();
    // A changed scan time makes the file differ from what the gateway holds, so the "before send"
    // entry and the "send" entry record different configurations.
    changed.ScanTime += 100;
    WriteRecord<THostlinkConfigContent>(other, changed);
    const auto otherPackets = SendPackets(ReadRecord<THostlinkConfigContent>(other));
    before = Journal(mac).size();
    const CliRun backup = Send(QStringList{other, "--to", host, "--password", "admin", "--yes", "--backup"} + history);
    ASSERT_EQ(backup.code, kExitOk) << Text(backup).toStdString();
    std::vector<std::string> expected = checks;
    expected.insert(expected.end(), getPackets.begin(), getPackets.end());
    expected.insert(expected.end(), otherPackets.begin(), otherPackets.end());
    // A send with --backup posts the checks once, then the read, then the send, with no second set
    // of checks between them.
    EXPECT_EQ(since(before), expected);

    const auto entries = Entries(mac);
    // Newest first: the send, its "before send" backup, then the history-on send from the loop.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Action, "send");
    EXPECT_EQ(entries[1].Action, "before send");
    history::THistoryStore store(HistoryDir().toStdString());
    // The backup holds what the quiet get fetched, since nothing changed the gateway in between.
    EXPECT_EQ(ReadRecord<THostlinkConfigContent>(QString::fromStdString(store.EntryPath(mac.toStdString(), entries[1]))),
              ReadRecord<THostlinkConfigContent>(held));
    // --backup needs a history to keep the backup in, so combining it with --no-history is a usage
    // error.
    EXPECT_EQ(Send({other, "--to", host, "--password", "admin", "--yes", "--backup", "--no-history"}).code, kExitUsage);
}

// A gateway that fails part way through a read leaves nothing in the history, and a send with
// the safety net sends nothing then.
TEST_F(HistoryCommands, AReadThatFailsPartWayKeepsNothing)
{
    const QString mac = test::kModbusLogMac;
    const QString host = Host(mac);
    const QStringList history = {"--history", HistoryDir()};
    // Through the simulator's control port, this gateway is told to close the connection at its
    // second GETTAG.
    ASSERT_EQ(test::Control(*sim, "POST", "/fault", ("http,GETTAG#2,close,gw=" + mac).toUtf8()).Status, 200);
    const CliRun get = Get(QStringList{"--from", host, "--password", "admin", "-o", File("got.kvr")} + history);
    EXPECT_EQ(get.code, kExitNoResponse) << Text(get).toStdString();
    EXPECT_TRUE(get.err.contains("Configuration Transfer was unable to complete.")) << get.err.toStdString();
    // A failed read writes no partial output file and adds no entry.
    EXPECT_FALSE(QFile::exists(File("got.kvr")));
    EXPECT_TRUE(Entries(mac).empty());

    WriteRecord<TModbusConfigContent>(File("m.kvr"), test::SampleModbus());
    // This time the read fails at the first tag, so the backup never completes.
    ASSERT_EQ(test::Control(*sim, "POST", "/fault", ("http,GETTAG#1,close,gw=" + mac).toUtf8()).Status, 200);
    const std::size_t before = Journal(mac).size();
    const CliRun send =
        Send(QStringList{File("m.kvr"), "--to", host, "--password", "admin", "--yes", "--backup"} + history);
    EXPECT_EQ(send.code, kExitNoResponse) << Text(send).toStdString();
    EXPECT_TRUE(send.err.endsWith("Nothing was sent.\n")) << send.err.toStdString();
    const auto journal = Journal(mac);
    ASSERT_GT(journal.size(), before);
    // No SET, ADDTAG or DELALLTAG was posted after the failed backup, so the gateway was left
    // untouched.
    for (auto packet = journal.begin() + static_cast<long>(before); packet != journal.end(); ++packet)
        EXPECT_FALSE(packet->starts_with("SET") || packet->starts_with("ADDTAG") || packet->starts_with("DELALLTAG"))
            << *packet;
    EXPECT_TRUE(Entries(mac).empty());
}

// A history that cannot be written warns once; the transfer succeeds all the same.
TEST_F(HistoryCommands, AHistoryThatCannotBeWrittenNeverFailsTheTransfer)
{
    // A plain file stands where the history folder should be, so the history cannot be written
    // there.
    WriteText(File("not-a-folder"), "x");
    const QString got = File("got.kvr");
    const CliRun get = Get({"--from", Host(test::kModbusLogMac), "--password", "admin", "-o", got, "--history",
                            File("not-a-folder")});
    EXPECT_EQ(get.code, kExitOk) << Text(get).toStdString();
    EXPECT_TRUE(QFile::exists(got));
    EXPECT_TRUE(get.err.startsWith("warning: The configuration could not be kept in the history")) << get.err.toStdString();
    // Exactly one warning is printed for the run.
    EXPECT_EQ(get.err.count("warning:"), 1);

    WriteRecord<TModbusConfigContent>(File("m.kvr"), test::SampleModbus());
    // Both rows name the same gateway and run one at a time, yet a single warning covers the whole
    // fleet rather than one per row.
    WriteText(File("plan.csv"), "address,password,kvr\n" + Host(test::kModbusLogMac) + ",admin,m.kvr\n" +
                                    Host(test::kModbusLogMac) + ",admin,m.kvr\n");
    const CliRun fleet = Fleet({"send", File("plan.csv"), "--parallel", "1", "--history", File("not-a-folder")});
    EXPECT_EQ(fleet.code, kExitOk) << Text(fleet).toStdString();
    EXPECT_EQ(fleet.err.count("warning:"), 1) << fleet.err.toStdString();
}

// Two of three gateways drifted from the plan: the check names them and fails.
TEST_F(HistoryCommands, FleetCheckNamesTheDriftedGateways)
{
    // Each plan file is the gateway's current configuration got without history, so the first
    // check finds all three equal.
    const QString modbus = GetQuietly(test::kModbusLogMac, "m.kvr");
    const QString hostlink = GetQuietly(test::kHostlinkMac, "h.kvr");
    const QString df1 = GetQuietly(test::kDF1Mac, "d.kvr");
    const QString plan = File("plan.csv");
    WriteText(plan, "address,password,kvr\n" + Host(test::kModbusLogMac) + ",admin,m.kvr\n" +
                        Host(test::kHostlinkMac) + ",admin,h.kvr\n" + Host(test::kDF1Mac) + ",admin,d.kvr\n");
    const QStringList history = {"--history", HistoryDir()};
    const CliRun clean = Fleet(QStringList{"check", plan, "--parallel", "3"} + history);
    EXPECT_EQ(clean.code, kExitOk) << Text(clean).toStdString();
    EXPECT_TRUE(clean.out.contains("3 of 3 gateways equal")) << clean.out.toStdString();

    auto hl = ReadRecord<THostlinkConfigContent>(hostlink);
    // Swaps the baud rate between 1 and 2, so it differs whatever it was: 1 becomes 2, and any
    // other value becomes 1.
    hl.BaudRate = hl.BaudRate == 1 ? 2 : 1;
    Drift<THostlinkConfigContent>(test::kHostlinkMac, hl);
    auto d = ReadRecord<TDF1ConfigContent>(df1);
    // One tag is changed and the last is dropped on the gateway, so the plan file has a tag the
    // gateway lacks, which is counted as removed.
    d.Tags[0].WordNumber += 3;
    d.TagCount -= 1;
    Drift<TDF1ConfigContent>(test::kDF1Mac, d);

    const CliRun check = Fleet(QStringList{"check", plan, "--parallel", "3"} + history);
    EXPECT_EQ(check.code, kExitRefused) << Text(check).toStdString();
    // Finds a gateway's line by its host followed by a space, and yields an empty string when
    // there is none.
    const auto line = [&](const QString& out, const QString& mac) {
        for (const QString& l : out.split('\n'))
            if (l.startsWith(Host(mac) + " ")) return l;
        return QString();
    };
    EXPECT_TRUE(line(check.out, test::kModbusLogMac).endsWith("ok: equal")) << check.out.toStdString();
    EXPECT_TRUE(line(check.out, test::kHostlinkMac)
                    .endsWith("DIFFERENT: 1 differences: 0 tags changed, 0 added, 0 removed; serial port differs; "
                              "e-mail equal"))
        << check.out.toStdString();
    EXPECT_TRUE(line(check.out, test::kDF1Mac).contains("DIFFERENT: ")) << check.out.toStdString();
    EXPECT_TRUE(line(check.out, test::kDF1Mac).endsWith("1 tag changed, 0 added, 1 removed; serial port equal; e-mail equal"))
        << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("1 of 3 gateways equal")) << check.out.toStdString();

    // --json, with a gateway that does not answer.
    WriteText(plan, "address,password,kvr\n" + Host(test::kModbusLogMac) + ",admin,m.kvr\n" +
                        Host(test::kHostlinkMac) + ",admin,h.kvr\n127.0.0.1:1,admin,d.kvr\n");
    const CliRun json = Fleet(QStringList{"check", plan, "--json", "--timeout", "2000"} + history);
    EXPECT_EQ(json.code, kExitRefused) << Text(json).toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(report["equal"].toBool());
    const QJsonArray gateways = report["gateways"].toArray();
    // The JSON lists the gateways in plan order.
    ASSERT_EQ(gateways.size(), 3);
    EXPECT_EQ(gateways[0].toObject()["result"].toString(), "equal");
    EXPECT_EQ(gateways[0].toObject()["mac"].toString(), test::kModbusLogMac);
    EXPECT_EQ(gateways[1].toObject()["result"].toString(), "different");
    EXPECT_EQ(gateways[1].toObject()["differences"].toInt(), 1);
    EXPECT_EQ(gateways[2].toObject()["result"].toString(), "failed");
    EXPECT_TRUE(gateways[2].toObject()["error"].toString().startsWith("No Response from Device."))
        << gateways[2].toObject()["error"].toString().toStdString();
    // Checks keep nothing.
    EXPECT_TRUE(Entries(test::kModbusLogMac).empty());
    // --json is refused for a fleet send.
    EXPECT_EQ(Fleet({"send", plan, "--json"}).code, kExitUsage);
}

}  // namespace
}  // namespace qvs::cli
