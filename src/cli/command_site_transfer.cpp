/*
 * Implements the `site put` and `site get` sub-commands. Each one parses its options into a
 * Target, and CheckAndTransfer then runs the gateway password check on a thread of its own while
 * an FtpSiteTransfer connects, holding the FTP log-on until the check's verdict is known.
 * HeldStatuses keeps the FTP status texts back until the check passes, then forwards them to
 * SiteProgress, which redraws one bar line on a terminal or writes plain lines elsewhere. A
 * refused check stops the shared StopToken, and its exit code replaces any transfer result;
 * otherwise ExitCode maps the transfer result. `get` writes the received bytes to disk only after
 * CheckAndTransfer returned success.
 */
#include "command_site_transfer.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "command_send.h"
#include "command_site.h"
#include "ftp_site_transfer.h"
#include "ftp_texts.h"
#include "gateway_check.h"
#include "gateway_connect.h"
#include "kavro_site.h"
#include "latin1_text.h"
#include "qvs_options.h"
#include "site_texts.h"
#include "text_format.h"
#include "transfer_progress.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace qvs::cli {

namespace {

// On a terminal one line redrawn with a bar, bytes and rate (only when the bar or the rate
// text changes, so 256-byte blocks cost no drawing); otherwise each status on its own line.
class SiteProgress : public IProgressObserver {
public:
    SiteProgress(QTextStream& out, bool terminal) : m_out(out), m_terminal(terminal) {}
    ~SiteProgress() override { Finish(); }

    void OnStatus(const std::string& text) override
    {
        // Kept so that each later redraw of the bar line repeats the latest status.
        m_status = text;
        if (m_terminal)
            Draw();
        else  // flushed, so that a log or a pipe shows each step as it begins
            m_out << QString::fromStdString(text) << Qt::endl;
    }
    void OnWorkBegin(int64_t expected) override
    {
        // Each piece of work restarts the byte count and the clock, so the rate covers only this
        // piece.
        m_expected = expected;
        m_moved = 0;
        m_start = std::chrono::steady_clock::now();
    }
    void OnProgress(int64_t moved, int64_t expected) override
    {
        m_moved = moved;
        m_expected = expected;
        if (!m_terminal)
            return;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_start).count();
        const int cells = Cells();
        // Redraws only when the filled cell count changes or at least 200 ms have passed since the
        // last draw. For example, with 3000 bytes expected, each 100 bytes fill one more cell, so
        // many small blocks cause few redraws.
        if (cells != m_drawnCells || elapsed - m_drawnAt >= 200) {
            // When RateText gives nothing, the previous rate text is kept.
            m_rate = RateText(moved, elapsed).value_or(m_rate);
            // Stored as milliseconds since m_start, the same scale as `elapsed`.
            m_drawnAt = elapsed;
            Draw();
        }
    }
    void OnWorkEnd(int64_t expected) override
    {
        m_expected = expected;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_start).count();
        // The final rate is the total moved over the whole time since OnWorkBegin. It is computed
        // even off a terminal, because CheckAndTransfer prints Rate() after a completed transfer.
        m_rate = RateText(m_moved, elapsed).value_or(m_rate);
        if (m_terminal)
            Draw();
    }
    // Ends a drawn bar line with a newline so that later output starts on a fresh line. Clearing
    // m_drawn makes a second call, such as the destructor's, do nothing.
    void Finish()
    {
        if (m_drawn) {
            m_out << "\n";
            m_out.flush();
            m_drawn = false;
        }
    }
    // Empty until some RateText call has given a value; the caller then prints no rate.
    std::string Rate() const { return m_rate; }

