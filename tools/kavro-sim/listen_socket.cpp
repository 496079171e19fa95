/*
 * Opens a non-blocking listening TCP socket for a QHostAddress and registers it on a SocketWatch.
 * On each readiness it accepts every waiting connection and hands it, with the peer address, to
 * OnConnection. Close unregisters and closes the descriptor, and Listen calls it first, so each
 * object holds at most one socket.
 */
#include "listen_socket.h"

#include "socket_watch.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <unistd.h>

namespace qvs::sim {

namespace {

constexpr int kListenBacklog = 50;  // as QTcpServer's

// An IPv4 address fills a sockaddr_in. Every other address builds a sockaddr_in6: an IPv6 address
// is copied with its scope id, and anything else, such as Any, becomes the IPv6 wildcard.
socklen_t SocketAddress(const QHostAddress& address, quint16 port, sockaddr_storage& out)
{
    out = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& v4 = reinterpret_cast<sockaddr_in&>(out);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        v4.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof v4;
    }
    auto& v6 = reinterpret_cast<sockaddr_in6&>(out);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&v6.sin6_addr, &bytes, sizeof bytes);
        v6.sin6_scope_id = address.scopeId().toUInt();
    } else {
        v6.sin6_addr = in6addr_any;
    }
    return sizeof v6;
}

}  // namespace

bool ListenSocket::Listen(const QHostAddress& address, quint16 port)
{
    Close();
    sockaddr_storage where;
    const socklen_t length = SocketAddress(address, port, where);
    const int fd = ::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (where.ss_family == AF_INET6) {
        // IPV6_V6ONLY is 0 for the wildcard, so one socket takes IPv4 connections too; it is 1 for
        // an explicit IPv6 address.
        const int v6only = address.protocol() == QAbstractSocket::IPv6Protocol ? 1 : 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
    }
    sockaddr_storage bound;
    socklen_t boundLength = sizeof bound;
    // getsockname learns the port the system chose when 0 was asked for. Any failing step closes
    // the new descriptor and keeps the previous state closed.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0 || ::listen(fd, kListenBacklog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0 ||
        !m_sockets.Add(fd, [this] { Accept(); })) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(bound).sin_port
                                              : reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
    return true;
}

void ListenSocket::Close()
{
    if (m_fd < 0)
        return;
    m_sockets.Remove(m_fd);
    ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

void ListenSocket::Accept()
{
    // Accepting loops until accept fails, because one readiness can stand for several queued
    // connections. The m_fd test stops the loop when OnConnection closes the listener.
    while (m_fd >= 0) {
        sockaddr_storage peer;
        socklen_t peerLength = sizeof peer;
        const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call, or a connection the peer aborted before acceptance, is skipped
            // and the next one tried.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none waiting, or out of descriptors until some close
        }
        if (OnConnection)
            OnConnection(fd, peer);
        else
            ::close(fd);
    }
}

}  // namespace qvs::sim
