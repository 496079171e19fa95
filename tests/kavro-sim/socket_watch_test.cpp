#include "socket_watch.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace qvs::sim {
namespace {

// A connected pair of local sockets: [0] is watched, [1] writes to it.
struct Pair {
    int fd[2] = {-1, -1};
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd), 0); }
    ~Pair()
    {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    void Write() const { EXPECT_EQ(::write(fd[1], "x", 1), 1); }
    void Drain() const
    {
        char byte;
        while (::read(fd[0], &byte, 1) > 0) {
        }
    }
};

// Each call comes for its own socket, again on each pass of the loop while the socket has
// something unread (as with a socket notifier), and never once the socket is removed, even
// by a call of the same pass.
TEST(SocketWatch, CallsComeForReadableSocketsUntilRemoved)
{
    SocketWatch watch;
    Pair drained, kept, first, second;
    int drainedCalls = 0, keptCalls = 0, firstCalls = 0, secondCalls = 0;
    ASSERT_TRUE(watch.Add(drained.fd[0], [&] {
        ++drainedCalls;
        drained.Drain();
    }));
    // Never read: called on every pass until it removes itself from within its third call.
    ASSERT_TRUE(watch.Add(kept.fd[0], [&] {
        if (++keptCalls == 3)
            watch.Remove(kept.fd[0]);
    }));
    // Readable in the same pass: the one called first removes both.
    const auto removeBoth = [&] {
        watch.Remove(first.fd[0]);
        watch.Remove(second.fd[0]);
    };
    ASSERT_TRUE(watch.Add(first.fd[0], [&] {
        ++firstCalls;
        removeBoth();
    }));
    ASSERT_TRUE(watch.Add(second.fd[0], [&] {
        ++secondCalls;
        removeBoth();
    }));
    EXPECT_FALSE(watch.Add(-1, [] {}));

    QTest::qWait(200);
    EXPECT_EQ(drainedCalls + keptCalls + firstCalls + secondCalls, 0) << "called with nothing to read";

    drained.Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drainedCalls > 0; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(drainedCalls, 1);

    kept.Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return keptCalls >= 3; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(keptCalls, 3) << "called after its removal, or not again while readable";

    first.Write();
    second.Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstCalls + secondCalls > 0; }, 2000));
    QTest::qWait(100);
    EXPECT_EQ(firstCalls + secondCalls, 1) << "a socket removed earlier in the pass was called";

    drained.Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drainedCalls > 1; }, 2000));
    EXPECT_EQ(drainedCalls, 2) << "the other sockets' removal stopped the watch";
}

}  // namespace
}  // namespace qvs::sim
