#include "common/gateway_runner.h"

#include <algorithm>

namespace qvs::app {

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept
{
    if (this != &other) {
        Drop();
        m_link = std::move(other.m_link);
    }
    return *this;
}

void JobHandle::Stop() const
{
    if (m_link)
        m_link->Stop().Stop();
}

void JobHandle::Drop()
{
    if (m_link)
        m_link->Drop();
    m_link.reset();
}

GatewayRunner::GatewayRunner(std::unique_ptr<IPacketExchange> exchange, QObject* parent)
    : QObject(parent), m_exchange(std::move(exchange)), m_worker(new QObject)
{
    m_thread.setObjectName("gateway-worker");
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

GatewayRunner::~GatewayRunner()
{
    for (const std::weak_ptr<JobLink>& job : m_jobs)
        if (const auto link = job.lock())
            link->Stop().Stop();
    m_thread.quit();
    m_thread.wait();
}

void GatewayRunner::Configure(std::function<void(IPacketExchange&)> job)
{
    IPacketExchange* exchange = m_exchange.get();
    QMetaObject::invokeMethod(m_worker, [exchange, job = std::move(job)] { job(*exchange); }, Qt::QueuedConnection);
}

void GatewayRunner::Post(std::shared_ptr<JobLink> link, std::function<void(IPacketExchange&)> job,
                         std::function<void()> done)
{
    if (m_pending++ == 0)
        emit BusyChanged(true);
    std::erase_if(m_jobs, [](const std::weak_ptr<JobLink>& job) { return job.expired(); });
    m_jobs.push_back(link);
    // The runner outlives its thread's work (its destructor waits for the thread), so the job
    // may post its end to it without asking whether it is still there.
    IPacketExchange* exchange = m_exchange.get();
    QMetaObject::invokeMethod(
        m_worker,
        [this, exchange, link = std::move(link), job = std::move(job), done = std::move(done)]() mutable {
            // A job dropped while it waited in the queue does not start at all.
            if (!link->Dropped())
                job(*exchange);
            QMetaObject::invokeMethod(
                this, [this, link = std::move(link), done = std::move(done)] { Finish(link, done); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void GatewayRunner::Finish(const std::shared_ptr<JobLink>& link, const std::function<void()>& done)
{
    if (--m_pending == 0)
        emit BusyChanged(false);
    if (link->Dropped())
        return;
    link->SetFinished();
    done();
}

}  // namespace qvs::app
