/*
 * Reads, edits and writes a site package. The package is a little-endian header (version at 0,
 * file count at 2, total size at 4), then one fixed-size entry per file, then one data block per
 * file: a 4-byte length followed by the file's bytes. Parse walks the bytes with bounds checks and
 * collects oddities. LoadFromStream splits a clean package into entry bytes and data, but keeps a
 * damaged one whole, so it can be read and written back but not edited. AddData and Remove keep
 * m_entries, m_blockOffsets, m_entryBytes and m_data in step, and Header recomputes the count and
 * total size whenever Bytes assembles the package. Names are stored one byte per character, in the
 * Latin-1 range, and shown as UTF-8.
 */
#include "kavro_site.h"

#include "site_texts.h"
#include "text_format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace qvs {

namespace {

// The byte at `at` is the low one, so bytes 0x34 0x12 give 0x1234; the caller must keep at + 1
// inside bytes.
std::uint16_t Read16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Two 16-bit halves, low half first: bytes 01 00 02 00 give 0x00020001.
std::uint32_t Read32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(Read16(bytes, at)) |
           static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16;
}

// The inverse of Read16: the low byte is written first, then the high byte.
void Append16(std::string& out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void Append32(std::string& out, std::uint32_t value)
{
    Append16(out, static_cast<std::uint16_t>(value & 0xffff));
    Append16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string Number(std::int64_t value) { return std::to_string(value); }

// The parts of a package, as far as they lie inside its bytes.
struct Parsed {
    std::vector<TSiteSubHeader> Entries;
    std::vector<std::size_t> BlockOffsets;  // relative to the data area
    // Stays at the header size for an empty package, and is reset to it when the entries run past
    // the end.
    std::size_t DataStart = TKavroSite::kHeaderSize;
    std::uint32_t TotalSize = 0;
    std::vector<std::string> Oddities;      // what does not follow the layout, in reading order
};

// Walks the package checking every offset against its length before reading there. Lists the
// files whose entries and data blocks lie wholly inside the bytes, up to the first one that does
// not, and notes everything that departs from the layout.
void Parse(std::string_view bytes, Parsed& parsed)
{
    auto& odd = parsed.Oddities;
    const std::size_t length = bytes.size();
    // Nothing more can be read without a full header, so parsing stops with this single oddity.
    if (length < TKavroSite::kHeaderSize)
        return odd.push_back(FormatText(site_texts::kDamageShort, Number(static_cast<std::int64_t>(length))));
    const std::uint16_t version = Read16(bytes, 0);
    // Only version 1 is understood; any other version stops the walk before the count is trusted.
    if (version != 1) return odd.push_back(FormatText(site_texts::kDamageVersion, Number(version)));
    // The count is read as signed 16-bit, so a stored 0x8000 or above is negative and reported,
    // rather than taken as up to 65535 files.
    const auto count = static_cast<std::int16_t>(Read16(bytes, 2));
    if (count < 0) return odd.push_back(FormatText(site_texts::kDamageNegativeCount, Number(count)));
    parsed.TotalSize = Read32(bytes, 4);
    if (count == 0) {
        // The empty package as written (34) or with its true length.
        if (parsed.TotalSize != TKavroSite::kEmptyTotalSize && parsed.TotalSize != length)
            odd.push_back(FormatText(site_texts::kDamageTotalSize, {Number(parsed.TotalSize), Number(static_cast<std::int64_t>(length))}));
        // For an empty package every byte past the header is unexpected, and this check and the
        // one above can both add an oddity.
        if (length != TKavroSite::kHeaderSize)
            odd.push_back(FormatText(site_texts::kDamageEmptyWithData,
                                     Number(static_cast<std::int64_t>(length - TKavroSite::kHeaderSize))));
        return;
    }
    // A non-empty package accepts only its true length as the total size; a mismatch is noted, but
    // the walk goes on.
    if (parsed.TotalSize != length)
        odd.push_back(FormatText(site_texts::kDamageTotalSize,
                                 {Number(parsed.TotalSize), Number(static_cast<std::int64_t>(length))}));

    const auto n = static_cast<std::size_t>(count);
    // Example: 3 entries put the data area at kHeaderSize + 3 * kEntrySize.
    parsed.DataStart = TKavroSite::kHeaderSize + TKavroSite::kEntrySize * n;
    if (parsed.DataStart > length) {
        parsed.DataStart = TKavroSite::kHeaderSize;
        return odd.push_back(FormatText(site_texts::kDamageEntriesPastEnd,
                                        {Number(count), Number(static_cast<std::int64_t>(length))}));
    }

    parsed.Entries.reserve(n);
    parsed.BlockOffsets.reserve(n);
    std::size_t block = parsed.DataStart;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = TKavroSite::kHeaderSize + TKavroSite::kEntrySize * i;
        // Every entry lies before DataStart, which was checked against length above, so this
        // substr and the reads at at + 20 and at + 24 stay inside the bytes.
        const std::string_view field = bytes.substr(at, TKavroSite::kNameFieldSize);
        const std::size_t end = field.find('\0');
        if (end == std::string_view::npos)
            return odd.push_back(FormatText(site_texts::kDamageNameUnterminated, Number(static_cast<std::int64_t>(i + 1))));
        if (end == 0) return odd.push_back(FormatText(site_texts::kDamageNameEmpty, Number(static_cast<std::int64_t>(i + 1))));
        // The name bytes become UTF-8 text; the file size is read at offset 20 and a 16-bit value
        // at offset 24 within the entry.
        TSiteSubHeader entry{SiteNameText(field.substr(0, end)), Read32(bytes, at + 20), Read16(bytes, at + 24)};
        // block <= length holds here, so neither subtraction wraps.
        if (length - block < 4 || length - block - 4 < entry.FileSize)
            return odd.push_back(FormatText(site_texts::kDamageDataPastEnd, {entry.FileName, Number(entry.FileSize)}));
        // Offsets are relative to the data area, so they still hold once the entry bytes are split
        // off. Example: the first block is at 0, and the second at 4 plus the first file's size.
        parsed.BlockOffsets.push_back(block - parsed.DataStart);
        block += 4 + static_cast<std::size_t>(entry.FileSize);
        parsed.Entries.push_back(std::move(entry));
    }
    // Example: a length of 100 with blocks ending at 96 reports 4 trailing bytes.
    if (block != length)
        odd.push_back(FormatText(site_texts::kDamageTrailingBytes, Number(static_cast<std::int64_t>(length - block))));
}

// Joins the notes with "; " in reading order; returns nothing when the package follows the layout.
std::optional<std::string> Oddities(const Parsed& parsed)
{
    if (parsed.Oddities.empty()) return std::nullopt;
    std::string joined;
    for (const std::string& odd : parsed.Oddities) joined += (joined.empty() ? "" : "; ") + odd;
    return joined;
}

// The recognition rule on a package's header and length: Version 1 and TotalSize equal to the
// length, or the empty package as written (no file, TotalSize 34, nothing after the header).
bool HeaderPasses(std::string_view header, std::uintmax_t length)
{
    if (Read16(header, 0) != 1) return false;
    const std::uint32_t totalSize = Read32(header, 4);
    if (totalSize == length) return true;
    return length == TKavroSite::kHeaderSize && Read16(header, 2) == 0 &&
           totalSize == TKavroSite::kEmptyTotalSize;
}

TSiteResult FileError(const std::string& path, const std::string& reason)
{
    return TSiteResult::Failed(FormatText(site_texts::kCannotOpenFile, {path, reason}));
}

// Missing maps to the C library's text for ENOENT, and any status other than TooLarge or Missing
// is reported as not a regular file.
std::string ReasonOf(FileReadStatus status)
{
    if (status == FileReadStatus::TooLarge) return site_texts::kFileTooLarge;
    if (status == FileReadStatus::Missing) return std::strerror(ENOENT);
    return site_texts::kNotRegularFile;
}

}  // namespace

