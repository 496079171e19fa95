#pragma once

#include "ftp_site_transfer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace qvs::test {

// Records what a site transfer reports; optionally raises a stop flag once `stopAt` bytes
// have moved.
class RecordingSiteObserver : public ISiteTransferObserver {
public:
    void OnStatus(const std::string& text) override { Statuses.push_back(text); }
    void OnWorkBegin(int64_t expected) override { Begins.push_back(expected); }
    void OnWork(int64_t moved, int64_t expected) override
    {
        Moved.push_back(moved);
        Expected = expected;
        if (Stop && moved >= StopAt)
            *Stop = true;
    }
    void OnWorkEnd(int64_t expected) override { Ends.push_back(expected); }

    std::vector<std::string> Statuses;
    std::vector<int64_t> Begins;
    std::vector<int64_t> Moved;
    std::vector<int64_t> Ends;
    int64_t Expected = -1;

    std::atomic<bool>* Stop = nullptr;
    int64_t StopAt = 0;
};

}  // namespace qvs::test
