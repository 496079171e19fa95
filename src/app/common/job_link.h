#pragma once

#include "progress_observer.h"
#include "stop_token.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace qvs::app {

// A job's progress as its window gets it: the latest report, with the time the work had taken
// when it was made.
struct JobProgress {
    qint64 Position = 0;
    qint64 Maximum = 0;
    qint64 ElapsedMs = 0;  // since the job began, or since OnWorkBegin for work counted in bytes
};

// What a window wants to hear of its job while it runs, on the user-interface thread; a part
// left empty is not even posted.
struct JobReports {
    std::function<void(const QString& status)> Status = {};
    std::function<void(const JobProgress& progress)> Progress = {};
    std::function<void(qint64 maximum)> WorkBegin = {};
    std::function<void(qint64 maximum)> WorkEnd = {};
};

// The one road from a job on the gateway runner's thread back to its window. The job reports
// through it as its IProgressObserver; every report is posted, queued, to a mailbox object that
// outlives all jobs (the runner), and delivered there on the user-interface thread unless the
// job was dropped meanwhile. So a window that goes away while its job runs is never called
// again, and the job thread never touches a window. Progress is merged: only the latest report
// waits for delivery, so a fast job's thousands of blocks never flood the user-interface thread;
// it still arrives before the reports and the result posted after it. Gateway texts in a status
// line are 8-bit text.
class JobLink final : public IProgressObserver, public std::enable_shared_from_this<JobLink> {
public:
    JobLink(QObject& mailbox, JobReports reports);

    // The job's side, on the runner's thread.
    void OnStatus(const std::string& text) override;
    void OnProgress(int64_t position, int64_t maximum) override;
    void OnWorkBegin(int64_t maximum) override;
    void OnWorkEnd(int64_t maximum) override;
    const StopToken& Stop() const { return m_stop; }

    // Runs `call` on the mailbox's thread unless the job was dropped by then. Any thread.
    void Post(std::function<void()> call);

    // The owner's side, on the user-interface thread.
    // Raises the stop token and delivers nothing more.
    void Drop();
    bool Dropped() const { return m_dropped.load(); }
    // The result was handed over (or dropped): the job is over for its window.
    void SetFinished() { m_finished = true; }
    bool Finished() const { return m_finished; }

private:
    qint64 ElapsedMs() const;

    QObject& m_mailbox;
    const JobReports m_reports;
    const StopToken m_stop;
    std::atomic<bool> m_dropped{false};
    bool m_finished = false;  // user-interface thread only
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();  // job thread

    std::mutex m_mutex;  // guards the two below
    JobProgress m_latest;
    bool m_progressPosted = false;
};

}  // namespace qvs::app