TKavroSite::TKavroSite() = default;

// Resets to an empty, undamaged package; m_fileName is left as it is.
void TKavroSite::Clear()
{
    m_entries.clear();
    m_blockOffsets.clear();
    m_entryBytes.clear();
    m_data.clear();
    m_emptyTotalSize = kEmptyTotalSize;
    m_damage.clear();
    m_damagedBytes.clear();
    m_damagedDataStart = kHeaderSize;
}

// A missing file is not an error: the package starts empty and will be saved under fileName. Any
// other read problem fails and leaves the package cleared.
TSiteResult TKavroSite::Create(const std::string& fileName)
{
    Clear();
    m_fileName = fileName;
    FileReadResult read = ReadFileBytes(fileName, kMaxFileSize);
    if (read.Status == FileReadStatus::Missing) return {};
    if (read.Status != FileReadStatus::Ok) return FileError(fileName, ReasonOf(read.Status));
    // A damaged file still loads, and Create succeeds either way; the damage shows only through
    // the damaged state.
    LoadFromStream(read.Bytes);
    return {};
}

// The entries and offsets parsed before the first oddity are kept even for a damaged package, so
// its readable files can still be listed and extracted.
void TKavroSite::LoadFromStream(std::string_view bytes)
{
    Clear();
    Parsed parsed;
    Parse(bytes, parsed);
    m_entries = std::move(parsed.Entries);
    m_blockOffsets = std::move(parsed.BlockOffsets);
    if (auto damage = Oddities(parsed)) {
        m_damage = std::move(*damage);
        m_damagedBytes.assign(bytes);
        m_damagedDataStart = parsed.DataStart;
        return;
    }
    m_entryBytes.assign(bytes.substr(kHeaderSize, parsed.DataStart - kHeaderSize));
    m_data.assign(bytes.substr(parsed.DataStart));
    // An empty package remembers its stored total size (34 or the header length), so Header writes
    // it back unchanged.
    if (m_entries.empty()) m_emptyTotalSize = parsed.TotalSize;
}

