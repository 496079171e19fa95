#pragma once

#include "deadline_queue.h"
#include "http_request.h"
#include "listen_socket.h"
#include "socket_watch.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <sys/socket.h>

namespace qvs::sim {

// One request on one connection, answered once (now or later) and then closed: the
// gateways speak HTTP/1.0 and close after every reply.
//
// The connection is a plain non-blocking socket on the plant's SocketWatch. A plant serves
// tens of thousands of these short exchanges in a run; a QTcpSocket each (its buffers, state
// machine and signals) cost the emulator more than the gateway's own work.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    // Takes the connected socket and closes it when done.
    HttpExchange(int fd, const sockaddr_storage& peer, const sockaddr_storage& local, int maxHeader, int maxBody,
                 SocketWatch& sockets, QObject* parent);
    ~HttpExchange() override;

    const HttpRequest& Request() const { return m_parser.Request(); }
    QString Peer() const;
    QString Local() const;

    void Reply(int status, const QByteArray& contentType, const QByteArray& body);
    void ReplyRaw(const QByteArray& bytes);  // status line and headers included by the caller
    void Abort();                            // close without a word
    bool Answered() const { return m_answered; }
    bool Dispatched() const { return m_dispatched; }

    static QByteArray StatusText(int status);

    std::function<void(HttpExchange&)> OnRequest;
    std::function<void(HttpExchange&, int status)> OnBadRequest;   // parser refused it
    std::function<void(HttpExchange&)> OnTruncated;                // peer left mid-request

private:
    void Readable();
    void Flush();     // writes what it can; closes once all is out
    void PeerLeft();  // end of stream or a broken connection
    void Finish();    // closes the socket and deletes the exchange from the event loop

    int m_fd;
    sockaddr_storage m_peer;
    sockaddr_storage m_local;
    SocketWatch& m_sockets;  // tells when the socket can be read
    QSocketNotifier* m_writable = nullptr;  // made when a reply does not fit the socket at once
    HttpRequestParser m_parser;
    QByteArray m_out;
    qsizetype m_sent = 0;
    bool m_answered = false;
    bool m_dispatched = false;
};

// A listening socket that turns connections into exchanges, with a limit on how many
// are open at once (the ones above it get "503" at once) and on how long one may take.
class HttpListener : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int MaxConnections = 32;
        int MaxHeaderBytes = 8192;
        int MaxBodyBytes = 65536;
        int RequestTimeoutMs = 10000;
    };

    HttpListener(Limits limits, SocketWatch& sockets, QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port) { return m_socket.Listen(address, port); }
    void Close() { m_socket.Close(); }
    bool IsListening() const { return m_socket.IsListening(); }
    quint16 Port() const { return m_socket.Port(); }
    QString ErrorString() const { return m_socket.ErrorString(); }

    // Called for each complete request, and for refused or truncated ones.
    std::function<void(HttpExchange&)> OnRequest;
    std::function<void(HttpExchange&, int status)> OnBadRequest;
    std::function<void(HttpExchange&)> OnTruncated;

private:
    void Accept(int fd, const sockaddr_storage& peer);
    static void Refuse(int fd);

    Limits m_limits;
    SocketWatch& m_sockets;
    DeadlineQueue m_timeouts;  // one timer for every connection's time-out
    int m_open = 0;
    ListenSocket m_socket;
};

}  // namespace qvs::sim