private:
    static constexpr int kWidth = 30;
    int Cells() const
    {
        // Caps moved at expected and scales to kWidth cells: 1500 of 3000 bytes gives 15 cells.
        // When expected is zero or negative the result is 0, which also avoids a division by zero.
        return m_expected > 0 ? static_cast<int>(std::min<int64_t>(m_moved, m_expected) * kWidth / m_expected) : 0;
    }
    void Draw()
    {
        m_drawnCells = Cells();
        // "\r" returns to the start of the line so that each draw overwrites the last. The status
        // is padded and cut to 28 characters so that a shorter status still covers the tail of a
        // longer one.
        m_out << "\r[" << QString(m_drawnCells, '#') << QString(kWidth - m_drawnCells, '.') << "] "
              << QString::fromStdString(ProgressText(m_moved, m_expected)) << "  "
              << QString::fromStdString(m_rate) << "  " << QString::fromStdString(m_status).leftJustified(28, ' ', true);
        m_out.flush();
        m_drawn = true;
    }

    QTextStream& m_out;
    bool m_terminal;
    bool m_drawn = false;
    std::string m_status;
    std::string m_rate;
    int64_t m_expected = 0;
    int64_t m_moved = 0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    // Starts at -1, which Cells() never returns, so the first progress call always draws.
    int m_drawnCells = -1;
    int64_t m_drawnAt = 0;
};

// The connection settings ReadTarget gathers from the parsed options; the password is held as
// Latin-1 bytes.
struct Target {
    std::string Host;
    std::string Remote;
    std::string Password;
    std::string OptionsFile;
    int FtpPort = kFtpPort;
    int TimeoutMs = 0;
};

void AddTargetOptions(QCommandLineParser& parser, const char* hostOption, const char* hostText)
{
    parser.addOption({hostOption, hostText, "HOST"});
    parser.addOption({"remote", "The remote host through which the gateway is reached (the proxies of qvs.ini).", "RHOST"});
    parser.addOption({"password", "The administrator password.", "PW"});
    parser.addOption({"ftp-port", "The gateway's FTP port (default 21; for tests and labs).", "N", "21"});
    AddExchangeOptions(parser);
}

// Gives nothing when the host option or --password is missing, the FTP port is not an integer in
// 1..65535, or the timeout option is invalid; the callers answer with their usage line. Without
// --options the application's own options file is used.
std::optional<Target> ReadTarget(const QCommandLineParser& parser, const char* hostOption)
{
    bool ok = false;
    const int port = parser.value("ftp-port").toInt(&ok);
    const auto timeout = TimeoutOption(parser);
    if (!parser.isSet(hostOption) || !parser.isSet("password") || !ok || port < 1 || port > 65535 || !timeout)
        return std::nullopt;
    Target target;
    target.Host = parser.value(hostOption).toStdString();
    target.Remote = parser.value("remote").toStdString();
    target.Password = Latin1Bytes(parser.value("password"));
    target.OptionsFile = parser.isSet("options") ? parser.value("options").toStdString()
                                                 : QVSOptions::ApplicationFileName();
    target.FtpPort = port;
    target.TimeoutMs = *timeout;
    return target;
}

// A completed result is kExitOk. A cancel is kExitRefused. A failure with FtpFailure::NoConnection
// is kExitNoResponse, and any other failure is kExitRefused. A NotConnected status first adds the
// connect error line to err.
int ExitCode(const SiteTransferResult& result, QTextStream& err)
{
    if (result.Completed())
        return kExitOk;
    if (result.Status == SiteTransferStatus::NotConnected)
        err << CliLine(qvs::site_texts::kFtpConnectError);
    err << CliLine(FinalStatusText(result));
    if (!result.Detail.empty())
        err << CliLine("  " + result.Detail);
    if (result.Status == SiteTransferStatus::Canceled)
        return kExitRefused;
    return result.Failure == FtpFailure::NoConnection ? kExitNoResponse : kExitRefused;
}

// Holds the FTP side's statuses back until released, then passes everything on: nothing of
// the FTP connection is shown before the gateway check has passed.
class HeldStatuses : public IProgressObserver {
public:
    explicit HeldStatuses(IProgressObserver& shown) : m_shown(shown) {}

