/*
 * Wraps one POSIX datagram socket. Bind opens and binds it, and until then SendTo, Receive,
 * EnlargeReceiveBuffer and OnReadable do nothing or report failure. The notifier that watches the
 * descriptor for the Qt event loop is owned alongside it and destroyed before the descriptor is
 * closed. LocalAddresses stands apart and lists the interfaces' IPv4 addresses.
 */
#include "udp_socket.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvs {

namespace {

sockaddr_in SocketAddress(Ipv4Address address, std::uint16_t port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address.Value());
    socketAddress.sin_port = htons(port);
    return socketAddress;
}

}  // namespace

UdpSocket::UdpSocket() = default;

UdpSocket::~UdpSocket()
{
    // The notifier goes first, so it never watches a descriptor that is already closed or reused.
    m_notifier.reset();
    if (m_fd >= 0) ::close(m_fd);
}

bool UdpSocket::Bind(Ipv4Address address, std::uint16_t port, std::string* error)
{
    // On any failed step the reason is read from errno before close can change it, and the socket
    // is left unopened so Bind may be tried again.
    const auto fail = [&] {
        if (error) *error = std::strerror(errno);
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        return false;
    };
    // A socket that is already bound is not bound again; this returns false without touching
    // error.
    if (m_fd >= 0) return false;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return fail();
    const sockaddr_in local = SocketAddress(address, port);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return fail();
    // Reads back the address actually bound, which gives the port the system chose when port 0 was
    // asked for.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return fail();
    m_address = Ipv4Address(ntohl(bound.sin_addr.s_addr));
    m_port = ntohs(bound.sin_port);
    // Allows sends to broadcast addresses such as Ipv4Address::Broadcast().
    const int on = 1;
    ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    return true;
}

void UdpSocket::EnlargeReceiveBuffer(int bytes)
{
    // SO_RCVBUF is held to the system's cap; SO_RCVBUFFORCE, where defined, goes beyond it only
    // for a privileged process and otherwise fails, leaving the first setting in place.
    if (m_fd < 0) return;
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
#ifdef SO_RCVBUFFORCE
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
#endif
}

bool UdpSocket::SendTo(std::string_view bytes, Ipv4Address address, std::uint16_t port)
{
    if (m_fd < 0) return false;
    const sockaddr_in to = SocketAddress(address, port);
    // Retries only when a signal interrupted the call; a failed or short send returns false.
    ssize_t sent;
    do {
        sent = ::sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                        sizeof to);
    } while (sent < 0 && errno == EINTR);
    return sent >= 0 && static_cast<std::size_t>(sent) == bytes.size();
}

std::optional<std::string> UdpSocket::Receive(std::size_t maxSize)
{
    if (m_fd < 0) return std::nullopt;
    // The buffer is sized once and reused for any datagrams that are dropped.
    std::string datagram(maxSize, '\0');
    for (;;) {
        // MSG_TRUNC: the length returned is the datagram's own, so a longer one is recognised.
        const ssize_t size = ::recv(m_fd, datagram.data(), datagram.size(), MSG_TRUNC);
        if (size < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;  // EAGAIN: none waits; anything else: nothing to read either
        }
        // The oversized datagram has already been consumed with its tail cut off, so the loop
        // reads the next one.
        if (static_cast<std::size_t>(size) > maxSize) continue;
        datagram.resize(static_cast<std::size_t>(size));
        return datagram;
    }
}

void UdpSocket::OnReadable(std::function<void()> handler)
{
    if (m_fd < 0) return;
    // Replaces any earlier handler, because the old notifier is destroyed when the new one is
    // assigned.
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    // The notifier is also the context object, so the connection ends when it is destroyed.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [handler = std::move(handler)] { handler(); });
}

std::vector<Ipv4Address> UdpSocket::LocalAddresses()
{
    std::vector<Ipv4Address> addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Skips entries without an address, entries of other families and interfaces that are
        // down.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const Ipv4Address address(ntohl(ip->sin_addr.s_addr));
        // An address that appears on several interfaces is kept once, at its first place.
        if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    }
    ::freeifaddrs(list);
    return addresses;
}

}  // namespace qvs
