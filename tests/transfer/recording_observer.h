#pragma once

#include "progress_observer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qvs::test {

// Keeps every status text and progress report; may act at each status (raise a stop token).
class RecordingObserver : public IProgressObserver {
public:
    void OnStatus(const std::string& text) override
    {
        Statuses.push_back(text);
        if (OnEachStatus)
            OnEachStatus(text);
    }
    void OnProgress(int64_t position, int64_t maximum) override
    {
        Progress.emplace_back(static_cast<int>(position), static_cast<int>(maximum));
    }

    std::vector<std::string> Statuses;
    std::vector<std::pair<int, int>> Progress;
    std::function<void(const std::string&)> OnEachStatus;
};

}  // namespace qvs::test
