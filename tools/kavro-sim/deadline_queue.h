#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

namespace qvs::sim {

// Calls due later, all on one timer. A Qt timer per request would cost a sorted insert and a
// linear removal in the thread's list of timers, and a single-shot timer stays in that list
// until it fires even when its receiver is gone: with a time-out on every connection the list
// grows with the request rate and every request pays for it.
class DeadlineQueue : public QObject {
public:
    explicit DeadlineQueue(QObject* parent = nullptr);

    // A queued call, for Cancel.
    using Ticket = std::pair<qint64, quint64>;  // due time, then the order of queueing

    // Calls `call` in `ms` milliseconds unless `context` is destroyed before; calls due at the
    // same time run in the order they were queued.
    Ticket After(int ms, QObject* context, std::function<void()> call);
    // Drops a call that has not run; nothing when it ran already. A time-out whose work ended
    // early is dropped at once, so the queue holds the work under way and not every request
    // of the last time-out's span.
    void Cancel(const Ticket& ticket);
    std::size_t Pending() const { return m_calls.size(); }

private:
    struct Call {
        QPointer<QObject> Context;
        std::function<void()> Run;
    };
    void RunDue();
    void Arm();

    QElapsedTimer m_clock;
    QTimer m_timer;
    std::map<Ticket, Call> m_calls;  // by the due time on m_clock
    quint64 m_queued = 0;
};

}  // namespace qvs::sim
