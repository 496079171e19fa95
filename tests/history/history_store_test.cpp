// The configuration history: entries, index, limit, and the faults a folder can have.
#include "history_store.h"

#include "config_flavours.h"
#include "kvr_file.h"
#include "save_faults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace qvs::history {
namespace {

// The gateway used by most tests. Its folder name is this text with the colons turned into dashes.
const std::string kMac = "00:60:35:0A:00:01";
// A minimal Modbus kvr body with CRLF line ends. Each kept file ends with these bytes, and
// RecognizeKvrFile still reads the file as Modbus.
const std::string kKvr = "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n\r\n[COM]\r\nBAUD=3\r\n\r\n";
// 2026-12-13 15:00:00 UTC.
constexpr std::int64_t kStartMs = 1797174000000;

// Builds an event for kMac at the fixed start plus offsetMs. An offset of 2000 moves the time part
// of the entry's id and time two seconds later, as the send entry of KeepThree shows.
THistoryEvent Event(const std::string& action, int tags, std::int64_t offsetMs)
{
    return {kMac, action, "Kavro-1C-MB", "2.0.7-R", "127.0.0.1:8080", tags, kKvr, kStartMs + offsetMs};
}

// Yields an empty string when the file cannot be opened, so a removed file reads as empty instead
// of failing the test.
std::string FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Truncates before writing. The ASSERT only returns from this helper, so a failed open lets the
// calling test go on.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A gateway folder's lock as another program holds it: the system's lock on its lock file.
class HeldLock {
public:
    // Opens, creating it if needed, the folder's index.lock read-only; O_CLOEXEC keeps the
    // descriptor out of any forked program that execs.
    explicit HeldLock(const QString& folder)
        : m_fd(::open(QDir(folder).filePath("index.lock").toLocal8Bit().constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644))
    {
    }
    ~HeldLock() { Release(); }
    // A non-blocking exclusive flock. It returns false if the file could not be opened or another
    // open file description holds the lock. Because flock locks belong to the open file
    // description, the store's own open conflicts with this one even inside the same process.
    bool Take() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }
    void Release()
    {
        // Closing the descriptor releases the lock. Setting -1 keeps the destructor from closing
        // it again after an explicit Release.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Each test gets a fresh temporary directory. The store's root is its "history" subfolder, which
// does not exist until the store makes it.
struct HistoryStore : ::testing::Test {
    QString Folder() const { return QString::fromStdString(store.GatewayFolder(kMac)); }
    QString Index() const { return QDir(Folder()).filePath("index.json"); }
    // Keeps a get, a before send and a send at 0, 1000 and 2000 ms with 5, 5 and 7 tags. The
    // offset comes from kept.size() before each insert. The result is newest first: kept[0] is the
    // send and kept[2] the get, and each must be kept with no warning.
    std::vector<THistoryEntry> KeepThree()
    {
        std::vector<THistoryEntry> kept;
        for (const auto& [action, tags] : {std::pair{kGet, 5}, {kBeforeSend, 5}, {kSend, 7}}) {
            const TKeepResult result = store.Keep(Event(action, tags, static_cast<std::int64_t>(kept.size()) * 1000));
            EXPECT_TRUE(result.Kept()) << result.Warning;
            EXPECT_EQ(result.Warning, "");
            if (result.Entry) kept.insert(kept.begin(), *result.Entry);  // newest first
        }
        return kept;
    }

    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before its path is used for the
    // store's root.
    THistoryStore store{QDir(dir.path()).filePath("history").toStdString()};
};

TEST_F(HistoryStore, KeepsOneFilePerEventAndItsIndexData)
{
    const std::vector<THistoryEntry> kept = KeepThree();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(Folder(), QDir(dir.path()).filePath("history/00-60-35-0A-00-01"));

    const THistoryEntry& send = kept[0];
    // The id joins the compact UTC time with the action. A space in the action becomes a dash, as
    // "before send" becomes "before-send" below.
    EXPECT_EQ(send.Id, "20261213T150002.000Z_send");
    EXPECT_EQ(send.Time, "2026-12-13T15:00:02.000Z");
    EXPECT_EQ(send.Action, "send");
    EXPECT_EQ(send.Model, "Kavro-1C-MB");
    EXPECT_EQ(send.Firmware, "2.0.7-R");
    EXPECT_EQ(send.Host, "127.0.0.1:8080");
    EXPECT_EQ(send.TagCount, 7);
    EXPECT_EQ(kept[1].Id, "20261213T150001.000Z_before-send");
    EXPECT_EQ(kept[1].Action, "before send");

    // List returns the entries newest first, the same order KeepThree builds.
    const TListResult list = store.List(kMac);
    EXPECT_EQ(list.Notice, "");
    EXPECT_EQ(list.Entries, kept);

    // The index names each file with its SHA-256, and the file is a kvr file like any other.
    const QString path = QString::fromStdString(store.EntryPath(kMac, send));
    const std::string bytes = FileBytes(path);
    // The hash covers the whole file, the header the store writes included, not only kKvr.
    EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString(),
              send.Sha256);
    // The gateway's configuration is the tail of the file, after the lines the store puts in front
    // of it.
    EXPECT_TRUE(bytes.ends_with(kKvr));
    EXPECT_EQ(RecognizeKvrFile(path.toStdString()), ConfigFlavour::Modbus);
    EXPECT_NE(OpenConfigFile(path.toStdString()), nullptr);
    const TEntryRead read = store.Read(kMac, send);
    ASSERT_TRUE(read.Kvr) << read.Error;
    EXPECT_EQ(*read.Kvr, bytes);

    // On disk the entries run oldest first, so the last one in the array is the send, the reverse
    // of List's order.
    const QJsonObject index = QJsonDocument::fromJson(QByteArray::fromStdString(FileBytes(Index()))).object();
    EXPECT_EQ(index["gateway"].toString(), QString::fromStdString(kMac));
    const QJsonObject last = index["entries"].toArray().last().toObject();
    EXPECT_EQ(last["time"].toString(), "2026-12-13T15:00:02.000Z");
    EXPECT_EQ(last["action"].toString(), "send");
    EXPECT_EQ(last["model"].toString(), "Kavro-1C-MB");
    EXPECT_EQ(last["firmware"].toString(), "2.0.7-R");
    EXPECT_EQ(last["host"].toString(), "127.0.0.1:8080");
    EXPECT_EQ(last["tags"].toInt(), 7);
    EXPECT_EQ(last["sha256"].toString().toStdString(), send.Sha256);

    EXPECT_EQ(store.Gateways(), std::vector<std::string>{kMac});
    // Find takes a 1-based position counted from the newest ("1" is the send, "3" the oldest), a
    // full id, or an id with ".kvr". "0", "4" with only three entries, and an unknown text give
    // nullopt.
    EXPECT_EQ(store.Find(kMac, "1"), send);
    EXPECT_EQ(store.Find(kMac, "3"), kept[2]);
    EXPECT_EQ(store.Find(kMac, kept[1].Id), kept[1]);
    EXPECT_EQ(store.Find(kMac, kept[1].Id + ".kvr"), kept[1]);
    EXPECT_EQ(store.Find(kMac, "4"), std::nullopt);
    EXPECT_EQ(store.Find(kMac, "0"), std::nullopt);
    EXPECT_EQ(store.Find(kMac, "nothing"), std::nullopt);
    // A gateway never kept lists no entries.
    EXPECT_TRUE(store.List("00:60:35:0A:00:09").Entries.empty());
}

TEST_F(HistoryStore, GatewayTextsStayOnTheirHeaderLine)
{
    // Each CR and each LF in a gateway text becomes one space, so "\r\n" becomes two spaces. The
    // injected section stays on the header line, and the file is still recognised as Modbus.
    THistoryEvent event = Event(kGet, 1, 0);
    event.Model = "Kavro\r\n[GENERAL]\r\nFILETYPE=HL";
    event.Host = "a\nb";
    const TKeepResult kept = store.Keep(event);
    ASSERT_TRUE(kept.Kept());
    EXPECT_EQ(kept.Entry->Model, "Kavro  [GENERAL]  FILETYPE=HL");
    EXPECT_EQ(RecognizeKvrFile(store.EntryPath(kMac, *kept.Entry)), ConfigFlavour::Modbus);
    // Rebuilt from the file alone, the entry reads the same.
    QFile::remove(Index());
    EXPECT_EQ(store.List(kMac).Entries, std::vector<THistoryEntry>{*kept.Entry});
}

// Three keeps in the same millisecond: the first id has no suffix, the second gets "-2" and the
// third "-3", so none overwrites another's file.
TEST_F(HistoryStore, EntriesOfOneMillisecondGetTheirOwnFiles)
{
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        const TKeepResult kept = store.Keep(Event(kGet, i, 0));
        ASSERT_TRUE(kept.Kept());
        ids.insert(kept.Entry->Id);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"20261213T150000.000Z_get", "20261213T150000.000Z_get-2",
                                          "20261213T150000.000Z_get-3"}));
    EXPECT_EQ(store.List(kMac).Entries.size(), 3u);
}

