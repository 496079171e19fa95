#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>
#include <sys/socket.h>

namespace qvs::sim {

class SocketWatch;

// A listening TCP socket on a SocketWatch that hands over each connection as a connected,
// non-blocking descriptor. QHostAddress::Any listens on IPv4 and IPv6, an IPv6 address on
// IPv6 alone, as with QTcpServer.
class ListenSocket {
public:
    explicit ListenSocket(SocketWatch& sockets) : m_sockets(sockets) {}
    ~ListenSocket() { Close(); }
    ListenSocket(const ListenSocket&) = delete;
    ListenSocket& operator=(const ListenSocket&) = delete;

    bool Listen(const QHostAddress& address, quint16 port);
    void Close();
    bool IsListening() const { return m_fd >= 0; }
    quint16 Port() const { return m_port; }
    QString ErrorString() const { return m_error; }  // the system's reason when Listen failed

    // Each connection; the descriptor is the callee's to close.
    std::function<void(int fd, const sockaddr_storage& peer)> OnConnection;

private:
    void Accept();

    SocketWatch& m_sockets;
    int m_fd = -1;
    quint16 m_port = 0;
    QString m_error;
};

}  // namespace qvs::sim