    void OnStatus(const std::string& text) override
    {
        if (m_released)
            m_shown.OnStatus(text);
        else
            m_held.push_back(text);
    }
    // Only status texts are held; progress and work boundaries pass straight through.
    void OnProgress(int64_t moved, int64_t expected) override { m_shown.OnProgress(moved, expected); }
    void OnWorkBegin(int64_t expected) override { m_shown.OnWorkBegin(expected); }
    void OnWorkEnd(int64_t expected) override { m_shown.OnWorkEnd(expected); }

    // Replays the held texts in arrival order. Later calls return at once, so calling Release
    // again shows nothing twice.
    void Release()
    {
        if (m_released)
            return;
        m_released = true;
        for (const std::string& text : m_held)
            m_shown.OnStatus(text);
        m_held.clear();
    }

private:
    IProgressObserver& m_shown;
    bool m_released = false;
    std::vector<std::string> m_held;
};

// The gateway check, as connecting does it, on a thread and an exchange of its own: the FTP
// server is connected meanwhile, and the log-on waits for the verdict. A refusal stops the FTP
// side at once; a pass hands Ctrl+C to the transfer (before, Ctrl+C ends the process, as during
// any check).
class ConcurrentCheck {
public:
    // The lambda uses `this` and `target` by reference, so `target` must outlive the check.
    // m_messages and m_interrupt are declared before m_verdict, so both exist before the thread
    // starts. The future comes from std::async, so destroying the last copy of it waits for the
    // thread.
    ConcurrentCheck(const Target& target, const StopToken& stop)
        : m_verdict(std::async(std::launch::async, [this, &target, stop] {
              const auto exchange = MakeExchange(!target.Remote.empty(), target.OptionsFile, target.TimeoutMs);
              QTextStream messages(&m_messages);
              TDeviceData device;
              const std::optional<int> refused =
                  CheckGateway(*exchange, target.Host, target.Remote, target.Password, device, messages);
              messages.flush();
              // A refusal stops the shared token, which ends the FTP side. A pass installs an
              // InterruptStop on that token, so Ctrl+C from then on stops the transfer.
              if (refused)
                  stop.Stop();
              else
                  m_interrupt.emplace(stop);
              return refused;
          }).share())
    {
    }

    // Waits for the check; nothing when it passed, else its exit code. Its lines for err are
    // then in Messages().
    const std::optional<int>& Refused() const { return m_verdict.get(); }
    // Complete only after Refused() has returned, because the thread writes to it until then.
    const QString& Messages() const { return m_messages; }

private:
    QString m_messages;
    std::optional<InterruptStop> m_interrupt;
    std::shared_future<std::optional<int>> m_verdict;
};

// Checks the gateway as connecting does while the FTP server is connected, then runs the
// transfer with the progress shown. Over a slow line the two connections cost the time of one.
template <class Transfer>
int CheckAndTransfer(const Target& target, QTextStream& out, QTextStream& err, Transfer transfer)
{
    TDeviceData device = AddressedDevice(target.Host, target.Remote);
    device.Password = target.Password;
    // Proxy settings are read from the options file only for a gateway reached through a remote
    // host.
    const FtpProxyOptions proxy = target.Remote.empty() ? FtpProxyOptions{} : QVSOptions(target.OptionsFile).Read().Ftp;
    SiteProgress progress(out, WritesToTerminal(out));
    HeldStatuses held(progress);
    const StopToken stop;
    ConcurrentCheck check(target, stop);
    // Blocks until the check's verdict. On a pass it releases the held statuses, so the FTP texts
    // appear only after a passed check. HoldLogOn gives it to the FTP side, and it is called once
    // more below; Refused() and Release() both give the same result when called again.
    const auto passed = [&] {
        if (check.Refused())
            return false;
        held.Release();
        return true;
    };
    // `held` sits between the FTP side and the progress display, and `stop` is shared with the
    // check so that a refusal ends the transfer.
    FtpSiteTransfer ftp(MakeFtpSettings(device, proxy, target.FtpPort), held, stop);
    ftp.HoldLogOn(passed);
    const SiteTransferResult result = transfer(ftp);
    // An FTP connection that failed before its log-on has not waited for the check.
    const bool checkPassed = passed();
    // The check's lines go to err whatever the outcome, after the transfer has returned.
    err << check.Messages();
    // On a refusal the check's exit code is returned, and the transfer result is ignored.
    if (!checkPassed)
        return *check.Refused();
    // Ends the bar line before the final status and rate are written beneath it.
    progress.Finish();
    if (result.Completed()) {
        out << QString::fromStdString(FinalStatusText(result));
        if (!progress.Rate().empty())
            out << "  " << QString::fromStdString(progress.Rate());
        out << "\n";
    }
    return ExitCode(result, err);
}

}  // namespace