TEST_F(HistoryStore, TheOldestEntriesGoBeyondTheLimit)
{
    // A second store on the same root with a limit of 3. After five keeps a second apart, only the
    // three newest are listed, the two oldest files are deleted, and three kvr files remain. A
    // store built without a limit has 100.
    THistoryStore limited(store.Root(), 3);
    std::vector<THistoryEntry> kept;
    for (int i = 0; i < 5; ++i) kept.push_back(*limited.Keep(Event(kGet, i, i * 1000)).Entry);
    const TListResult list = limited.List(kMac);
    EXPECT_EQ(list.Notice, "");
    EXPECT_EQ(list.Entries, (std::vector<THistoryEntry>{kept[4], kept[3], kept[2]}));
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(QFile::exists(QString::fromStdString(limited.EntryPath(kMac, kept[i]))));
    EXPECT_EQ(QDir(Folder()).entryList({"*.kvr"}, QDir::Files).size(), 3);
    EXPECT_EQ(THistoryStore(store.Root()).Limit(), 100);
}

// Every way an index can go wrong: the entries come back from the files with all their data,
// the list says once that the index was rebuilt, and the index on disk is right again.
TEST_F(HistoryStore, ADamagedIndexIsRebuiltFromTheFiles)
{
    // One kind of damage: damage changes the folder after KeepThree, survivors says how many kept
    // entries are expected back, and notice is the start of the message expected.
    struct Case {
        const char* name;
        std::function<void(const QString& index, const std::vector<THistoryEntry>& kept)> damage;
        std::size_t survivors;  // the newest entries that still have their file
        const char* notice;     // the start of the notice
    };
    // Writes an entry with the index's own field names, for building indexes by hand.
    const auto entryJson = [](const THistoryEntry& e) {
        return QJsonObject{{"id", QString::fromStdString(e.Id)}, {"time", QString::fromStdString(e.Time)},
                           {"action", QString::fromStdString(e.Action)}, {"model", QString::fromStdString(e.Model)},
                           {"firmware", QString::fromStdString(e.Firmware)}, {"host", QString::fromStdString(e.Host)},
                           {"tags", e.TagCount}, {"sha256", QString::fromStdString(e.Sha256)}};
    };
    // The hand-made indexes hold only "entries", with no "gateway" key.
    const auto indexOf = [](const QJsonArray& entries) {
        return QJsonDocument(QJsonObject{{"entries", entries}}).toJson().toStdString();
    };
    // "rebuilt" is for an index that cannot be used at all. "updated" is for a readable index that
    // disagrees with the files.
    const char* rebuilt = "The history index of 00:60:35:0A:00:01 was damaged and has been rebuilt from the 3 files";
    const char* updated = "The history index of 00:60:35:0A:00:01 did not match its folder";
    const Case cases[] = {
        {"missing", [](const QString& index, auto&) { QFile::remove(index); }, 3, rebuilt},
        {"empty", [](const QString& index, auto&) { WriteBytes(index, ""); }, 3, rebuilt},
        {"not JSON", [](const QString& index, auto&) { WriteBytes(index, "\x01\xff garbage {"); }, 3, rebuilt},
        {"cut short",
         [](const QString& index, auto&) { WriteBytes(index, FileBytes(index).substr(0, 40)); }, 3, rebuilt},
        {"an array", [](const QString& index, auto&) { WriteBytes(index, "[1, 2, 3]"); }, 3, rebuilt},
        {"entries not a list", [](const QString& index, auto&) { WriteBytes(index, R"({"entries": 7})"); }, 3,
         rebuilt},
        {"an entry without id",
         [&](const QString& index, const std::vector<THistoryEntry>& kept) {
             // The third entry has no id.
             QJsonArray entries{entryJson(kept[2]), entryJson(kept[1]), QJsonObject{{"tags", 7}}};
             WriteBytes(index, indexOf(entries));
         },
         3, rebuilt},
        {"an id twice",
         [&](const QString& index, const std::vector<THistoryEntry>& kept) {
             // kept[1] is listed twice.
             WriteBytes(index, indexOf({entryJson(kept[2]), entryJson(kept[1]), entryJson(kept[1]), entryJson(kept[0])}));
         },
         3, rebuilt},
        {"an id outside the folder",
         [&](const QString& index, const std::vector<THistoryEntry>& kept) {
             // An id that leads out of the gateway folder. The expected result is a rebuild from
             // the three files, not a read outside the folder.
             QJsonObject evil = entryJson(kept[0]);
             evil["id"] = "../../etc/passwd";
             WriteBytes(index, indexOf({entryJson(kept[2]), entryJson(kept[1]), evil}));
         },
         3, rebuilt},
        {"a file not listed (a lost update)",
         [&](const QString& index, const std::vector<THistoryEntry>& kept) {
             // Lists only the two older entries, so the newest file is on disk but not in the
             // index.
             WriteBytes(index, indexOf({entryJson(kept[2]), entryJson(kept[1])}));
         },
         3, updated},
        {"a listed file deleted",
         [&](const QString& index, const std::vector<THistoryEntry>& kept) {
             // Deletes the newest entry's file, so two entries are expected back, plus the
             // "updated" notice.
             QFile::remove(QDir(QFileInfo(index).path()).filePath(QString::fromStdString(kept[0].Id) + ".kvr"));
         },
         2, updated},
    };
    // The damaged folder is read by a list, or by the next keep.
    for (const Case& c : cases)
        for (const bool keep : {false, true}) {
            // Each case runs twice on a fresh folder: once repaired by List and once by the next
            // Keep.
            SCOPED_TRACE(std::string(c.name) + (keep ? ", then a keep" : ", then a list"));
            // Clears the previous run, so KeepThree's ids and the file count in the notice start
            // the same each time.
            QDir(Folder()).removeRecursively();
            const std::vector<THistoryEntry> kept = KeepThree();
            ASSERT_EQ(kept.size(), 3u);
            c.damage(Index(), kept);
            // Takes the last survivors entries of the newest-first list. With 2 that is kept[1]
            // and kept[2], the ones left after kept[0]'s file was deleted.
            std::vector<THistoryEntry> expected(kept.end() - static_cast<long>(c.survivors), kept.end());
            std::string notice;
            if (keep) {
                // Kept at 60000 ms, newer than all three, so it goes first in the expected list.
                // Its Warning is empty, and the repair message comes in its Notice.
                const TKeepResult next = store.Keep(Event(kGet, 1, 60000));
                ASSERT_TRUE(next.Kept());
                EXPECT_EQ(next.Warning, "");
                notice = next.Notice;
                expected.insert(expected.begin(), *next.Entry);
            } else {
                const TListResult list = store.List(kMac);
                notice = list.Notice;
                EXPECT_EQ(list.Entries, expected);
            }
            // Only the start of the notice is compared.
            EXPECT_TRUE(notice.starts_with(c.notice)) << notice;
            // A second List with no notice and the same entries shows the repair persisted.
            const TListResult again = store.List(kMac);
            EXPECT_EQ(again.Notice, "");
            EXPECT_EQ(again.Entries, expected);
        }
}

