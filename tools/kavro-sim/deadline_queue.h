#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

namespace qvs::sim {

// Calls due later, all on one timer. A Qt timer per request would cost a sorted insert and a
// linear removal in the thread's list of timers, and a single-shot timer stays in that list
// until it fires even when its receiver is gone: with a time-out on every connection the list
// grows with the request rate and every request pays for it.
class DeadlineQueue : public QObject {
public:
    explicit DeadlineQueue(QObject* parent = nullptr);

    // Calls `call` in `ms` milliseconds unless `context` is destroyed before; calls due at the
    // same time run in the order they were queued.
    void After(int ms, QObject* context, std::function<void()> call);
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
    std::multimap<qint64, Call> m_calls;  // by the due time on m_clock
};

}  // namespace qvs::sim
