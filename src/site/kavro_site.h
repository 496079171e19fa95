#pragma once

#include "file_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvs {

// One file of a web-site package as its entry describes it.
struct TSiteSubHeader {
    std::string FileName;
    std::uint32_t FileSize = 0;
    std::uint16_t Reserved = 0;
};

// Outcome of a package operation that may fail: Ok, or the message to show.
struct TSiteResult {
    bool Ok = true;
    std::string Error;
    explicit operator bool() const { return Ok; }
    static TSiteResult Failed(std::string error) { return {false, std::move(error)}; }
};

// A web-site package (a kwp file), held whole in memory.
//
// Layout, all integers little-endian: an 8-byte header (Version u16 = 1, FileCount s16,
// TotalSize u32 = the package length), one 26-byte entry per file (name in 20 bytes ending with a
// zero byte, FileSize u32, Reserved u16), then one data block per file in the same order (a
// 32-bit copy of the size, then the bytes). The empty package is the header alone with
// TotalSize 34, the one case where TotalSize is not the length; gateways know it in that form.
//
// The entries and the data area are kept as two buffers, so adding a file appends to both
// instead of moving the whole data area. The bytes of a loaded package are kept as they were
// (padding after a name, Reserved values), so saving an unchanged package writes it back
// byte for byte.
//
// A package whose bytes do not follow the layout (a TotalSize other than its length, bytes after
// the last block, entries past the end, a size running past the data, a name without its zero
// byte, ...) is damaged: it is held and its bytes given back unchanged, it lists the files whose
// entries and data blocks lie inside its bytes (up to the first that does not), and it refuses
// to be changed; Damage() tells what is odd. Nothing is ever read outside the bytes held.
//
// File names are single-byte (Latin-1) characters in the package; in memory they are UTF-8 text.

class TKavroSite {
public:
    static constexpr std::int64_t MaxSiteSize = 1572864;
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kEntrySize = 26;
    static constexpr std::size_t kNameFieldSize = 20;
    static constexpr std::uint32_t kEmptyTotalSize = 34;
    static constexpr int kMaxFiles = 32767;
    // Files larger than this are not read as packages.
    static constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

    // A new empty package bound to no file.
    TKavroSite();

    // Binds the package to `fileName`; when that file exists its whole content becomes the
    // package (a damaged content included, see Damage()), otherwise the package is new and empty.
    // A file that exists but cannot be read leaves an empty package and gives the file error.
    TSiteResult Create(const std::string& fileName);
    // The given bytes become the package (a package fetched from a gateway).
    void LoadFromStream(std::string_view bytes);

    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string fileName) { m_fileName = std::move(fileName); }

    // The package length in bytes.
    std::int64_t Size() const;
    std::int64_t FreeSpace() const { return MaxSiteSize - Size(); }
    int Count() const { return static_cast<int>(m_entries.size()); }
    const std::vector<TSiteSubHeader>& Entries() const { return m_entries; }
    // The entry at `index`; an empty record for an index outside 0 .. Count() - 1.
    TSiteSubHeader Entry(int index) const;
    // Whether a file of exactly this name (letter case counts) is in the package.
    bool Contains(std::string_view name) const;
    // The bytes of the named file; nothing when no entry has the name.
    std::optional<std::string> FileData(std::string_view name) const;

    // Appends a disk file under its name without folder. The caller has checked name length,
    // uniqueness and space; this refuses only what the layout cannot hold, a damaged package, and
    // file errors.
    TSiteResult Add(const std::string& path);
    // Appends a file given by name and content.
    TSiteResult AddData(std::string_view name, std::string_view bytes);
    // Removes the first file of that name; nothing happens when there is none. A damaged
    // package refuses.
    TSiteResult Remove(std::string_view name);
    // Writes the named file's bytes to `destination`, replacing any file there; nothing happens
    // when no entry has the name.
    TSiteResult Extract(std::string_view name, const std::string& destination) const;

    // The package bytes exactly as saved, sent and checked.
    std::string Bytes() const;
    // IsSiteBytes(Bytes()), from the header alone: no copy of the package is made.
    bool IsRecognised() const;
    // Writes the package to FileName() so that a failure leaves the old file as it was.
    TSiteResult SaveToFile(const FileWriteFunction& write = {}) const;

    bool IsDamaged() const { return !m_damage.empty(); }
    // Why the package is damaged; empty when it is sound.
    const std::string& Damage() const { return m_damage; }

private:
    void Clear();
    std::string Header() const;  // the first kHeaderSize bytes of Bytes() of a sound package
    std::size_t IndexOf(std::string_view name) const;  // Count() when absent

    std::string m_fileName;
    std::vector<TSiteSubHeader> m_entries;
    std::vector<std::size_t> m_blockOffsets;  // where each file's data block starts in m_data
    std::string m_entryBytes;                 // the 26-byte entries as stored
    std::string m_data;                       // the data area as stored
    std::uint32_t m_emptyTotalSize = kEmptyTotalSize;  // TotalSize written while there is no file
    std::string m_damage;
    std::string m_damagedBytes;  // the whole package while it is damaged
    std::size_t m_damagedDataStart = kHeaderSize;  // where its data area starts in m_damagedBytes
};

// Reads the whole package file at `path` into `bytes`, unchecked, for a caller that only passes
// the bytes on (a put); the failure is Create()'s for a file that cannot be read, a missing file
// included.
TSiteResult ReadSiteFile(const std::string& path, std::string& bytes);

// Writes package bytes (a package received from a gateway is kept as it came, damaged or not)
// to `path` so that a failure leaves the old file as it was.
TSiteResult SaveSiteBytes(const std::string& path, std::string_view bytes, const FileWriteFunction& write = {});

// The structure check of a package: nothing when `bytes` follow the layout (and so also pass
// IsSiteBytes), else the reason.
std::optional<std::string> SiteDamage(std::string_view bytes);

// The recognition check on a package's bytes: at least 8 bytes, Version 1 and TotalSize equal to
// the length; the empty package as written (8 bytes, no file, TotalSize 34) passes as well.
bool IsSiteBytes(std::string_view bytes);
// IsSiteBytes on the file at `path`; false when it cannot be read.
bool IsSiteFile(const std::string& path);

// The name a file is stored under: its path without the folder.
std::string SiteFileName(const std::string& path);
// A name as a package stores it (Latin-1 bytes) as UTF-8 text.
std::string SiteNameText(std::string_view stored);
// A UTF-8 name as a package stores it, one Latin-1 byte per character; nothing when a character
// lies outside Latin-1 (or the text is no UTF-8), with `outside` set to the first such character.
std::optional<std::string> SiteStoredName(std::string_view name, std::string* outside = nullptr);
// The number of characters of a UTF-8 name.
std::size_t SiteNameLength(std::string_view name);

}  // namespace qvs
