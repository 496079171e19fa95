#pragma once

#include "common/job_link.h"
#include "packet_exchange.h"
#include "progress_observer.h"
#include "stop_token.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

namespace qvs::app {

// The handle of a job started on the gateway runner; it owns the job's stop token. Stop() asks
// the job to end at its next check and still lets its result come (Cancel, Stop). Dropping the
// handle — destroying it, calling Drop(), or giving it another job — also stops the job and takes
// back everything it has not delivered yet: a window that keeps its job's handle as a member is
// never called by that job once it is gone, and never waits for it either.
class JobHandle {
public:
    JobHandle() = default;
    ~JobHandle() { Drop(); }
    JobHandle(JobHandle&& other) noexcept = default;
    JobHandle& operator=(JobHandle&& other) noexcept;
    JobHandle(const JobHandle&) = delete;
    JobHandle& operator=(const JobHandle&) = delete;

    void Stop() const;
    void Drop();
    // Started, and neither finished (its result delivered) nor dropped.
    bool Running() const { return m_link && !m_link->Finished(); }

private:
    friend class GatewayRunner;
    explicit JobHandle(std::shared_ptr<JobLink> link) : m_link(std::move(link)) {}

    std::shared_ptr<JobLink> m_link;
};

// The one owner of the application's exchange with gateways (its local and remote HTTP
// clients). Every exchange runs on the runner's own thread, one job at a time, so the windows
// stay painted and responsive while a gateway takes its time; nothing on the user-interface
// thread ever waits for a job.
//
// A window runs a sequence with Start and keeps the handle:
//
//     m_job = m_runner.Start<TransferResult>(
//         [=](IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
//             return TConfigTransfer(exchange, ip, remote, progress, stop).Send(config);
//         },
//         {.Status = [this](const QString& text) { OnStatus(text); }},
//         [this](TransferResult result) { OnFinished(result); });
//
// The job runs on the runner's thread with the exchange, the job's progress observer and its
// stop token; the reports and then the result reach the window queued, on the thread that owns
// the runner (see JobLink), for as long as the handle holds the job.
class GatewayRunner : public QObject {
    Q_OBJECT
public:
    template <class Result>
    using Job = std::function<Result(IPacketExchange&, IProgressObserver&, const StopToken&)>;

    explicit GatewayRunner(std::unique_ptr<IPacketExchange> exchange, QObject* parent = nullptr);
    // Stops every job still running and waits for the one under way to reach its next check.
    ~GatewayRunner() override;

    // A job started and not yet delivered (or dropped), or queued behind one.
    bool Busy() const { return m_pending > 0; }

    template <class Result>
    [[nodiscard]] JobHandle Start(Job<Result> job, JobReports reports, std::function<void(Result)> done)
    {
        auto link = std::make_shared<JobLink>(*this, std::move(reports));
        auto result = std::make_shared<Result>();
        Post(
            link,
            [job = std::move(job), link, result](IPacketExchange& exchange) {
                *result = job(exchange, *link, link->Stop());
            },
            [done = std::move(done), result] {
                if (done)
                    done(std::move(*result));
            });
        return JobHandle(std::move(link));
    }

    // A short job whose result its caller always takes (the owner of the runner, which lives as
    // long as it): no reports, no handle.
    template <class Result>
    void Run(std::function<Result(IPacketExchange&)> job, std::function<void(Result)> done)
    {
        auto link = std::make_shared<JobLink>(*this, JobReports{});
        auto result = std::make_shared<Result>();
        Post(link, [job = std::move(job), result](IPacketExchange& exchange) { *result = job(exchange); },
             [done = std::move(done), result] { done(std::move(*result)); });
    }

    // A change of the exchange's settings: queued behind any exchange, but nothing the user waits for.
    void Configure(std::function<void(IPacketExchange&)> job);

signals:
    void BusyChanged(bool busy);

private:
    void Post(std::shared_ptr<JobLink> link, std::function<void(IPacketExchange&)> job, std::function<void()> done);
    void Finish(const std::shared_ptr<JobLink>& link, const std::function<void()>& done);

    std::unique_ptr<IPacketExchange> m_exchange;
    QThread m_thread;
    QObject* m_worker;
    int m_pending = 0;
    // The jobs not yet finished, to stop them all when the runner goes.
    std::vector<std::weak_ptr<JobLink>> m_jobs;
};

}  // namespace qvs::app
