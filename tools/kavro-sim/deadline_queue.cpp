/*
 * Keeps pending calls in a map ordered by due time, then queueing order, and drives them with one
 * precise single-shot timer. After re-arms it only when the new call is the earliest, and RunDue
 * runs every due call, then re-arms for the next one.
 */
#include "deadline_queue.h"

namespace qvs::sim {

DeadlineQueue::DeadlineQueue(QObject* parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DeadlineQueue::RunDue);
}

DeadlineQueue::Ticket DeadlineQueue::After(int ms, QObject* context, std::function<void()> call)
{
    // The ever-growing counter makes each ticket unique and runs calls due at the same time in
    // queue order; the end hint fits because new tickets usually sort last.
    const Ticket ticket{m_clock.elapsed() + ms, m_queued++};
    const bool earliest = m_calls.empty() || ticket < m_calls.begin()->first;
    m_calls.emplace_hint(m_calls.end(), ticket, Call{context, std::move(call)});
    if (earliest)
        Arm();
    return ticket;
}

void DeadlineQueue::Cancel(const Ticket& ticket)
{
    m_calls.erase(ticket);
}

void DeadlineQueue::RunDue()
{
    const qint64 now = m_clock.elapsed();
    while (!m_calls.empty() && m_calls.begin()->first.first <= now) {
        // The call is removed before it runs so one that queues or cancels calls sees a consistent
        // map; a call whose context is gone is dropped.
        Call call = std::move(m_calls.begin()->second);
        m_calls.erase(m_calls.begin());
        if (call.Context)
            call.Run();
    }
    Arm();
}

void DeadlineQueue::Arm()
{
    if (m_calls.empty()) {
        m_timer.stop();
        return;
    }
    // An overdue head call gives a zero delay instead of a negative one.
    m_timer.start(int(std::max<qint64>(0, m_calls.begin()->first.first - m_clock.elapsed())));
}

}  // namespace qvs::sim
