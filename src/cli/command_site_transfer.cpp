#include "command_site_transfer.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "command_send.h"
#include "command_site.h"
#include "ftp_site_transfer.h"
#include "ftp_texts.h"
#include "gateway_check.h"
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
        m_status = text;
        if (m_terminal)
            Draw();
        else
            m_out << QString::fromStdString(text) << "\n";
    }
    void OnWorkBegin(int64_t expected) override
    {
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
        if (cells != m_drawnCells || elapsed - m_drawnAt >= 200) {
            m_rate = RateText(moved, elapsed).value_or(m_rate);
            m_drawnAt = elapsed;
            Draw();
        }
    }
    void OnWorkEnd(int64_t expected) override
    {
        m_expected = expected;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_start).count();
        m_rate = RateText(m_moved, elapsed).value_or(m_rate);
        if (m_terminal)
            Draw();
    }
    void Finish()
    {
        if (m_drawn) {
            m_out << "\n";
            m_out.flush();
            m_drawn = false;
        }
    }
    std::string Rate() const { return m_rate; }

private:
    static constexpr int kWidth = 30;
    int Cells() const
    {
        return m_expected > 0 ? static_cast<int>(std::min<int64_t>(m_moved, m_expected) * kWidth / m_expected) : 0;
    }
    void Draw()
    {
        m_drawnCells = Cells();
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
    int m_drawnCells = -1;
    int64_t m_drawnAt = 0;
};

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

// The HTTP library starts up (its TLS back-end included) while the command reads its files.
std::future<std::unique_ptr<GatewayExchange>> StartExchange(const Target& target)
{
    return std::async(std::launch::async, [target] {
        return MakeExchange(!target.Remote.empty(), target.OptionsFile, target.TimeoutMs);
    });
}

// Checks the gateway as connecting does, then runs the transfer with the progress shown.
template <class Transfer>
int CheckAndTransfer(const Target& target, std::future<std::unique_ptr<GatewayExchange>>& exchangeReady,
                     QTextStream& out, QTextStream& err, Transfer transfer)
{
    const auto exchange = exchangeReady.get();
    TDeviceData device;
    if (const auto refused = CheckGateway(*exchange, target.Host, target.Remote, target.Password, device, err))
        return *refused;
    const FtpProxyOptions proxy = target.Remote.empty() ? FtpProxyOptions{} : QVSOptions(target.OptionsFile).Read().Ftp;
    SiteProgress progress(out, WritesToTerminal(out));
    InterruptStop stop;
    FtpSiteTransfer ftp(MakeFtpSettings(device, proxy, target.FtpPort), progress, stop.Token());
    const SiteTransferResult result = transfer(ftp);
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
    if (parser.positionalArguments().size() != 1 || !target) {
        err << "usage: qvsctl site " << kSitePutSynopsis << "\n";
        return kExitUsage;
    }
    auto exchange = StartExchange(*target);
    const std::optional<std::string> package = ReadSitePackage(parser.positionalArguments().front(), err);
    if (!package)
        return kExitRefused;
    return CheckAndTransfer(*target, exchange, out, err, [&](FtpSiteTransfer& ftp) { return ftp.Upload(*package); });
}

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
    auto exchange = StartExchange(*target);
    const QString path = parser.value("output");
    if (QFileInfo::exists(path) && !parser.isSet("force")) {
        err << CliLine(FormatText(texts::kFileExists, path.toStdString()));
        return kExitRefused;
    }
    std::string package;
    const int code =
        CheckAndTransfer(*target, exchange, out, err, [&](FtpSiteTransfer& ftp) { return ftp.Download(package); });
    if (code != kExitOk)
        return code;
    if (const TSiteResult saved = SaveSiteBytes(path.toStdString(), package); !saved) {
        err << CliLine(saved.Error);
        return kExitRefused;
    }
    out << CliLine(FormatText(texts::kSiteWrittenBytes, {path.toStdString(), std::to_string(package.size())}));
    // Kept as received all the same, as the window keeps it.
    if (const auto odd = SiteDamage(package))
        err << CliLine(FormatText(qvs::site_texts::kReceivedSiteDamaged, *odd));
    return kExitOk;
}

}  // namespace qvs::cli
