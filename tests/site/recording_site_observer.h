#pragma once

#include "progress_observer.h"
#include "stop_token.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvs::test {

// Records what a site transfer reports; optionally raises a stop token once `StopAt` bytes
// have moved.
class RecordingSiteObserver : public IProgressObserver {
public:
    void OnStatus(const std::string& text) override { Statuses.push_back(text); }
    void OnWorkBegin(int64_t expected) override { Begins.push_back(expected); }
    void OnProgress(int64_t moved, int64_t expected) override
    {
        Moved.push_back(moved);
        Expected = expected;
        if (Stop && moved >= StopAt)
            Stop->Stop();
    }
    void OnWorkEnd(int64_t expected) override { Ends.push_back(expected); }

    std::vector<std::string> Statuses;
    std::vector<int64_t> Begins;
    std::vector<int64_t> Moved;
    std::vector<int64_t> Ends;
    int64_t Expected = -1;

    const StopToken* Stop = nullptr;
    int64_t StopAt = 0;
};

}  // namespace qvs::test