// A clean package's size is rebuilt from its parts: the header, the entry bytes and the data.
std::int64_t TKavroSite::Size() const
{
    if (IsDamaged()) return static_cast<std::int64_t>(m_damagedBytes.size());
    return static_cast<std::int64_t>(kHeaderSize + m_entryBytes.size() + m_data.size());
}

TSiteSubHeader TKavroSite::Entry(int index) const
{
    // An index out of range gives a default entry rather than failing.
    if (index < 0 || index >= Count()) return {};
    return m_entries[static_cast<std::size_t>(index)];
}

// A linear, exact byte comparison of the UTF-8 names in which the first match wins; a return of
// m_entries.size() means not found.
std::size_t TKavroSite::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].FileName == name) return i;
    return m_entries.size();
}

bool TKavroSite::Contains(std::string_view name) const { return IndexOf(name) < m_entries.size(); }

// For a damaged package the blocks are read from the kept bytes past the parsed data start. This
// works because Parse listed only entries whose blocks lie inside. The + 4 skips the block's
// length prefix.
std::optional<std::string> TKavroSite::FileData(std::string_view name) const
{
    const std::size_t i = IndexOf(name);
    if (i == m_entries.size()) return std::nullopt;
    const std::string_view data =
        IsDamaged() ? std::string_view(m_damagedBytes).substr(m_damagedDataStart) : std::string_view(m_data);
    return std::string(data.substr(m_blockOffsets[i] + 4, m_entries[i].FileSize));
}

TSiteResult TKavroSite::Add(const std::string& path)
{
    if (IsDamaged()) return TSiteResult::Failed(FormatText(site_texts::kSiteDamagedNoChange, m_damage));
    // Reads at most MaxSiteSize bytes, and stores the file under its last path component.
    const FileReadResult read = ReadFileBytes(path, static_cast<std::uintmax_t>(MaxSiteSize));
    if (read.Status != FileReadStatus::Ok) return FileError(path, ReasonOf(read.Status));
    return AddData(SiteFileName(path), read.Bytes);
}

