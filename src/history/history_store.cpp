#include "history_store.h"

#include "file_bytes.h"
#include "history_texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace qvs::history {

namespace {

constexpr const char* kIndexName = "index.json";
constexpr const char* kLockName = "index.lock";
constexpr const char* kHeaderTitle = "; QVS history entry";
// Index and entry files are small; anything larger is no file of ours.
constexpr std::uintmax_t kMaxIndexSize = 16u * 1024u * 1024u;
constexpr std::uintmax_t kMaxEntrySize = 64u * 1024u * 1024u;
constexpr int kLockWaitMs = 10000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The text with "%1".."%3" filled in at once, so that a value holding "%2" stays as it is.
std::string Text(const char* pattern, std::initializer_list<QString> values)
{
    const QString text = QString::fromUtf8(pattern);
    const std::vector<QString> v(values);
    switch (v.size()) {
    case 1: return text.arg(v[0]).toStdString();
    case 2: return text.arg(v[0], v[1]).toStdString();
    case 3: return text.arg(v[0], v[1], v[2]).toStdString();
    default: return text.toStdString();
    }
}

std::string Sha256Hex(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A header value on one line: gateway texts may hold anything.
std::string OneLine(const std::string& value)
{
    std::string line = value;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return line;
}

// "before send" -> "before-send": the action as part of a file name.
std::string ActionWord(const std::string& action)
{
    std::string word;
    for (const char c : action) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        word += plain ? c : '-';
    }
    return word.empty() ? std::string("entry") : word;
}

// The entry file's name: "20261213T154501.123Z_send"; names sort by time.
const QRegularExpression& EntryNamePattern()
{
    static const QRegularExpression pattern(R"(^(\d{8}T\d{6}\.\d{3}Z)_([A-Za-z0-9-]+)\.kvr$)");
    return pattern;
}

std::string HeaderText(const THistoryEntry& entry, const std::string& mac)
{
    std::string header = std::string(kHeaderTitle) + "\r\n";
    const std::pair<const char*, std::string> lines[] = {
        {"time", entry.Time},       {"action", entry.Action}, {"gateway", mac},
        {"model", entry.Model},     {"firmware", entry.Firmware}, {"host", entry.Host},
        {"tags", std::to_string(entry.TagCount)},
    };
    for (const auto& [key, value] : lines) header += std::string("; ") + key + "=" + OneLine(value) + "\r\n";
    return header;
}

// The index data an entry file carries in its header; the name gives time and action when the
// header is missing.
std::optional<THistoryEntry> EntryFromFile(const QString& folder, const QString& fileName)
{
    const auto match = EntryNamePattern().match(fileName);
    if (!match.hasMatch()) return std::nullopt;
    const FileReadResult read = ReadFileBytes(QDir(folder).filePath(fileName).toStdString(), kMaxEntrySize);
    if (read.Status != FileReadStatus::Ok) return std::nullopt;
    THistoryEntry entry;
    entry.Id = fileName.chopped(4).toStdString();
    entry.Sha256 = Sha256Hex(read.Bytes);
    const QDateTime time = QDateTime::fromString(match.captured(1), "yyyyMMdd'T'HHmmss.zzz'Z'");
    entry.Time = QDateTime(time.date(), time.time(), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    entry.Action = match.captured(2).replace('-', ' ').toStdString();
    std::size_t at = 0;
    bool header = false;
    while (at < read.Bytes.size() && read.Bytes[at] == ';') {
        const std::size_t end = read.Bytes.find('\n', at);
        std::string line = read.Bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? read.Bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kHeaderTitle) header = true;
        if (!header || !line.starts_with("; ")) continue;
        const std::size_t equal = line.find('=');
        if (equal == std::string::npos) continue;
        const std::string key = line.substr(2, equal - 2), value = line.substr(equal + 1);
        if (key == "time") entry.Time = value;
        else if (key == "action") entry.Action = value;
        else if (key == "model") entry.Model = value;
        else if (key == "firmware") entry.Firmware = value;
        else if (key == "host") entry.Host = value;
        else if (key == "tags") entry.TagCount = std::atoi(value.c_str());
    }
    return entry;
}

QJsonObject EntryJson(const THistoryEntry& entry)
{
    return {{"id", Q(entry.Id)},       {"time", Q(entry.Time)},         {"action", Q(entry.Action)},
            {"model", Q(entry.Model)}, {"firmware", Q(entry.Firmware)}, {"host", Q(entry.Host)},
            {"tags", entry.TagCount},  {"sha256", Q(entry.Sha256)}};
}

// An index entry; nothing for one that lacks its id or names no entry file.
std::optional<THistoryEntry> EntryOfJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    THistoryEntry entry{o["id"].toString().toStdString(),       o["time"].toString().toStdString(),
                        o["action"].toString().toStdString(),   o["model"].toString().toStdString(),
                        o["firmware"].toString().toStdString(), o["host"].toString().toStdString(),
                        o["tags"].toInt(),                      o["sha256"].toString().toStdString()};
    if (!EntryNamePattern().match(Q(entry.Id) + ".kvr").hasMatch() || !o["tags"].isDouble()) return std::nullopt;
    return entry;
}

