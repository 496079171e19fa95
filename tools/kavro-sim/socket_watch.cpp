#include "socket_watch.h"

#include <sys/epoll.h>
#include <unistd.h>

namespace qvs::sim {

namespace {

constexpr int kEventsPerPass = 64;

}  // namespace

SocketWatch::SocketWatch(QObject* parent) : QObject(parent), m_epoll(::epoll_create1(EPOLL_CLOEXEC))
{
    if (m_epoll < 0)
        return;  // every Add fails, and the listener that needed it says so
    m_notifier = std::make_unique<QSocketNotifier>(m_epoll, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &SocketWatch::Dispatch);
}

SocketWatch::~SocketWatch()
{
    m_notifier.reset();
    if (m_epoll >= 0)
        ::close(m_epoll);
}

bool SocketWatch::Add(int fd, std::function<void()> readable)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (m_epoll < 0 || ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        return false;
    m_calls[fd] = std::make_shared<std::function<void()>>(std::move(readable));
    return true;
}

void SocketWatch::Remove(int fd)
{
    if (m_calls.erase(fd))
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

void SocketWatch::Dispatch()
{
    epoll_event events[kEventsPerPass];
    const int count = ::epoll_wait(m_epoll, events, kEventsPerPass, 0);
    for (int i = 0; i < count; ++i) {
        const auto found = m_calls.find(events[i].data.fd);
        // Removed by an earlier call of this pass. Should its number have gone to a new socket
        // meanwhile, that one is called once for nothing: every reader here reads without
        // blocking.
        if (found == m_calls.end())
            continue;
        const auto call = found->second;  // alive through the call, should it remove itself
        (*call)();
    }
}

}  // namespace qvs::sim
