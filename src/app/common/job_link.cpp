#include "common/job_link.h"

#include "latin1_text.h"

namespace qvs::app {

JobLink::JobLink(QObject& mailbox, JobReports reports) : m_mailbox(mailbox), m_reports(std::move(reports)) {}

void JobLink::Post(std::function<void()> call)
{
    if (Dropped())
        return;
    QMetaObject::invokeMethod(
        &m_mailbox,
        [self = shared_from_this(), call = std::move(call)] {
            if (!self->Dropped())
                call();
        },
        Qt::QueuedConnection);
}

void JobLink::Drop()
{
    m_stop.Stop();
    m_dropped = true;
    m_finished = true;
}

qint64 JobLink::ElapsedMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

void JobLink::OnStatus(const std::string& text)
{
    if (m_reports.Status)
        Post([this, text = Latin1Text(text)] { m_reports.Status(text); });
}

void JobLink::OnProgress(int64_t position, int64_t maximum)
{
    if (!m_reports.Progress)
        return;
    std::lock_guard lock(m_mutex);
    m_latest = {position, maximum, ElapsedMs()};
    if (m_progressPosted)
        return;
    m_progressPosted = true;
    Post([this] {
        JobProgress latest;
        {
            std::lock_guard lock(m_mutex);
            latest = m_latest;
            m_progressPosted = false;
        }
        m_reports.Progress(latest);
    });
}

void JobLink::OnWorkBegin(int64_t maximum)
{
    m_start = std::chrono::steady_clock::now();
    if (m_reports.WorkBegin)
        Post([this, maximum] { m_reports.WorkBegin(maximum); });
}

void JobLink::OnWorkEnd(int64_t maximum)
{
    if (m_reports.WorkEnd)
        Post([this, maximum] { m_reports.WorkEnd(maximum); });
}

}  // namespace qvs::app
