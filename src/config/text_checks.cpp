/*
 * Checks host names and e-mail addresses by their character set after trimming, and builds the
 * upper-cased key by which tag names are compared.
 */
#include "text_checks.h"

namespace qvs {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Bytes up to 0x20 (space and control characters) are dropped from both ends, read as unsigned
    // so that Latin-1 bytes above 0x7F stay: "\thost " gives "host".
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    return text.substr(begin, end - begin);
}

bool IsHostNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

bool IsValidHostName(std::string_view text)
{
    const std::string_view name = Trimmed(text);
    if (name.empty()) return false;
    for (char c : name)
        if (!IsHostNameCharacter(c)) return false;
    return true;
}

bool IsValidEmail(std::string_view text)
{
    const std::string_view address = Trimmed(text);
    if (address.empty()) return false;
    for (char c : address)
        if (!IsHostNameCharacter(c) && c != '@') return false;
    return address.find('@') != std::string_view::npos;
}

std::string TagNameKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key) {
        const auto byte = static_cast<unsigned char>(c);
        // Latin-1 small letters sit 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the
        // division sign, and 0xDF and 0xFF fall outside the range and stay as they are.
        const bool small = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
        if (small) c = static_cast<char>(byte - 0x20);
    }
    return key;
}

}  // namespace qvs
