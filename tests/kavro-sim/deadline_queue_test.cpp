/*
 * Drives one DeadlineQueue through a mixed batch of calls and checks which ones run and in what
 * order. The zero-delay calls come first, including one queued from inside a running call, then
 * the 30 ms calls in the order they were queued, then the 800 ms call. QTest::qWaitFor keeps the
 * event loop turning until Pending reaches zero.
 */
#include "deadline_queue.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvs::sim {
namespace {

TEST(DeadlineQueue, CallsRunInDueOrderOnlyWhileTheirContextLivesAndUnlessCancelled)
{
    DeadlineQueue queue;
    QObject context;
    auto gone = std::make_unique<QObject>();
    std::vector<std::string> ran;
    QElapsedTimer clock;
    clock.start();
    qint64 firstAt = -1;
    queue.After(800, &context, [&] { ran.push_back("late"); });
    // Queued after a later one, an earlier call still runs at its own time.
    queue.After(30, &context, [&] { ran.push_back("soon 1"); });
    queue.After(30, gone.get(), [&] { ran.push_back("gone"); });
    const auto cancelled = queue.After(30, &context, [&] { ran.push_back("cancelled"); });
    queue.After(30, &context, [&] { ran.push_back("soon 2"); });
    const std::size_t queued = queue.Pending();
    queue.Cancel(cancelled);
    EXPECT_EQ(queue.Pending(), queued - 1) << "a cancelled call stays queued";
    const auto first = queue.After(0, &context, [&] {
        firstAt = clock.elapsed();
        ran.push_back("now");
        queue.After(0, &context, [&] { ran.push_back("queued while running"); });
    });
    // The context is destroyed before the 30 ms deadline, so the "gone" call must never reach ran.
    gone.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return queue.Pending() == 0; }, 5000)) << "calls still pending";
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "queued while running", "soon 1", "soon 2", "late"}));
    EXPECT_GE(firstAt, 0);
    // 400 ms is half the delay of the call queued first.
    EXPECT_LT(firstAt, 400) << "the first call waited for the later one";
    EXPECT_EQ(queue.Pending(), 0u);
    queue.Cancel(first);  // ran already: nothing to drop
    queue.Cancel(cancelled);
    EXPECT_EQ(queue.Pending(), 0u);
}

}  // namespace
}  // namespace qvs::sim
