#pragma once

#include "packet_exchange.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace qvs::app {

// The one owner of the application's exchange with gateways (its local and remote HTTP clients).
// Every exchange runs on the runner's own thread, one job at a time, so the windows stay painted and
// responsive while a gateway takes its time. Each job's result comes back on the thread that owns
// the runner, through a queued call.
class GatewayRunner : public QObject {
    Q_OBJECT
public:
    explicit GatewayRunner(std::unique_ptr<IPacketExchange> exchange, QObject* parent = nullptr);
    ~GatewayRunner() override;

    bool Busy() const { return m_pending > 0; }

    template <class Result>
    void Run(std::function<Result(IPacketExchange&)> job, std::function<void(Result)> done)
    {
        auto result = std::make_shared<Result>();
        Post([job = std::move(job), result](IPacketExchange& exchange) { *result = job(exchange); },
             [done = std::move(done), result] { done(std::move(*result)); }, true);
    }
    // A change of the exchange's settings: queued behind any exchange, but nothing the user waits for.
    void Configure(std::function<void(IPacketExchange&)> job) { Post(std::move(job), {}, false); }

signals:
    void BusyChanged(bool busy);

private:
    void Post(std::function<void(IPacketExchange&)> job, std::function<void()> done, bool busy);

    std::unique_ptr<IPacketExchange> m_exchange;
    QThread m_thread;
    QObject* m_worker;
    int m_pending = 0;
};

}  // namespace qvs::app
