#include "ipv4_address.h"

#include <arpa/inet.h>

namespace qvs {

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text)
{
    // inet_pton takes exactly the dotted quad, without the shorter and octal forms inet_aton
    // allows; it needs the text terminated.
    if (text.size() > 15) return std::nullopt;
    const std::string terminated(text);
    in_addr address{};
    if (::inet_pton(AF_INET, terminated.c_str(), &address) != 1) return std::nullopt;
    return Ipv4Address(ntohl(address.s_addr));
}

std::string Ipv4Address::ToString() const
{
    return std::to_string(m_value >> 24) + '.' + std::to_string((m_value >> 16) & 0xFF) + '.' +
           std::to_string((m_value >> 8) & 0xFF) + '.' + std::to_string(m_value & 0xFF);
}

}  // namespace qvs
