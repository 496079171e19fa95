#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// An IPv4 address in host byte order: where discovery sends and what its sockets bind to.
class Ipv4Address {
public:
    constexpr Ipv4Address() = default;
    constexpr explicit Ipv4Address(std::uint32_t value) : m_value(value) {}

    static constexpr Ipv4Address Any() { return Ipv4Address(0); }
    static constexpr Ipv4Address Loopback() { return Ipv4Address(0x7F000001u); }
    static constexpr Ipv4Address Broadcast() { return Ipv4Address(0xFFFFFFFFu); }

    // Four decimal numbers of 0 to 255 joined by dots ("192.168.0.10"), nothing around them.
    static std::optional<Ipv4Address> Parse(std::string_view text);

    constexpr std::uint32_t Value() const { return m_value; }
    std::string ToString() const;

    friend constexpr bool operator==(Ipv4Address, Ipv4Address) = default;

private:
    std::uint32_t m_value = 0;
};

}  // namespace qvs