// `site put`: the package file is read and checked before any network step, so an unreadable or
// damaged file is refused without connecting.
int RunSitePutCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends a web-site package to a gateway: checks the administrator password as connecting does, "
        "then stores the file as the gateway's userpage.kwp by FTP, replacing its web site.");
    parser.addHelpOption();
    parser.addPositionalArgument("FILE.kwp", "the package to send");
    AddTargetOptions(parser, "to", "The gateway's address (IP or IP:port of its web server).");
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const auto target = ReadTarget(parser, "to");
    // Exactly one FILE.kwp is accepted, together with a complete target.
    if (parser.positionalArguments().size() != 1 || !target) {
        err << "usage: qvsctl site " << kSitePutSynopsis << "\n";
        return kExitUsage;
    }
    const std::optional<std::string> package = ReadSitePackage(parser.positionalArguments().front(), err);
    if (!package)
        return kExitRefused;
    return CheckAndTransfer(*target, out, err, [&](FtpSiteTransfer& ftp) { return ftp.Upload(*package); });
}

// `site get`: an existing output file is refused before connecting unless --force is given.
int RunSiteGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Gets a gateway's web-site package: checks the administrator password as connecting does, then "
        "retrieves the gateway's userpage.kwp by FTP into FILE.kwp, written only when the transfer completed.");
    parser.addHelpOption();
    AddTargetOptions(parser, "from", "The gateway's address (IP or IP:port of its web server).");
    parser.addOption({{"o", "output"}, "The package file to write.", "FILE.kwp"});
    parser.addOption({"force", "Replace FILE.kwp when it exists."});
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const auto target = ReadTarget(parser, "from");
    if (!parser.positionalArguments().isEmpty() || !target || !parser.isSet("output")) {
        err << "usage: qvsctl site " << kSiteGetSynopsis << "\n";
        return kExitUsage;
    }
    const QString path = parser.value("output");
    if (QFileInfo::exists(path) && !parser.isSet("force")) {
        err << CliLine(FormatText(texts::kFileExists, path.toStdString()));
        return kExitRefused;
    }
    std::string package;
    const int code =
        CheckAndTransfer(*target, out, err, [&](FtpSiteTransfer& ftp) { return ftp.Download(package); });
    if (code != kExitOk)
        return code;
    if (const TSiteResult saved = SaveSiteBytes(path.toStdString(), package); !saved) {
        err << CliLine(saved.Error);
        return kExitRefused;
    }
    // The byte count reported is the package size as received.
    out << CliLine(FormatText(texts::kSiteWrittenBytes, {path.toStdString(), std::to_string(package.size())}));
    // Kept as received all the same, as the window keeps it.
    if (const auto odd = SiteDamage(package))
        err << CliLine(FormatText(qvs::site_texts::kReceivedSiteDamaged, *odd));
    return kExitOk;
}

}  // namespace qvs::cli