bool Older(const THistoryEntry& a, const THistoryEntry& b)
{
    return std::tie(a.Time, a.Id) < std::tie(b.Time, b.Id);
}

// A gateway's folder as it is: the index brought into line with the entry files.
struct TFolderState {
    std::vector<THistoryEntry> Entries;  // oldest first
    bool IndexChanged = false;           // the index on disk is not what Entries say
    std::string Notice;
};

TFolderState ReadFolder(const QString& folder, const std::string& mac)
{
    TFolderState state;
    // Read once per keep in a folder of up to 100 entries: no sorting, no wildcard, one pattern.
    std::set<QString> files;
    QDirIterator names(folder, QDir::Files);
    while (names.hasNext()) {
        const QString name = names.nextFileInfo().fileName();
        if (name.endsWith(".kvr") && EntryNamePattern().match(name).hasMatch()) files.insert(name);
    }

    const FileReadResult index = ReadFileBytes(QDir(folder).filePath(kIndexName).toStdString(), kMaxIndexSize);
    bool damaged = false;
    std::vector<THistoryEntry> listed;
    if (index.Status == FileReadStatus::Missing) {
        damaged = !files.empty();
    } else if (index.Status != FileReadStatus::Ok) {
        damaged = true;
    } else {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(index.Bytes), &error);
        const QJsonValue entries = document.object().value("entries");
        damaged = error.error != QJsonParseError::NoError || !document.isObject() || !entries.isArray();
        std::set<std::string> ids;
        for (const QJsonValue& value : entries.toArray()) {
            const auto entry = EntryOfJson(value);
            if (!entry || !ids.insert(entry->Id).second) {
                damaged = true;
                continue;
            }
            listed.push_back(*entry);
        }
    }

    int missing = 0, added = 0;
    std::set<QString> known;
    for (const THistoryEntry& entry : listed) {
        const QString file = Q(entry.Id) + ".kvr";
        if (!files.count(file)) {
            ++missing;
            continue;
        }
        known.insert(file);
        state.Entries.push_back(entry);
    }
    for (const QString& file : files) {
        if (known.count(file)) continue;
        if (const auto entry = EntryFromFile(folder, file)) {
            state.Entries.push_back(*entry);
            ++added;
        }
    }
    std::sort(state.Entries.begin(), state.Entries.end(), Older);
    state.IndexChanged = damaged || missing > 0 || added > 0;
    if (damaged)
        state.Notice = Text(texts::kIndexRebuilt, {Q(mac), QString::number(state.Entries.size())});
    else if (missing > 0 || added > 0)
        state.Notice = Text(texts::kIndexUpdated, {Q(mac), QString::number(added), QString::number(missing)});
    return state;
}

bool WriteIndex(const QString& folder, const std::string& mac, const std::vector<THistoryEntry>& entries,
                FolderSync folderSync = FolderSync::Now)
{
    QJsonArray list;
    for (const THistoryEntry& entry : entries) list.append(EntryJson(entry));
    const QByteArray json = QJsonDocument(QJsonObject{{"gateway", Q(mac)}, {"entries", list}}).toJson();
    return WriteFileAtomically(QDir(folder).filePath(kIndexName).toStdString(), json.toStdString(),
                               FileAccess::Default, {}, folderSync);
}

