// What bounds the FTP client against a peer or a name service that misbehaves: the connect
// time-out and the stop flag over a name lookup that never answers, and the limits on what a
// hostile server may send.
#include "ftp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace qvs {
namespace {

using Clock = std::chrono::steady_clock;

// A name service that answers nothing until released (or, as a bound for the test, 5 s).
class SilentNameService {
public:
    ~SilentNameService()
    {
        // The client leaves its lookups behind; they must end before the state they use goes.
        std::unique_lock lock(m_state->Mutex);
        m_state->Released = true;
        m_state->Changed.notify_all();
        m_state->Changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_state->Running == 0; });
    }
    FtpResolver Resolver()
    {
        return [state = m_state](const std::string&) {
            std::unique_lock lock(state->Mutex);
            ++state->Running;
            state->Changed.wait_for(lock, std::chrono::seconds(5), [&] { return state->Released; });
            --state->Running;
            state->Changed.notify_all();
            return FtpLookup{std::nullopt, "released"};
        };
    }

private:
    struct State {
        std::mutex Mutex;
        std::condition_variable Changed;
        bool Released = false;
        int Running = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST(FtpClientBounds, ANameLookupThatNeverAnswersEndsAtTheConnectTimeOutOrAtTheStopFlag)
{
    SilentNameService names;
    {
        FtpClient client(300, 300);
        client.SetResolver(names.Resolver());
        const auto start = Clock::now();
        EXPECT_FALSE(client.Connect("gateway.never-answers.test", 21));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(client.Failure(), FtpFailure::NoConnection);
        EXPECT_EQ(client.Error(), "cannot connect to gateway.never-answers.test:21: no answer within 300 ms");
    }
    {
        StopToken stop;
        FtpClient client(10000, 10000, stop);
        client.SetResolver(names.Resolver());
        std::thread cancel([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop.Stop();
        });
        const auto start = Clock::now();
        EXPECT_FALSE(client.Connect("gateway.never-answers.test", 21));
        cancel.join();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(client.Failure(), FtpFailure::Stopped);
    }
}

TEST(FtpClientBounds, ANumericAddressNeedsNoLookup)
{
    SilentNameService names;
    FtpClient client(300, 300);
    client.SetResolver(names.Resolver());
    const auto start = Clock::now();
    EXPECT_FALSE(client.Connect("127.0.0.1", 0));  // nothing listens on port 0
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(client.Failure(), FtpFailure::NoConnection);
}

}  // namespace
}  // namespace qvs
