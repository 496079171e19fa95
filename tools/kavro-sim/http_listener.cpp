#include "http_listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <unistd.h>

namespace qvs::sim {

namespace {

constexpr int kListenBacklog = 50;  // as QTcpServer's

QString AddressText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    quint16 port = 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const QHostAddress host(reinterpret_cast<const sockaddr*>(&address));
        port = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
        return host.toString() + ":" + QString::number(port);
    }
    return QString::fromLatin1(text) + ":" + QString::number(port);
}

// The address to bind: QHostAddress::Any listens on both families, as QTcpServer does.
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

HttpExchange::HttpExchange(int fd, const sockaddr_storage& peer, const sockaddr_storage& local, int maxHeader,
                           int maxBody, QObject* parent)
    : QObject(parent), m_fd(fd), m_peer(peer), m_local(local), m_readable(fd, QSocketNotifier::Read),
      m_parser(maxHeader, maxBody)
{
    connect(&m_readable, &QSocketNotifier::activated, this, &HttpExchange::Readable);
}

HttpExchange::~HttpExchange()
{
    m_readable.setEnabled(false);
    delete m_writable;
    if (m_fd >= 0)
        ::close(m_fd);
}

QString HttpExchange::Peer() const
{
    return AddressText(m_peer);
}

QString HttpExchange::Local() const
{
    return AddressText(m_local);
}

void HttpExchange::Readable()
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return PeerLeft();
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Bytes after the request (or after the answer began) are read and dropped.
        if (m_dispatched || m_answered)
            continue;
        const auto state = m_parser.Feed(QByteArray::fromRawData(buffer, qsizetype(n)));
        if (state == HttpRequestParser::State::Error) {
            m_dispatched = true;
            if (OnBadRequest)
                OnBadRequest(*this, m_parser.ErrorStatus());
            if (!m_answered)
                Reply(m_parser.ErrorStatus(), "text/plain", StatusText(m_parser.ErrorStatus()) + "\n");
        } else if (state == HttpRequestParser::State::Complete) {
            m_dispatched = true;
            if (OnRequest)
                OnRequest(*this);
        }
        if (m_fd < 0)
            return;  // answered and closed from within
    }
}

void HttpExchange::PeerLeft()
{
    if (!m_dispatched && !m_answered && OnTruncated)
        OnTruncated(*this);
    m_answered = true;
    Finish();
}

QByteArray HttpExchange::StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

void HttpExchange::Reply(int status, const QByteArray& contentType, const QByteArray& body)
{
    QByteArray bytes = "HTTP/1.0 " + QByteArray::number(status) + " " + StatusText(status) + "\r\n";
    bytes += "Server: Kavro\r\nContent-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    ReplyRaw(bytes + body);
}

void HttpExchange::ReplyRaw(const QByteArray& bytes)
{
    if (m_answered || m_fd < 0)
        return;
    m_answered = true;
    m_out = bytes;
    Flush();
}

void HttpExchange::Flush()
{
    while (m_sent < m_out.size()) {
        const ssize_t n = ::send(m_fd, m_out.constData() + m_sent, size_t(m_out.size() - m_sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!m_writable) {
                m_writable = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
                connect(m_writable, &QSocketNotifier::activated, this, &HttpExchange::Flush);
            }
            return;
        }
        if (n < 0)
            return Finish();  // the peer is gone: nothing more to say
        m_sent += n;
    }
    Finish();
}

void HttpExchange::Abort()
{
    if (m_answered || m_fd < 0)
        return;
    m_answered = true;
    Finish();
}

void HttpExchange::Finish()
{
    if (m_fd < 0)
        return;
    m_readable.setEnabled(false);
    if (m_writable)
        m_writable->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    deleteLater();
}

HttpListener::HttpListener(Limits limits, QObject* parent) : QObject(parent), m_limits(limits) {}

HttpListener::~HttpListener()
{
    Close();
}

bool HttpListener::Listen(const QHostAddress& address, quint16 port)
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
        // An IPv6 address listens on IPv6 alone; QHostAddress::Any on both, as with QTcpServer.
        const int v6only = address.protocol() == QAbstractSocket::IPv6Protocol ? 1 : 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
    }
    sockaddr_storage bound;
    socklen_t boundLength = sizeof bound;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0 || ::listen(fd, kListenBacklog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_port = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(bound).sin_port
                                              : reinterpret_cast<const sockaddr_in6&>(bound).sin6_port);
    m_acceptable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_acceptable, &QSocketNotifier::activated, this, &HttpListener::Accept);
    return true;
}

void HttpListener::Close()
{
    if (m_fd < 0)
        return;
    delete m_acceptable;
    m_acceptable = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_port = 0;
}

// Told at once, without reading its request: the bytes that came are dropped first so that
// closing sends the answer and an orderly end rather than a reset that could overtake it.
void HttpListener::Refuse(int fd)
{
    char drop[4096];
    while (::recv(fd, drop, sizeof drop, MSG_DONTWAIT) > 0) {
    }
    static const char busy[] = "HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    (void)::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

void HttpListener::Accept()
{
    while (m_fd >= 0) {
        sockaddr_storage peer;
        socklen_t peerLength = sizeof peer;
        const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none waiting, or out of descriptors until some close
        }
        if (m_open >= m_limits.MaxConnections) {
            Refuse(fd);
            continue;
        }
        sockaddr_storage local;
        socklen_t localLength = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
            local = {};
        ++m_open;
        auto* exchange = new HttpExchange(fd, peer, local, m_limits.MaxHeaderBytes, m_limits.MaxBodyBytes, this);
        exchange->OnRequest = OnRequest;
        exchange->OnBadRequest = OnBadRequest;
        exchange->OnTruncated = OnTruncated;
        const auto timeout = m_timeouts.After(m_limits.RequestTimeoutMs, exchange, [exchange] {
            if (!exchange->Dispatched())
                exchange->Abort();
        });
        connect(exchange, &QObject::destroyed, this, [this, timeout] {
            --m_open;
            m_timeouts.Cancel(timeout);
        });
    }
}

}  // namespace qvs::sim
