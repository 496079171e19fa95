/*
 * Builds package bytes by hand for the site tests: little-endian words, an 8-byte header of
 * version, file count and total length, 26-byte entries, and data blocks that carry a size prefix.
 * TempFolder creates a fresh directory under /tmp and removes it with its contents when destroyed.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Helpers of the site tests: packages written out byte by byte, and a scratch folder.
namespace qvs::site_test {

// The low byte comes first, so Le16(0x0102) gives the bytes 0x02, 0x01.
inline std::string Le16(std::uint16_t v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }
// The low half is written before the high half, giving four bytes in order from least to most
// significant.
inline std::string Le32(std::uint32_t v) { return Le16(static_cast<std::uint16_t>(v & 0xffff)) + Le16(static_cast<std::uint16_t>(v >> 16)); }

// 2 + 2 + 4 = 8 bytes.
inline std::string Header(std::uint16_t version, std::uint16_t count, std::uint32_t total)
{
    return Le16(version) + Le16(count) + Le32(total);
}

// A 26-byte entry with the name zero-padded to 20 bytes.
inline std::string EntryBytes(const std::string& name, std::uint32_t size, std::uint16_t reserved = 0)
{
    std::string field = name;
    field.resize(20, '\0');
    return field + Le32(size) + Le16(reserved);
}

// A 4-byte size followed by the data, so Block("abc") is 7 bytes long.
inline std::string Block(const std::string& data) { return Le32(static_cast<std::uint32_t>(data.size())) + data; }

// `n` bytes of a recognisable pattern that starts with `seed`.
inline std::string Data(std::size_t n, char seed)
{
    std::string data(n, '\0');
    // The pattern repeats every 23 bytes, starting at seed; the char addition wraps.
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<char>(seed + static_cast<char>(i % 23));
    return data;
}

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/qvs-site-XXXXXX";
        // mkdtemp fills in the XXXXXX in place; the result is copied into m_path before the
        // pattern goes out of scope.
        m_path = ::mkdtemp(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }
    std::size_t EntryCount() const
    {
        // Counts only the direct entries of the folder, not those inside subfolders.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_path),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace qvs::site_test