// The lock of a gateway's folder, held while its index is read and rewritten: a lock of the
// system (flock) on the folder's lasting lock file. The file stays; what holds the folder is the
// lock, which the system lets go of when its process ends, however it ends, so no lock outlives
// a program that died and nothing is written or synced to take it.
class FolderLock {
public:
    // Waits up to kLockWaitMs while another program or keeper holds it.
    explicit FolderLock(const QString& folder)
        : m_path(QDir(folder).filePath(kLockName).toStdString()),
          m_fd(::open(m_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644))
    {
        if (m_fd < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
        auto pause = std::chrono::milliseconds(1);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            // A file system that offers no locks (an NFS server without its lock service) cannot
            // hold it: the keep goes on as it would have the lock. Should two programs then rewrite the index at once, the
            // entry one of them loses is still in its file, and the next reader adds it back.
            if (errno == ENOLCK || errno == EOPNOTSUPP) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            if (std::chrono::steady_clock::now() >= until) {
                m_busy = true;
                return;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(20));
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0) ::close(m_fd);  // lets go of the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Locked() const { return m_locked; }
    // Why it is not locked: another holds it (true), or the file cannot be opened (false).
    bool Busy() const { return m_busy; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    int m_fd;
    bool m_locked = false;
    bool m_busy = false;
};

}  // namespace

std::optional<std::string> NormalizedMac(const std::string& text)
{
    QString hex;
    for (const QChar c : Q(text)) {
        if (c == ':' || c == '-' || c == '.' || c == ' ') continue;
        if (!c.isDigit() && !QString("abcdefABCDEF").contains(c)) return std::nullopt;
        hex += c.toUpper();
    }
    if (hex.size() != 12) return std::nullopt;
    QStringList bytes;
    for (int i = 0; i < 12; i += 2) bytes << hex.mid(i, 2);
    return bytes.join(':').toStdString();
}

std::string MacFolderName(const std::string& mac)
{
    if (const auto normalized = NormalizedMac(mac)) return Q(*normalized).replace(':', '-').toStdString();
    // What a gateway reports is no path: anything but letters, digits and '-' becomes '_'.
    std::string name;
    for (const char c : mac) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name += plain ? c : '_';
    }
    return name.empty() ? std::string("_") : name;
}

std::string THistoryStore::DefaultRoot()
{
    // One folder for qvs and qvsctl, whatever the program's name: GenericDataLocation/qvs, not
    // each program's own AppDataLocation.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath("qvs/history")
        .toStdString();
}

THistoryStore::THistoryStore(std::string root, int limit) : m_root(std::move(root)), m_limit(std::max(1, limit)) {}

std::string THistoryStore::GatewayFolder(const std::string& mac) const
{
    return QDir(Q(m_root)).filePath(Q(MacFolderName(mac))).toStdString();
}

std::string THistoryStore::EntryPath(const std::string& mac, const THistoryEntry& entry) const
{
    return QDir(Q(GatewayFolder(mac))).filePath(Q(entry.Id) + ".kvr").toStdString();
}

TKeepResult THistoryStore::Keep(const THistoryEvent& event)
{
    TKeepResult result;
    const std::string mac = NormalizedMac(event.Mac).value_or(event.Mac);
    const QString folder = Q(GatewayFolder(mac));
    const auto fail = [&](const std::string& why) {
        result.Warning = Text(texts::kNotKept, {Q(mac), Q(why)});
        return result;
    };
    if (!QDir().mkpath(folder)) return fail(Text(texts::kCannotCreateFolder, {folder}));
    const FolderLock lock(folder);
    if (!lock.Locked())
        return fail(lock.Busy() ? Text(texts::kCannotLock, {Q(mac)}) : Text(texts::kCannotWrite, {Q(lock.Path())}));

    TFolderState state = ReadFolder(folder, mac);
    result.Notice = state.Notice;

    const QDateTime time = event.TimeMs ? QDateTime::fromMSecsSinceEpoch(*event.TimeMs, Qt::UTC)
                                        : QDateTime::currentDateTimeUtc();
    THistoryEntry entry;
    entry.Time = time.toString(Qt::ISODateWithMs).toStdString();
    entry.Action = OneLine(event.Action);
    entry.Model = OneLine(event.Model);
    entry.Firmware = OneLine(event.Firmware);
    entry.Host = OneLine(event.Host);
    entry.TagCount = event.TagCount;
    // Two entries of the same millisecond and action get "-2", "-3"...: the name stays unique
    // while the folder is locked.
    const std::string stem = time.toString("yyyyMMdd'T'HHmmss.zzz").toStdString() + "Z_" + ActionWord(event.Action);
    entry.Id = stem;
    for (int n = 2; QFileInfo::exists(folder + "/" + Q(entry.Id) + ".kvr"); ++n) entry.Id = stem + "-" + std::to_string(n);
    const std::string bytes = HeaderText(entry, mac) + event.Kvr;
    entry.Sha256 = Sha256Hex(bytes);
    // The entry and the index each reach the disk before their rename; the folder, with both
    // renames and the removals, once at the end.
    const std::string path = EntryPath(mac, entry);
    if (!WriteFileAtomically(path, bytes, FileAccess::Default, {}, FolderSync::ByCaller))
        return fail(Text(texts::kCannotWrite, {Q(path)}));

    state.Entries.push_back(entry);
    std::sort(state.Entries.begin(), state.Entries.end(), Older);
    while (static_cast<int>(state.Entries.size()) > m_limit) {
        QFile::remove(Q(EntryPath(mac, state.Entries.front())));
        state.Entries.erase(state.Entries.begin());
    }
    if (!WriteIndex(folder, mac, state.Entries, FolderSync::ByCaller)) {
        // The entry file is there: the next reader adds it to the index.
        result.Warning = Text(texts::kNotKept, {Q(mac), Q(Text(texts::kCannotWrite, {QDir(folder).filePath(kIndexName)}))});
    }
    SyncFolder(folder.toStdString());
    result.Entry = entry;
    return result;
}