TSiteResult TKavroSite::AddData(std::string_view name, std::string_view bytes)
{
    if (IsDamaged()) return TSiteResult::Failed(FormatText(site_texts::kSiteDamagedNoChange, m_damage));
    std::string outside;
    // The name must be encodable one byte per character; `outside` receives the offending sequence
    // for the message.
    const std::optional<std::string> stored = SiteStoredName(name, &outside);
    if (!stored) return TSiteResult::Failed(FormatText(site_texts::kNameNotSingleByte, {std::string(name), outside}));
    // The stored name needs room for a terminating NUL inside the field, hence >=. An embedded NUL
    // would cut the name short when it is read back.
    if (stored->empty() || stored->size() >= kNameFieldSize || stored->find('\0') != std::string::npos)
        return TSiteResult::Failed(FormatText(site_texts::kNameDoesNotFit, name));
    if (Count() >= kMaxFiles) return TSiteResult::Failed(site_texts::kTooManyFiles);
    // The new total must still fit the header's 32-bit size field; it is summed in 64 bits, so the
    // check itself cannot overflow.
    const auto newSize = static_cast<std::uint64_t>(Size()) + kEntrySize + 4 + bytes.size();
    if (newSize > std::numeric_limits<std::uint32_t>::max())
        return TSiteResult::Failed(site_texts::kPackageTooLarge);

    const auto fileSize = static_cast<std::uint32_t>(bytes.size());
    // The entry is the name padded with NULs to the field size, then the 32-bit size, then a
    // 16-bit zero, in the layout Parse reads.
    std::string entry = *stored;
    entry.resize(kNameFieldSize, '\0');
    Append32(entry, fileSize);
    Append16(entry, 0);
    m_entryBytes += entry;
    // The new block starts at the current end of the data, and its offset is relative to the data
    // area, as in Parse.
    m_blockOffsets.push_back(m_data.size());
    Append32(m_data, fileSize);
    m_data.append(bytes);
    m_entries.push_back({std::string(name), fileSize, 0});
    return {};
}

TSiteResult TKavroSite::Remove(std::string_view name)
{
    if (IsDamaged()) return TSiteResult::Failed(FormatText(site_texts::kSiteDamagedNoChange, m_damage));
    const std::size_t i = IndexOf(name);
    // Removing a name that is absent succeeds with no change.
    if (i == m_entries.size()) return {};
    const std::size_t blockSize = 4 + static_cast<std::size_t>(m_entries[i].FileSize);
    m_entryBytes.erase(kEntrySize * i, kEntrySize);
    m_data.erase(m_blockOffsets[i], blockSize);
    // Later blocks move down by the removed block's size; removing a 10-byte file shifts them by
    // 14.
    for (std::size_t j = i + 1; j < m_blockOffsets.size(); ++j) m_blockOffsets[j] -= blockSize;
    m_blockOffsets.erase(m_blockOffsets.begin() + static_cast<std::ptrdiff_t>(i));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
    // An emptied package goes back to writing the standard total size of 34.
    if (m_entries.empty()) m_emptyTotalSize = kEmptyTotalSize;
    return {};
}

TSiteResult TKavroSite::Extract(std::string_view name, const std::string& destination) const
{
    const auto data = FileData(name);
    // An absent name succeeds without writing anything.
    if (!data) return {};
    if (!WriteFileAtomically(destination, *data))
        return TSiteResult::Failed(FormatText(site_texts::kCannotWriteFile, destination));
    return {};
}

std::string TKavroSite::Header() const
{
    std::string header;
    Append16(header, 1);
    Append16(header, static_cast<std::uint16_t>(Count()));
    // A non-empty package writes its computed size, so the header matches the bytes that Bytes
    // assembles.
    Append32(header, m_entries.empty() ? m_emptyTotalSize : static_cast<std::uint32_t>(Size()));
    return header;
}

std::string TKavroSite::Bytes() const
{
    // A damaged package is returned exactly as it was read.
    if (IsDamaged()) return m_damagedBytes;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(Size()));
    bytes += Header();
    bytes += m_entryBytes;
    bytes += m_data;
    return bytes;
}