// Read checks the file's SHA-256 against the index. Appending a tag changes the hash and gives the
// "has changed" error. A deleted file gives the "cannot be read" error, with no Kvr in either
// case.
TEST_F(HistoryStore, AFileChangedSinceItWasKeptIsNotRead)
{
    const std::vector<THistoryEntry> kept = KeepThree();
    const QString path = QString::fromStdString(store.EntryPath(kMac, kept[0]));
    WriteBytes(path, FileBytes(path) + "[TAG0]\r\nNAME=X\r\n");
    const TEntryRead changed = store.Read(kMac, kept[0]);
    EXPECT_FALSE(changed.Kvr);
    EXPECT_EQ(changed.Error, "The history entry " + path.toStdString() +
                                 " has changed since it was kept (its SHA-256 differs from the index).");
    QFile::remove(path);
    EXPECT_EQ(store.Read(kMac, kept[0]).Error, "The history entry " + path.toStdString() + " cannot be read.");
}

// A history that cannot be written warns and keeps nothing; a keeper warns once per run.
TEST_F(HistoryStore, AHistoryThatCannotBeWrittenWarnsOnce)
{
    // The root is a file: no folder can be made below it.
    WriteBytes(QString::fromStdString(store.Root()), "not a folder");
    // The folder cannot be made because its parent is a file, so nothing is kept.
    const TKeepResult result = store.Keep(Event(kSend, 1, 0));
    EXPECT_FALSE(result.Kept());
    // The warning names the gateway and the folder, and ends by saying the transfer goes on.
    EXPECT_EQ(result.Warning, "The configuration could not be kept in the history (00:60:35:0A:00:01): cannot create "
                              "the folder " + Folder().toStdString() + ". The transfer itself is not affected.");
    // The keeper returns the warning on the first failure and an empty string afterwards. A keeper
    // built on nullptr is disabled and always returns an empty string.
    THistoryKeeper keeper(&store);
    EXPECT_EQ(keeper.Keep(Event(kSend, 1, 0)), result.Warning);
    EXPECT_EQ(keeper.Keep(Event(kGet, 1, 1)), "");
    EXPECT_TRUE(store.List(kMac).Entries.empty());

    THistoryKeeper off(nullptr);
    EXPECT_FALSE(off.Enabled());
    EXPECT_EQ(off.Keep(Event(kSend, 1, 0)), "");
}

