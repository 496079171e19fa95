#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <unordered_map>

namespace qvs::sim {

// Sockets watched for reading through one epoll instance, which the event loop watches as a
// single descriptor. Qt's event dispatcher polls every socket notifier on each pass of its
// loop, however idle: with a listening socket for each service of each gateway, a plant of
// 128 gateways had 256 sockets polled for every step of every request, and that poll was most
// of the emulator's work while requests came one at a time.
class SocketWatch : public QObject {
public:
    explicit SocketWatch(QObject* parent = nullptr);
    ~SocketWatch() override;

    // Calls `readable` from the event loop while fd has bytes, a connection waiting or an end
    // to read (again on each pass of the loop while it has), until Remove(fd). False when the
    // system refuses the socket.
    bool Add(int fd, std::function<void()> readable);
    // Before fd is closed; safe from within any call of the watch, the socket's own included.
    void Remove(int fd);

private:
    void Dispatch();

    int m_epoll;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<int, std::shared_ptr<std::function<void()>>> m_calls;
};

}  // namespace qvs::sim
