/*
 * Turns transfer results into exit codes and messages on err, makes text lines fit the terminal,
 * and builds the gateway exchange, with the HTTP proxy only when a remote host is used.
 */
#include "transfer_report.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "protocol_texts.h"
#include "qvs_options.h"
#include "transfer_texts.h"

namespace qvs::cli {

QString CliLine(const std::string& text)
{
    // Turns CRLF into LF and adds a final newline, so "a\r\nb" becomes "a\nb\n".
    return QString::fromStdString(text).replace("\r\n", "\n") + "\n";
}

int ReportTransfer(const transfer::TransferResult& result, QTextStream& err)
{
    using transfer::TransferStatus;
    switch (result.Status) {
    case TransferStatus::Completed:
        return kExitOk;
    case TransferStatus::Stopped:
        // A stop by the user exits with the refused code, not with success.
        err << CliLine(texts::kStopped);
        return kExitRefused;
    case TransferStatus::NoResponse:
        // No response prints the generic message, the failure line, and then the step and detail
        // indented by two spaces.
        err << CliLine(qvs::protocol_texts::kNoResponse) << CliLine(qvs::transfer_texts::kTransferFailed)
            << CliLine("  " + result.Step + " " + result.Detail);
        return kExitNoResponse;
    case TransferStatus::Refused:
        err << CliLine(qvs::transfer_texts::kTransferFailed) << CliLine("  " + result.Step + " " + result.Detail);
        return kExitRefused;
    }
    // Reached only for a status value outside the listed cases.
    return kExitRefused;
}

std::unique_ptr<GatewayExchange> MakeExchange(bool remote, const std::string& optionsFile, int readTimeoutMs)
{
    auto exchange = std::make_unique<GatewayExchange>(readTimeoutMs);
    // The proxy comes from the given options file, or from the application's own options file when
    // none is given.
    if (remote)
        exchange->SinchronizeOptions(
            QVSOptions(optionsFile.empty() ? QVSOptions::ApplicationFileName() : optionsFile).HttpProxy());
    return exchange;
}

}  // namespace qvs::cli
