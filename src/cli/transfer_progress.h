#pragma once

#include "progress_observer.h"
#include "stop_token.h"

#include <QString>
#include <QTextStream>

#include <string>

namespace qvs::cli {

// Shows a running transfer: on a terminal one line redrawn with a bar, the position and the
// step; otherwise each step's status text on a line of its own.
class TransferProgress : public IProgressObserver {
public:
    TransferProgress(QTextStream& out, bool terminal) : m_out(out), m_terminal(terminal) {}
    ~TransferProgress() override;

    void OnStatus(const std::string& text) override;
    void OnProgress(int64_t position, int64_t maximum) override;
    // Ends the redrawn line, if any.
    void Finish();

private:
    void Draw();

    QTextStream& m_out;
    bool m_terminal;
    bool m_drawn = false;
    std::string m_status;
    int64_t m_position = 0;
    int64_t m_maximum = 0;
};

// A stop token raised by Ctrl+C while a sequence runs (the current exchange still completes).
// One at a time; it may take a token the sequence already holds.
class InterruptStop {
public:
    explicit InterruptStop(StopToken token = {});
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;
    const StopToken& Token() const { return m_token; }

private:
    StopToken m_token;
};

// Waits `ms` milliseconds, or less when the stop token is raised first.
void WaitUnlessStopped(int ms, const StopToken& stop);

}  // namespace qvs::cli
