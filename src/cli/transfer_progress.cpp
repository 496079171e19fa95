/*
 * Reports a running transfer and lets Ctrl+C stop a sequence. TransferProgress redraws one line
 * with a bar on a terminal, and writes each status on its own line elsewhere. InterruptStop sends
 * SIGINT to its token through one global pointer. WaitUnlessStopped sleeps in short slices so that
 * a raised token ends the wait early.
 */
#include "transfer_progress.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace qvs::cli {
namespace {

// The token of the InterruptStop in force; raising it is one lock-free store.
const StopToken* g_interrupt = nullptr;

// Runs as a signal handler, so it only raises the token; when no InterruptStop is alive it does
// nothing.
void OnInterrupt(int)
{
    if (g_interrupt)
        g_interrupt->Stop();
}

}  // namespace

TransferProgress::~TransferProgress()
{
    // Ends a bar left open, so later output starts on a fresh line.
    Finish();
}

void TransferProgress::OnStatus(const std::string& text)
{
    m_status = text;
    if (m_terminal)
        Draw();
    else  // flushed, so that a log or a pipe shows each step as it begins
        m_out << QString::fromStdString(text) << Qt::endl;
}

void TransferProgress::OnProgress(int64_t position, int64_t maximum)
{
    m_position = position;
    m_maximum = maximum;
    if (m_terminal)
        Draw();
}

void TransferProgress::Draw()
{
    constexpr int kWidth = 30;
    // Example: position 5 of 20 gives 5*30/20 = 7 '#' and 23 '.'. A maximum of 0 or less leaves
    // the bar empty instead of dividing by zero.
    const int filled = m_maximum > 0 ? static_cast<int>(m_position * kWidth / m_maximum) : 0;
    const QString bar = QString(filled, '#') + QString(kWidth - filled, '.');
    // The status is padded or cut to exactly 45 characters, so after the '\r' a shorter text fully
    // covers a longer one drawn before it.
    m_out << "\r[" << bar << "] " << QString("%1/%2 ").arg(m_position, 3).arg(m_maximum, -3)
          << QString::fromStdString(m_status).leftJustified(45, ' ', true);
    m_out.flush();
    m_drawn = true;
}

void TransferProgress::Finish()
{
    // m_drawn makes Finish safe to call twice, for example from the caller and then from the
    // destructor.
    if (m_drawn) {
        m_out << "\n";
        m_out.flush();
        m_drawn = false;
    }
}

InterruptStop::InterruptStop(StopToken token) : m_token(std::move(token))
{
    // The pointer is set before the handler is installed, so the first Ctrl+C already finds the
    // token.
    g_interrupt = &m_token;
    std::signal(SIGINT, OnInterrupt);
}

InterruptStop::~InterruptStop()
{
    // Ctrl+C gets its default action back: from here it ends the process again.
    std::signal(SIGINT, SIG_DFL);
    g_interrupt = nullptr;
}

void WaitUnlessStopped(int ms, const StopToken& stop)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!stop.Stopped()) {
        const auto now = Clock::now();
        if (now >= end)
            return;
        // The sleep lasts at most 20 ms, so a stop is seen within about that time. Example: ms =
        // 50 sleeps 20, 20 and then 10. A value of 0 or less returns at once.
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
    }
}

}  // namespace qvs::cli
