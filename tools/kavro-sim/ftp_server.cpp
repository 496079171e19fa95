/*
 * Accepts each connection handed over by the listening socket, wraps its descriptor in a Qt socket
 * and starts an FtpSession for it. A count of live sessions is kept, and once eight are open, new
 * clients get a 421 reply and are disconnected.
 */
#include "ftp_server.h"

#include "ftp_session.h"

#include <QTcpSocket>

#include <unistd.h>

namespace qvs::sim {

FtpServer::FtpServer(SimServices services, Gateway& gateway, QObject* parent)
    : QObject(parent), m_services(services), m_gateway(gateway), m_listener(services.sockets)
{
    m_listener.OnConnection = [this](int fd, const sockaddr_storage&) { Accept(fd); };
}

void FtpServer::Accept(int fd)
{
    auto* socket = new QTcpSocket(this);
    // If Qt cannot adopt the descriptor, it is closed here and the unused socket object is
    // deleted.
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    if (m_sessions >= kMaxSessions) {
        socket->write("421 Too many connections.\r\n");
        socket->disconnectFromHost();
        // A refused socket deletes itself once the disconnect completes, and it is never counted
        // in m_sessions.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    ++m_sessions;
    auto* session = new FtpSession(m_services, m_gateway, socket, this);
    // The count drops when the session object is destroyed, however the session ends.
    connect(session, &QObject::destroyed, this, [this] { --m_sessions; });
}

}  // namespace qvs::sim
