#pragma once

#include <cstdint>
#include <string>

namespace qvs {

// How a long sequence (send, get, tag-list download, FTP transfer, properties reads and writes)
// tells its caller where it is. Called on the thread that runs the sequence, which the caller
// must expect to be another than its own.
class IProgressObserver {
public:
    virtual ~IProgressObserver() = default;
    // The status line of the step about to run.
    virtual void OnStatus(const std::string& text) = 0;
    // Done so far of the whole: accepted steps, tags read, or bytes moved.
    virtual void OnProgress(int64_t position, int64_t maximum) = 0;
    // A piece of work counted in bytes (a file moved by FTP) begins and ends; the progress
    // between them counts its bytes. Sequences of steps never call these.
    virtual void OnWorkBegin(int64_t /*maximum*/) {}
    virtual void OnWorkEnd(int64_t /*maximum*/) {}
};

// For callers that want no reports.
class SilentProgress : public IProgressObserver {
public:
    void OnStatus(const std::string&) override {}
    void OnProgress(int64_t, int64_t) override {}
};

}  // namespace qvs
