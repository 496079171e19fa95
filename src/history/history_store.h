#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The local history of every configuration sent to or got from a gateway: one folder per
// gateway MAC under a root, one kvr file per event, and an index (index.json) of the entries.
//
//   <root>/00-60-35-0A-00-01/index.json
//   <root>/00-60-35-0A-00-01/index.lock
//   <root>/00-60-35-0A-00-01/20261213T154501.123Z_send.kvr
//
// Each entry's file starts with comment lines that repeat its index data (time, action, model,
// firmware, host, tag count), so a damaged or lost index is rebuilt from the files alone; kvr
// readers skip those lines. Every file is written through WriteFileAtomically; the index is
// read and rewritten under a lock of the system on the folder's lock file (which stays; it holds
// nothing), so two programs keeping entries of the same gateway at once lose none.
namespace qvs::history {

// The actions an entry records.
inline constexpr const char* kSend = "send";
inline constexpr const char* kGet = "get";
inline constexpr const char* kBeforeSend = "before send";
inline constexpr const char* kRestore = "restore";
inline constexpr const char* kFleetSend = "fleet send";
inline constexpr const char* kFleetBackup = "fleet backup";

struct THistoryEntry {
    std::string Id;        // the file's name without ".kvr"
    std::string Time;      // UTC with milliseconds: "2026-12-13T15:45:01.123Z"
    std::string Action;    // one of the actions above
    std::string Model;     // "Kavro-1C-MB"
    std::string Firmware;  // as the gateway reports it
    std::string Host;      // the address the transfer went to
    int TagCount = 0;
    std::string Sha256;    // of the whole file, lower-case hex

    bool operator==(const THistoryEntry&) const = default;
};

// What a transfer hands to the history.
struct THistoryEvent {
    std::string Mac;  // "00:60:35:0A:00:01"
    std::string Action;
    std::string Model;
    std::string Firmware;
    std::string Host;
    int TagCount = 0;
    std::string Kvr;  // the configuration as a kvr file's text
    std::optional<std::int64_t> TimeMs;  // UTC milliseconds since 1970; now when empty
};

struct TKeepResult {
    std::optional<THistoryEntry> Entry;  // the entry kept; empty when the history could not be written
    std::string Warning;                 // why it was not kept, to show once
    std::string Notice;                  // the index was rebuilt on the way (see TListResult)

    bool Kept() const { return Entry.has_value(); }
};

struct TListResult {
    std::vector<THistoryEntry> Entries;  // newest first
    std::string Notice;  // said once when the index was damaged or disagreed with the files
};

struct TEntryRead {
    std::optional<std::string> Kvr;  // the file's bytes, when they are those the index names
    std::string Error;
};

// "00:60:35:0A:00:01", "00-60-35-0a-00-01" and "006035 0A0001"-like spellings of six bytes;
// nothing for a text that is no MAC.
std::optional<std::string> NormalizedMac(const std::string& text);
// The folder name of a gateway: its MAC with '-' between the bytes, upper case.
std::string MacFolderName(const std::string& mac);

class THistoryStore {
public:
    static constexpr int kDefaultLimit = 100;

    // <the user's data folder>/qvs/history (~/.local/share/qvs/history, $XDG_DATA_HOME), the
    // same for qvs and qvsctl.
    static std::string DefaultRoot();

    // `limit`: entries kept per gateway, the oldest removed first.
    explicit THistoryStore(std::string root, int limit = kDefaultLimit);

    const std::string& Root() const { return m_root; }
    int Limit() const { return m_limit; }
    // The folder of a gateway's entries.
    std::string GatewayFolder(const std::string& mac) const;
    // The path of an entry's kvr file.
    std::string EntryPath(const std::string& mac, const THistoryEntry& entry) const;

    // Keeps one event. Never throws: a history that cannot be written gives a warning.
    TKeepResult Keep(const THistoryEvent& event);
    // A gateway's entries; an index that is damaged or disagrees with the folder is rebuilt
    // from the files (and written back when the folder is writable).
    TListResult List(const std::string& mac);
    // The MACs that have a folder under the root.
    std::vector<std::string> Gateways() const;
    // An entry by its id, or by its number in List (1 the newest).
    std::optional<THistoryEntry> Find(const std::string& mac, const std::string& idOrNumber);
    // The entry's kvr bytes, checked against the index's SHA-256.
    TEntryRead Read(const std::string& mac, const THistoryEntry& entry) const;

private:
    std::string m_root;
    int m_limit;
};

// Keeps the events of one run (a command, a window session) in a store and gives the warning
// of a history that cannot be written only the first time. Safe to share between threads:
// keeps of different gateways run at once (a fleet's gateways end their sends together, and
// each keep waits for its files to reach the disk); those of one gateway take turns.
class THistoryKeeper {
public:
    // A null store keeps nothing (history turned off).
    explicit THistoryKeeper(THistoryStore* store) : m_store(store) {}

    bool Enabled() const { return m_store != nullptr; }
    THistoryStore* Store() const { return m_store; }
    // The warning when the event could not be kept and no warning was given before; empty
    // otherwise.
    std::string Keep(const THistoryEvent& event);

private:
    THistoryStore* m_store;
    std::mutex m_mutex;  // guards the two below
    std::map<std::string, std::mutex> m_gateways;  // by MAC: held while one of its events is kept
    bool m_warned = false;
};

}  // namespace qvs::history