TListResult THistoryStore::List(const std::string& mac)
{
    TListResult result;
    const std::string normalized = NormalizedMac(mac).value_or(mac);
    const QString folder = Q(GatewayFolder(normalized));
    if (!QDir(folder).exists()) return result;
    const FolderLock lock(folder);
    TFolderState state = ReadFolder(folder, normalized);
    // Without the lock (a read-only folder) the rebuilt index stays in memory.
    if (lock.Locked() && state.IndexChanged) WriteIndex(folder, normalized, state.Entries);
    result.Notice = state.Notice;
    result.Entries.assign(state.Entries.rbegin(), state.Entries.rend());
    return result;
}

std::vector<std::string> THistoryStore::Gateways() const
{
    std::vector<std::string> macs;
    for (const QString& name : QDir(Q(m_root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (const auto mac = NormalizedMac(name.toStdString()); mac && MacFolderName(*mac) == name.toStdString())
            macs.push_back(*mac);
    return macs;
}

std::optional<THistoryEntry> THistoryStore::Find(const std::string& mac, const std::string& idOrNumber)
{
    const TListResult list = List(mac);
    bool number = false;
    const int position = Q(idOrNumber).toInt(&number);
    if (number) {
        if (position >= 1 && position <= static_cast<int>(list.Entries.size()))
            return list.Entries[static_cast<std::size_t>(position - 1)];
        return std::nullopt;
    }
    const std::string id = Q(idOrNumber).endsWith(".kvr") ? idOrNumber.substr(0, idOrNumber.size() - 4) : idOrNumber;
    for (const THistoryEntry& entry : list.Entries)
        if (entry.Id == id) return entry;
    return std::nullopt;
}

TEntryRead THistoryStore::Read(const std::string& mac, const THistoryEntry& entry) const
{
    TEntryRead result;
    const std::string path = EntryPath(mac, entry);
    FileReadResult read = ReadFileBytes(path, kMaxEntrySize);
    if (read.Status != FileReadStatus::Ok) {
        result.Error = Text(texts::kEntryUnreadable, {Q(path)});
        return result;
    }
    if (Sha256Hex(read.Bytes) != entry.Sha256) {
        result.Error = Text(texts::kEntryChanged, {Q(path)});
        return result;
    }
    result.Kvr = std::move(read.Bytes);
    return result;
}

std::string THistoryKeeper::Keep(const THistoryEvent& event)
{
    if (!m_store) return {};
    std::mutex* gateway = nullptr;
    {
        std::lock_guard lock(m_mutex);
        gateway = &m_gateways[NormalizedMac(event.Mac).value_or(event.Mac)];
    }
    TKeepResult result;
    {
        // The folder's lock alone would do, but its waiting polls.
        std::lock_guard turn(*gateway);
        result = m_store->Keep(event);
    }
    std::lock_guard lock(m_mutex);
    if (result.Warning.empty() || m_warned) return {};
    m_warned = true;
    return result.Warning;
}

}  // namespace qvs::history
