#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

// Splits a fuzzer's input into the parts a target needs: fields up to a separator byte, the
// last one taking the rest.
namespace qvs::fuzz {

class Input {
public:
    Input(const uint8_t* data, std::size_t size)
        : m_text(reinterpret_cast<const char*>(data), size) {}
    explicit Input(std::string_view text) : m_text(text) {}

    // The text up to the next `separator` (consumed), or everything left.
    std::string_view Next(char separator = '\n')
    {
        const std::size_t end = m_text.find(separator);
        const std::string_view part = m_text.substr(0, end);
        m_text = end == std::string_view::npos ? std::string_view() : m_text.substr(end + 1);
        return part;
    }
    std::string_view Rest() const { return m_text; }
    bool Empty() const { return m_text.empty(); }

private:
    std::string_view m_text;
};

// One scratch file for the whole run, for targets whose parser reads a path. In memory
// (/dev/shm) where there is one, which runs the file targets several times faster; removed
// when the run ends.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
    {
        for (const char* folder : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(folder) + "/qvs-fuzz-" + name + "-XXXXXX";
            const int fd = ::mkstemp(pattern.data());
            if (fd < 0) continue;
            ::close(fd);
            m_path = pattern;
            return;
        }
    }
    ~ScratchFile()
    {
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return m_path; }

    // Replaces the file's content with these bytes; the path.
    const std::string& Write(const uint8_t* data, std::size_t size) const
    {
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        if (file) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return m_path;
    }

private:
    std::string m_path;
};

}  // namespace qvs::fuzz
