/*
 * Opens the gateway session that the tag commands share. OpenTagSession parses the timeout, builds
 * the exchange, checks the gateway and downloads its tag list with an observer that prints
 * nothing, filling the caller's TagSession step by step. Find only searches the Tags that a
 * successful OpenTagSession stored, so it must run after that call.
 */
#include "tag_session.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "gateway_check.h"
#include "latin1_text.h"
#include "text_format.h"
#include "transfer_report.h"

namespace qvs::cli {
namespace {

// Progress observer that throws away every status and step, so a tag download writes nothing to
// the terminal.
struct SilentDownload : monitor::IDownloadObserver {
    void OnStatus(const std::string&) override {}
    void OnProgress(int, int) override {}
};

}  // namespace

monitor::TagListResult DownloadTags(IPacketExchange& exchange, const TDeviceData& device)
{
    SilentDownload observer;
    // The download object is a temporary that ends with this statement, so the observer on this
    // frame outlives every callback it receives.
    return monitor::TTagListDownload(exchange, device, observer).PoblateTagsList();
}

void AddTagSessionOptions(QCommandLineParser& parser)
{
    parser.addOption({"password", "The administrator password.", "PW"});
    parser.addOption({"remote", "The remote host through which the gateway is reached (HTTP proxy of qvs.ini).", "RHOST"});
    AddExchangeOptions(parser);
}

std::optional<int> OpenTagSession(const QCommandLineParser& parser, const QString& host, TagSession& session,
                                  QTextStream& err)
{
    // A bad --timeout is rejected as a usage error before any network traffic.
    const std::optional<int> timeout = TimeoutOption(parser);
    if (!timeout) {
        err << "--timeout takes a positive number of milliseconds\n";
        return kExitUsage;
    }
    const std::string remote = parser.value("remote").toStdString();
    // The session owns the exchange, so later calls of the command reuse the connection that was
    // checked. The proxy settings are read only when --remote is given.
    session.Exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), *timeout);
    // Any value returned here is the exit code, and the reason has already been written to err;
    // the tag download is then skipped.
    if (const auto refused = CheckGateway(*session.Exchange, host.toStdString(), remote,
                                          Latin1Bytes(parser.value("password")), session.Device, err))
        return refused;

    auto result = DownloadTags(*session.Exchange, session.Device);
    if (!result.Ok) {
        // A failed download is reported with the refused exit code, the same code as a refused
        // check.
        err << CliLine(result.Message);
        return kExitRefused;
    }
    session.Tags = std::move(result.Tags);
    // Nothing returned means success: Device and Tags are filled and the caller goes on with its
    // command.
    return std::nullopt;
}

std::optional<int> TagSession::Find(const QString& tag, QTextStream& err) const
{
    const auto index = monitor::FindTag(Tags, tag.toStdString());
    if (!index)
        err << CliLine(FormatText(texts::kNoSuchTag, tag.toStdString()));
    return index;
}

}  // namespace qvs::cli
