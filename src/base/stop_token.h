#pragma once

#include <atomic>
#include <memory>

namespace qvs {

// The request that a running sequence end at its next check (between two steps, or at any wait
// of the FTP client). Copies share one flag: the owner keeps one to raise it, the sequence reads
// another, on whatever thread each runs. A token made by default is never raised unless someone
// holding a copy raises it.
class StopToken {
public:
    StopToken() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}

    // Lock-free, so a signal handler may raise a token it holds (Ctrl+C in qvsctl).
    void Stop() const { m_flag->store(true); }
    bool Stopped() const { return m_flag->load(); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::shared_ptr<std::atomic<bool>> m_flag;
};

}  // namespace qvs
