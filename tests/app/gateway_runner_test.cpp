// The gateway runner's hand-back: a job's reports and result reach the window on its own thread,
// progress merged, and nothing at all once the window dropped the job.
#include "common/gateway_runner.h"

#include "scripted_prompts.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace qvs::app {
namespace {

using testing::WaitFor;

// Returns an empty reply to every call. The jobs in these tests never use the exchange.
class NoExchange : public IPacketExchange {
public:
    ExchangeReply Exchange(const std::string&, Endpoint, const TPacket&) override { return {}; }
};

// A job that waits at a gate the test opens, then reports; it counts the checks of its stop token.
struct GatedJob {
    QSemaphore Started;
    QSemaphore Gate;
    std::atomic<bool> SawStop{false};
    std::atomic<bool> Ended{false};
};

class GatewayRunnerTest : public ::testing::Test {
protected:
    GatewayRunner Runner{std::make_unique<NoExchange>()};
};

TEST_F(GatewayRunnerTest, ProgressIsMergedAndArrivesOnTheWindowsThreadBeforeTheResult)
{
    // Twenty thousand progress reports. Merging must leave fewer than 2000 shown, and the last one
    // shown must be the final position.
    constexpr int kBlocks = 20000;
    std::vector<std::pair<qint64, qint64>> shown;
    std::vector<QString> statuses;
    // Stays true only if every progress call ran on the application's thread.
    bool onWindowThread = true;
    int result = 0;
    JobHandle job = Runner.Start<int>(
        [](IPacketExchange&, IProgressObserver& progress, const StopToken&) {
            progress.OnStatus("Sending \xE9t\xE9...");  // gateway texts are 8-bit text
            for (int i = 1; i <= kBlocks; ++i)
                progress.OnProgress(i, kBlocks);
            return 42;
        },
        {.Status = [&](const QString& text) { statuses.push_back(text); },
         .Progress =
             [&](const JobProgress& p) {
                 onWindowThread = onWindowThread && QThread::currentThread() == QCoreApplication::instance()->thread();
                 // The result is still 0 at every progress call, so all progress is delivered
                 // before the result.
                 EXPECT_EQ(result, 0) << "progress after the result";
                 shown.emplace_back(p.Position, p.Maximum);
             }},
        [&](int value) { result = value; });
    ASSERT_TRUE(job.Running());
    ASSERT_TRUE(WaitFor([&] { return result == 42; }));
    EXPECT_FALSE(job.Running());
    EXPECT_FALSE(Runner.Busy());
    EXPECT_TRUE(onWindowThread);
    EXPECT_EQ(statuses, std::vector<QString>{QString::fromUtf8("Sending \u00e9t\u00e9...")});
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), static_cast<size_t>(kBlocks) / 10) << "every block was posted";
    EXPECT_EQ(shown.back(), std::make_pair(qint64{kBlocks}, qint64{kBlocks}));
}

// Stop is raised while the job waits at its gate. The job returns what its token says, and the
// result is still delivered.
TEST_F(GatewayRunnerTest, StopRaisesTheTokenAndTheResultStillComes)
{
    GatedJob gated;
    std::optional<bool> result;
    JobHandle job = Runner.Start<bool>(
        [&](IPacketExchange&, IProgressObserver&, const StopToken& stop) {
            gated.Started.release();
            gated.Gate.acquire();
            return stop.Stopped();
        },
        {}, [&](bool stopped) { result = stopped; });
    // Waits up to 10 s for the job to start, so Stop reaches a running job, not a queued one.
    ASSERT_TRUE(gated.Started.tryAcquire(1, 10000));
    job.Stop();
    gated.Gate.release();
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
}

// A window that goes away (its handle with it) stops its job and is never called again: not by
// reports the job made before, nor by its result.
TEST_F(GatewayRunnerTest, ADroppedJobStopsAndDeliversNothingMore)
{
    // Three ways a handle lets go of its job: destroyed, Drop(), or overwritten by assignment.
    struct Case {
        const char* how;
        std::function<void(std::optional<JobHandle>&)> drop;
    } cases[] = {
        {"handle destroyed", [](std::optional<JobHandle>& job) { job.reset(); }},
        {"Drop()", [](std::optional<JobHandle>& job) { job->Drop(); }},
        {"handle given another job", [this](std::optional<JobHandle>& job) {
             *job = Runner.Start<int>([](IPacketExchange&, IProgressObserver&, const StopToken&) { return 0; }, {}, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GatedJob gated;
        int delivered = 0;
        std::optional<JobHandle> job = Runner.Start<int>(
            [&](IPacketExchange&, IProgressObserver& progress, const StopToken& stop) {
                progress.OnStatus("before");
                progress.OnProgress(1, 2);
                gated.Started.release();
                gated.Gate.acquire();
                gated.SawStop = stop.Stopped();
                progress.OnStatus("after");
                progress.OnProgress(2, 2);
                gated.Ended = true;
                return 1;
            },
            {.Status = [&](const QString&) { ++delivered; }, .Progress = [&](const JobProgress&) { ++delivered; }},
            [&](int) { ++delivered; });
        // The reports made before the drop are still in the queue when it comes.
        ASSERT_TRUE(gated.Started.tryAcquire(1, 10000));
        // Dropped after the "before" reports were made but before the job goes on.
        c.drop(job);
        gated.Gate.release();
        ASSERT_TRUE(WaitFor([&] { return gated.Ended && !Runner.Busy(); }));
        EXPECT_TRUE(gated.SawStop);
        // Neither the earlier reports, the later ones nor the result reached the callbacks.
        EXPECT_EQ(delivered, 0);
    }
}

TEST_F(GatewayRunnerTest, AJobDroppedWhileQueuedNeverStarts)
{
    GatedJob first;
    JobHandle running = Runner.Start<int>(
        [&](IPacketExchange&, IProgressObserver&, const StopToken&) {
            first.Started.release();
            first.Gate.acquire();
            return 0;
        },
        {}, {});
    ASSERT_TRUE(first.Started.tryAcquire(1, 10000));
    std::atomic<bool> secondRan{false};
    std::optional<JobHandle> queued = Runner.Start<int>(
        [&](IPacketExchange&, IProgressObserver&, const StopToken&) {
            secondRan = true;
            return 0;
        },
        {}, {});
    // Released while the first job still holds the runner, so the second is still waiting.
    queued.reset();
    first.Gate.release();
    ASSERT_TRUE(WaitFor([&] { return !Runner.Busy(); }));
    EXPECT_FALSE(secondRan);
}

TEST(GatewayRunnerEnd, ARunnerThatGoesStopsTheJobStillRunning)
{
    GatedJob gated;
    auto runner = std::make_unique<GatewayRunner>(std::make_unique<NoExchange>());
    JobHandle job = runner->Start<int>(
        [&](IPacketExchange&, IProgressObserver&, const StopToken& stop) {
            gated.Started.release();
            while (!stop.Stopped())
                QThread::msleep(1);
            gated.SawStop = true;
            return 0;
        },
        {}, [](int) { ADD_FAILURE() << "a result after the runner went"; });
    ASSERT_TRUE(gated.Started.tryAcquire(1, 10000));
    // Destroying the runner returns only after the looping job has seen its stop. The result
    // callback fails the test if it is called.
    runner.reset();
    EXPECT_TRUE(gated.SawStop);
}

}  // namespace
}  // namespace qvs::app
