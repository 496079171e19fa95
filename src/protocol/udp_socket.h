#pragma once

#include "ipv4_address.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;

namespace qvs {

// A non-blocking IPv4 UDP socket whose arrivals are announced on the event loop of the thread
// that made it. Plain sockets rather than Qt Network: qvsctl, which searches only now and then,
// starts without loading that library.
class UdpSocket {
public:
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds to address:port (port 0: any free one), without sharing the port, so another program
    // on it shows up as a failure; error gets the system's reason. Broadcasting is allowed.
    bool Bind(Ipv4Address address, std::uint16_t port, std::string* error = nullptr);
    Ipv4Address LocalAddress() const { return m_address; }
    std::uint16_t LocalPort() const { return m_port; }
    // The kernel's receive buffer, beyond the system's cap where the process may.
    void EnlargeReceiveBuffer(int bytes);

    // True when the whole datagram was handed to the system.
    bool SendTo(std::string_view bytes, Ipv4Address address, std::uint16_t port);
    // The next waiting datagram; nothing when none waits. A datagram longer than maxSize is
    // dropped and the one after it returned.
    std::optional<std::string> Receive(std::size_t maxSize);
    // Called on the event loop whenever datagrams wait.
    void OnReadable(std::function<void()> handler);

    // The IPv4 addresses of the machine's interfaces that are up, each once, in the system's order.
    static std::vector<Ipv4Address> LocalAddresses();

private:
    int m_fd = -1;
    Ipv4Address m_address;
    std::uint16_t m_port = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace qvs