bool TKavroSite::IsRecognised() const
{
    // A damaged package is judged by its kept bytes, and a clean one by its rebuilt header and
    // size.
    if (IsDamaged()) return IsSiteBytes(m_damagedBytes);
    return HeaderPasses(Header(), static_cast<std::uintmax_t>(Size()));
}

TSiteResult TKavroSite::SaveToFile(const FileWriteFunction& write) const
{
    return SaveSiteBytes(m_fileName, Bytes(), write);
}

TSiteResult SaveSiteBytes(const std::string& path, std::string_view bytes, const FileWriteFunction& write)
{
    if (!WriteFileAtomically(path, bytes, FileAccess::Default, write))
        return TSiteResult::Failed(FormatText(site_texts::kCannotWriteFile, path));
    return {};
}

TSiteResult ReadSiteFile(const std::string& path, std::string& bytes)
{
    // Reads a package of up to kMaxFileSize bytes without parsing it.
    FileReadResult read = ReadFileBytes(path, TKavroSite::kMaxFileSize);
    if (read.Status != FileReadStatus::Ok) return FileError(path, ReasonOf(read.Status));
    bytes = std::move(read.Bytes);
    return {};
}

// Gives the damage text for the bytes without loading them, and nothing for a clean package.
std::optional<std::string> SiteDamage(std::string_view bytes)
{
    Parsed parsed;
    Parse(bytes, parsed);
    return Oddities(parsed);
}

bool IsSiteBytes(std::string_view bytes)
{
    // Only the header rule is checked, not the entries or the blocks.
    return bytes.size() >= TKavroSite::kHeaderSize && HeaderPasses(bytes.substr(0, TKavroSite::kHeaderSize), bytes.size());
}

bool IsSiteFile(const std::string& path)
{
    std::error_code error;
    // Checks the file's type and size through the filesystem, then reads only the header; any
    // error gives false.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const auto length = std::filesystem::file_size(path, error);
    if (error || length < TKavroSite::kHeaderSize) return false;
    std::ifstream file(path, std::ios::binary);
    char header[TKavroSite::kHeaderSize];
    if (!file.read(header, sizeof header)) return false;
    return HeaderPasses(std::string_view(header, sizeof header), length);
}

std::string SiteFileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Each byte is a code point from 0 to 255: bytes below 0x80 are copied, and the others become two
// UTF-8 bytes, so 0xE9 gives 0xC3 0xA9.
std::string SiteNameText(std::string_view stored)
{
    std::string text;
    text.reserve(stored.size());
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xc0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return text;
}

// The inverse of SiteNameText. ASCII passes through, and a complete two-byte sequence led by 0xC2
// or 0xC3 becomes one byte, so C3 A9 gives E9. Any other non-ASCII input fails.
std::optional<std::string> SiteStoredName(std::string_view name, std::string* outside)
{
    std::string stored;
    stored.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead < 0x80) {
            stored += name[i++];
            continue;
        }
        // The length of the sequence this byte starts, 0 for a byte that starts none.
        const std::size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
                                 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
        // A sequence is whole only when all of it lies inside name and every continuation byte has
        // the form 10xxxxxx.
        bool whole = length > 0 && i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xc0) == 0x80;
        if (whole && length == 2 && lead <= 0xc3) {
            stored += static_cast<char>(((lead & 0x1f) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3f));
            i += 2;
            continue;
        }
        // A complete sequence is reported as itself, and a broken one as its lead byte in \xHH
        // form, so a lone 0xFF gives \xFF.
        if (outside) {
            if (whole) {
                *outside = std::string(name.substr(i, length));
            } else {
                static const char hex[] = "0123456789ABCDEF";
                *outside = std::string("\\x") + hex[lead >> 4] + hex[lead & 0xf];
            }
        }
        return std::nullopt;
    }
    return stored;
}

// Counts the characters of UTF-8 text by skipping continuation bytes, so C3 A9 counts as 1.
std::size_t SiteNameLength(std::string_view name)
{
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

}  // namespace qvs
