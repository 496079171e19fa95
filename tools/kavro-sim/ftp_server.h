#pragma once

#include "listen_socket.h"
#include "sim_services.h"

#include <QHostAddress>
#include <QObject>

namespace qvs::sim {

// A gateway's FTP server: log-on as "admin" with the administrator password, one file
// "userpage.kwp" (the web-site package) in the log-on directory.
class FtpServer : public QObject {
public:
    FtpServer(SimServices services, Gateway& gateway, QObject* parent = nullptr);

    bool Listen(const QHostAddress& address, quint16 port) { return m_listener.Listen(address, port); }
    void Close() { m_listener.Close(); }
    bool IsListening() const { return m_listener.IsListening(); }
    quint16 Port() const { return m_listener.Port(); }
    QString ErrorString() const { return m_listener.ErrorString(); }

    static constexpr int kMaxSessions = 8;

private:
    void Accept(int fd);

    SimServices m_services;
    Gateway& m_gateway;
    int m_sessions = 0;
    ListenSocket m_listener;
};

}  // namespace qvs::sim
