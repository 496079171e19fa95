/*
 * Accepts HTTP connections on a raw listening socket and runs each one as an HttpExchange.
 * SocketWatch reports input on the descriptor, the bytes go to an HttpRequestParser, and once a
 * request is complete or malformed the listener's callbacks are called once. Each exchange answers
 * at most one request, with an HTTP/1.0 reply and "Connection: close" written by non-blocking
 * sends, and then closes its descriptor and deletes itself. HttpListener caps how many exchanges
 * are open, refusing extra connections with 503, and aborts any exchange whose request is not
 * dispatched within the time limit.
 */
#include "http_listener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <unistd.h>

namespace qvs::sim {

namespace {

QString AddressText(const sockaddr_storage& address)
{
    // IPv4 is formatted with inet_ntop and IPv6 with QHostAddress. Any other family, such as a
    // zeroed address, gives an empty host, so the text is ":0".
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

}  // namespace

HttpExchange::HttpExchange(int fd, const sockaddr_storage& peer, const sockaddr_storage& local, int maxHeader,
                           int maxBody, SocketWatch& sockets, QObject* parent)
    : QObject(parent), m_fd(fd), m_peer(peer), m_local(local), m_sockets(sockets), m_parser(maxHeader, maxBody)
{
    // If the descriptor cannot be watched, the exchange closes it and schedules its own deletion
    // while still in the constructor.
    if (!m_sockets.Add(m_fd, [this] { Readable(); })) {
        m_answered = true;  // cannot be watched: closed unanswered
        Finish();
    }
}

HttpExchange::~HttpExchange()
{
    delete m_writable;
    if (m_fd >= 0) {
        m_sockets.Remove(m_fd);
        ::close(m_fd);
    }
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
    // Reading goes on until the socket would block, since one readiness notice can cover more than
    // one buffer's worth.
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // A return of zero means the peer closed; any error other than would-block or interrupt is
        // treated as the peer leaving as well.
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
        // A parse error goes to OnBadRequest, which may reply itself; otherwise the parser's
        // status is sent here, for example "431 Request Header Fields Too Large".
        if (state == HttpRequestParser::State::Error) {
            m_dispatched = true;
            if (OnBadRequest)
                OnBadRequest(*this, m_parser.ErrorStatus());
            if (!m_answered)
                Reply(m_parser.ErrorStatus(), "text/plain", StatusText(m_parser.ErrorStatus()) + "\n");
        } else if (state == HttpRequestParser::State::Complete) {
            // m_dispatched is set before the callback, so the listener's timeout no longer aborts
            // an exchange whose reply is pending, for example one held by a delay fault.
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
    // OnTruncated fires only for a partial request that nothing has handled yet, and the exchange
    // then closes without replying.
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
    // Each reply has an exact Content-Length and "Connection: close"; the connection ends after
    // this single reply.
    QByteArray bytes = "HTTP/1.0 " + QByteArray::number(status) + " " + StatusText(status) + "\r\n";
    bytes += "Server: Kavro\r\nContent-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    ReplyRaw(bytes + body);
}

void HttpExchange::ReplyRaw(const QByteArray& bytes)
{
    // Only the first reply or abort counts, and every later call is ignored.
    if (m_answered || m_fd < 0)
        return;
    m_answered = true;
    m_out = bytes;
    Flush();
}

void HttpExchange::Flush()
{
    // m_sent carries progress across calls, so when the write notifier fires, a partial send
    // resumes where it stopped.
    while (m_sent < m_out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_fd, m_out.constData() + m_sent, size_t(m_out.size() - m_sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!m_writable) {
                // The write notifier is created once and reused for every later would-block.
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
    m_sockets.Remove(m_fd);
    if (m_writable)
        m_writable->setEnabled(false);
    ::close(m_fd);
    // With m_fd at -1, later calls to Finish, ReplyRaw, Abort, Readable's loop and the destructor
    // leave the descriptor alone.
    m_fd = -1;
    deleteLater();
}

HttpListener::HttpListener(Limits limits, SocketWatch& sockets, QObject* parent)
    : QObject(parent), m_limits(limits), m_sockets(sockets), m_socket(sockets)
{
    m_socket.OnConnection = [this](int fd, const sockaddr_storage& peer) { Accept(fd, peer); };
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

void HttpListener::Accept(int fd, const sockaddr_storage& peer)
{
    // m_open counts live exchanges; it rises here and falls when each exchange is destroyed.
    if (m_open >= m_limits.MaxConnections)
        return Refuse(fd);
    sockaddr_storage local;
    socklen_t localLength = sizeof local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
        local = {};
    ++m_open;
    auto* exchange =
        new HttpExchange(fd, peer, local, m_limits.MaxHeaderBytes, m_limits.MaxBodyBytes, m_sockets, this);
    // The callbacks are copied into each exchange, so later changes to the listener's callbacks do
    // not reach exchanges already open.
    exchange->OnRequest = OnRequest;
    exchange->OnBadRequest = OnBadRequest;
    exchange->OnTruncated = OnTruncated;
    // The timeout aborts only an exchange that is still waiting for its request.
    const auto timeout = m_timeouts.After(m_limits.RequestTimeoutMs, exchange, [exchange] {
        if (!exchange->Dispatched())
            exchange->Abort();
    });
    // When an exchange is destroyed, its slot is freed and its pending timeout cancelled.
    connect(exchange, &QObject::destroyed, this, [this, timeout] {
        --m_open;
        m_timeouts.Cancel(timeout);
    });
}

}  // namespace qvs::sim
