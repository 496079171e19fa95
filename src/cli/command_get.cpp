/*
 * Gets a gateway's whole configuration and writes it as a kvr file, recording the get in the
 * gateway's history. RunGetCommand validates the options, refuses an existing output file without
 * --force, runs the connect checks, reads the configuration with progress on out and then calls
 * WriteGotConfig, which the fleet backup also uses. WriteGotConfig builds a new content document
 * of the record's flavour, fills it, notes a failed validation and saves it. The history is kept
 * even when the file cannot be written, but not after a failed or interrupted read.
 */
#include "command_get.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "command_send.h"
#include "config_flavours.h"
#include "gateway_check.h"
#include "history_options.h"
#include "latin1_text.h"
#include "make_config_content.h"
#include "text_format.h"
#include "transfer_progress.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <memory>
#include <string>
#include <variant>

namespace qvs::cli {

int WriteGotConfig(const TKavroConfig& record, const QString& path, QTextStream& err)
{
    // The flavour is taken from the record itself, so the file matches the gateway it came from.
    const auto flavour = FlavourOf(record);
    const QFileInfo info(path);
    const auto content = MakeConfigContent(flavour);
    // The document is created with its file name and folder before it is filled with the record.
    content->New(info.fileName().toStdString(), info.absolutePath().toStdString());
    SetAllConfigOf(*content, record);
    // A validation failure is only reported; the save below still runs.
    if (const auto failure = content->Validate())
        err << CliLine(FormatText(texts::kNotValidAsIs, failure->Message));
    const auto saved = KvrStoreOf(*content).Save(path.toStdString());
    // Only a failed save makes the result kExitRefused.
    if (!saved) {
        err << CliLine(saved.Error);
        return kExitRefused;
    }
    return kExitOk;
}

int RunGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Gets the configuration a gateway holds and writes it as a kvr file of the gateway's "
        "flavour.");
    parser.addHelpOption();
    parser.addOption({"from", "The gateway's address (IP or IP:port).", "HOST"});
    parser.addOption({"remote", "The remote host through which the gateway is reached (HTTP proxy of qvs.ini).", "RHOST"});
    parser.addOption({"password", "The administrator password.", "PW"});
    parser.addOption({{"o", "output"}, "The kvr file to write.", "FILE"});
    parser.addOption({"force", "Replace FILE when it exists."});
    AddExchangeOptions(parser);
    AddHistoryOptions(parser);
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const std::optional<int> timeout = TimeoutOption(parser);
    if (!parser.positionalArguments().isEmpty() || !parser.isSet("from") || !parser.isSet("password") ||
        !parser.isSet("output") || !timeout) {
        err << "usage: qvsctl get --from HOST [--remote RHOST] --password PW -o FILE [--force] [--options FILE] "
               "[--timeout MS] [--history DIR | --no-history]\n";
        return kExitUsage;
    }
    auto store = HistoryStoreOption(parser, err);
    if (!store) return kExitUsage;
    const std::string host = parser.value("from").toStdString();
    const std::string remote = parser.value("remote").toStdString();
    const std::string password = Latin1Bytes(parser.value("password"));
    const QString path = parser.value("output");
    // Checked before any exchange is made, so an existing file refuses the command without
    // contacting the gateway.
    if (QFileInfo::exists(path) && !parser.isSet("force")) {
        err << CliLine(FormatText(texts::kFileExists, path.toStdString()));
        return kExitRefused;
    }

    auto exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), *timeout);
    TDeviceData device;
    if (const auto refused = CheckGateway(*exchange, host, remote, password, device, err))
        return *refused;

    auto record = std::make_unique<TKavroConfig>();
    // The second argument tells whether out is a terminal, which TransferProgress is given to
    // choose its output.
    TransferProgress progress(out, WritesToTerminal(out));
    InterruptStop stop;
    // The interrupt flag lets Ctrl+C end the read.
    const int read = ReadGatewayConfig(*exchange, device, progress, stop.Flag(), *record, err);
    progress.Finish();
    if (read != kExitOk) return read;  // nothing is written or kept from a partial get

    history::THistoryKeeper keeper(store->get());
    // The file asked for first; the history keeps what came from the gateway either way.
    const int written = WriteGotConfig(*record, path, err);
    // History warnings go to err but do not change the exit code.
    KeepInHistory(keeper, transfer::HistoryEventOf(device, host, remote, history::kGet, *record), err);
    if (written != kExitOk) return written;
    // TagCount is read from whichever flavour the record variant holds.
    const int tagCount = std::visit([](const auto& typed) { return typed.TagCount; }, *record);
    out << CliLine(FormatText(texts::kWritten, {path.toStdString(), std::to_string(tagCount)}));
    return kExitOk;
}

}  // namespace qvs::cli
