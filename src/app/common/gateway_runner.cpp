#include "common/gateway_runner.h"

#include <QPointer>

namespace qvs::app {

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
    m_thread.quit();
    m_thread.wait();
}

void GatewayRunner::Post(std::function<void(IPacketExchange&)> job, std::function<void()> done, bool busy)
{
    if (busy && m_pending++ == 0)
        emit BusyChanged(true);
    QPointer<GatewayRunner> self(this);
    IPacketExchange* exchange = m_exchange.get();
    QMetaObject::invokeMethod(
        m_worker,
        [self, exchange, busy, job = std::move(job), done = std::move(done)]() mutable {
            job(*exchange);
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, busy, done = std::move(done)] {
                    if (!self)
                        return;
                    if (busy && --self->m_pending == 0)
                        emit self->BusyChanged(false);
                    if (done)
                        done();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace qvs::app