TEST_F(HistoryStore, AReadOnlyFolderWarnsAndStillLists)
{
    const std::vector<THistoryEntry> kept = KeepThree();
    // With no index, the read-only List must rebuild in memory and report a notice. The index
    // still does not exist afterwards, since nothing could be written.
    QFile::remove(Index());  // to be rebuilt in memory only
    const std::string root = store.Root();
    // The status is read with the wait macros, so the lambda's return becomes an exit code: 1, 2
    // and 3 mark the check that failed, and kNoMountRights skips the test.
    const int status = test::RunOnReadOnlyFolder(root, [&] {
        THistoryStore readOnly(root);
        const TKeepResult result = readOnly.Keep(Event(kSend, 1, 9000));
        if (result.Kept() || !result.Warning.ends_with("The transfer itself is not affected.")) return 1;
        const TListResult list = readOnly.List(kMac);
        if (list.Entries != kept || list.Notice.empty()) return 2;
        THistoryKeeper keeper(&readOnly);
        // The keeper's first keep must warn and its second must not.
        if (keeper.Keep(Event(kSend, 1, 9000)).empty() || !keeper.Keep(Event(kSend, 1, 9001)).empty()) return 3;
        return 0;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == test::kNoMountRights) GTEST_SKIP() << "no mount rights";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(QFile::exists(Index()));
}

// A full disk: the entry is not kept, the warning says so, and the index and the entries kept
// before stay whole.
TEST_F(HistoryStore, AFullDiskWarnsAndLeavesTheHistoryWhole)
{
    const std::string root = store.Root();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root)));
    // On a 256 KiB disk: three keeps, then the disk is filled and a larger entry is tried.
    const int status = test::RunOnSmallDisk(root, 256 * 1024, [&] {
        THistoryStore small(root);
        std::vector<THistoryEntry> kept;
        for (int i = 0; i < 3; ++i) {
            const TKeepResult result = small.Keep(Event(kGet, i, i));
            if (!result.Kept()) return 1;
            kept.insert(kept.begin(), *result.Entry);
        }
        if (!test::FillDisk(root)) return 2;
        THistoryEvent big = Event(kSend, 9, 9);
        big.Kvr += std::string(64 * 1024, ';');
        // The failed keep must warn, and List must still return the three older entries with no
        // notice. So neither the index nor the earlier files were damaged.
        const TKeepResult full = small.Keep(big);
        if (full.Kept() || !full.Warning.ends_with("The transfer itself is not affected.")) return 3;
        const TListResult list = small.List(kMac);
        if (list.Entries != kept || !list.Notice.empty()) return 4;
        return 0;
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == test::kNoMountRights) GTEST_SKIP() << "no mount rights";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two programs (and two threads) keeping entries of the same gateway at once lose none.
TEST_F(HistoryStore, TwoWritersAtOnceLoseNoEntry)
{
    // Four writers of 15 keeps each, all at the same millisecond, so their ids collide on time and
    // need suffixes. Tag counts start at 100, 200, 300 and 400, so every entry has a distinct
    // count.
    constexpr int kEach = 15;
    const std::string root = store.Root();
    // Each writer has its own store on the shared root, so only the folder lock keeps them apart.
    const auto writer = [root](int first) {
        THistoryStore own(root);
        int kept = 0;
        for (int i = 0; i < kEach; ++i) kept += own.Keep(Event(kSend, first + i, 0)).Kept() ? 1 : 0;
        return kept;
    };
    // A child process against this one...
    const pid_t child = ::fork();
    // _exit leaves the forked copy without running the test framework's teardown or atexit
    // handlers. The exit code is 0 only if all 15 keeps succeeded.
    if (child == 0) ::_exit(writer(100) == kEach ? 0 : 1);
    ASSERT_GT(child, 0);
    const int parentKept = writer(200);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(parentKept, kEach);
    // ...and two threads with stores of their own.
    int a = 0, b = 0;
    std::thread first([&] { a = writer(300); });
    std::thread second([&] { b = writer(400); });
    first.join();
    second.join();
    EXPECT_EQ(a + b, 2 * kEach);

    const TListResult list = store.List(kMac);
    EXPECT_EQ(list.Notice, "");
    std::set<int> tags;
    for (const THistoryEntry& entry : list.Entries) tags.insert(entry.TagCount);
    // 60 entries with 60 distinct tag counts means none was lost or overwritten. The default limit
    // of 100 prunes none.
    EXPECT_EQ(list.Entries.size(), 4u * kEach);
    EXPECT_EQ(tags.size(), 4u * kEach);
}

// One keeper shared by a run's threads: a gateway whose folder another program holds locked
// does not hold up the keeping of another gateway's entry.
TEST_F(HistoryStore, AKeeperKeepsOneGatewayWhileAnotherWaits)
{
    // The folder's lock is held before the keeper runs, so the first keep must wait.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    HeldLock held(Folder());
    ASSERT_TRUE(held.Take());
    THistoryKeeper keeper(&store);
    std::string firstWarning = "not returned";
    std::atomic<bool> firstDone = false;
    std::thread first([&] {
        firstWarning = keeper.Keep(Event(kSend, 1, 0));
        firstDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first waits for the lock by now
    THistoryEvent other = Event(kSend, 2, 0);
    other.Mac = "00:60:35:0A:00:02";
    // The second gateway's entry is kept at once with no warning while the first thread still
    // waits, so the keeper does not make gateways wait on each other.
    EXPECT_EQ(keeper.Keep(other), "");
    EXPECT_FALSE(firstDone) << "the second gateway's entry waited for the first";
    // Releasing the lock lets the first keep finish with no warning, so the keeper waited rather
    // than giving up.
    held.Release();
    first.join();
    EXPECT_EQ(firstWarning, "");
    EXPECT_EQ(store.List(kMac).Entries.size(), 1u);
    EXPECT_EQ(store.List(other.Mac).Entries.size(), 1u);
}

// What holds a folder is the lock on its file, not the file: one left behind, fresh and naming
// a running process, holds nothing.
TEST_F(HistoryStore, ALockFileLeftBehindHoldsNothing)
{
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // The file holds this process's own pid but no flock, and the keep still succeeds: the file's
    // text is not read as a lock.
    WriteBytes(QDir(Folder()).filePath("index.lock"), std::to_string(::getpid()) + "\n");
    const TKeepResult kept = store.Keep(Event(kSend, 1, 0));
    EXPECT_TRUE(kept.Kept()) << kept.Warning;
    EXPECT_EQ(store.List(kMac).Entries.size(), 1u);
}

// NormalizedMac accepts colons, dashes or 12 bare hex digits in either letter case and returns the
// upper-case colon form. Too few groups, a non-hex digit, an IP address or other text give
// nullopt.
TEST(HistoryMac, SpellingsOfOneMac)
{
    const struct {
        const char* text;
        std::optional<std::string> mac;
    } cases[] = {
        {"00:60:35:0A:00:01", "00:60:35:0A:00:01"}, {"00-60-35-0a-00-01", "00:60:35:0A:00:01"},
        {"0060350a0001", "00:60:35:0A:00:01"},      {"00:60:35:0A:00", std::nullopt},
        {"00:60:35:0A:00:0G", std::nullopt},        {"127.0.0.1", std::nullopt},
        {"gateway-1", std::nullopt},                {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizedMac(c.text), c.mac) << c.text;
    // MacFolderName upper-cases the text and turns colons into dashes. Any other character, such
    // as a dot or slash, becomes an underscore, so "../../etc" gives six underscores before "etc".
    EXPECT_EQ(MacFolderName("00:60:35:0a:00:01"), "00-60-35-0A-00-01");
    // A gateway's text is never a path.
    EXPECT_EQ(MacFolderName("../../etc"), "______etc");
    EXPECT_EQ(MacFolderName(""), "_");
}

}  // namespace
}  // namespace qvs::history
