#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

}  // namespace qvs::fuzz
