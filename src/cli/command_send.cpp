/*
 * Implements `qvsctl send`: it opens a kvr file, checks the gateway with the administrator
 * password, prepares the configuration for the gateway's firmware and sends it. RunSendCommand
 * handles the arguments and the file. SendToCheckedGateway then runs PrepareForGateway, the
 * overwrite question, an optional backup read and the transfer, and records history events around
 * it. Each stage that refuses writes its message to err and returns an exit code. No later stage
 * runs after a refusal.
 */
#include "command_send.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "config_texts.h"
#include "config_flavours.h"
#include "gateway_check.h"
#include "history_options.h"
#include "kvr_file.h"
#include "latin1_text.h"
#include "qvs_options.h"
#include "text_format.h"
#include "transfer_progress.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QFile>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace qvs::cli {

bool ConfirmOverwrite(QTextStream& out, QTextStream& err, bool yes, int& exitCode)
{
    if (yes)
        return true;
    // Without --yes the question needs a terminal on stdin. With a pipe or a file there, no answer
    // can be read, so the command ends with a usage exit instead.
    if (!isatty(fileno(stdin))) {
        err << CliLine(texts::kNeedsYes);
        exitCode = kExitUsage;
        return false;
    }
    // The flush makes the prompt appear before readLine blocks on stdin.
    out << CliLine(texts::kOverwriteQuestion) << "[y/N] ";
    out.flush();
    // Read through Qt, not std::cin: the C++ streams' start-up would cost every command.
    QTextStream in(stdin);
    const QString answer = in.readLine();
    // Only these three answers confirm. An empty line, end of input or any other text counts as a
    // refusal.
    if (answer == "y" || answer == "Y" || answer == "yes")
        return true;
    err << CliLine(texts::kNotConfirmed);
    exitCode = kExitRefused;
    return false;
}

bool WritesToTerminal(QTextStream& stream)
{
    // Only a stream whose device is a QFile with an open handle can count. A string-backed stream
    // or any other device gives false.
    auto* file = qobject_cast<QFile*>(stream.device());
    return file && file->handle() >= 0 && isatty(file->handle());
}

std::optional<TSendPreparation> PrepareForGateway(const TConfigContent& content, const TDeviceData& device,
                                                  QTextStream& err)
{
    // The device gives its flavour as an int, so the content's enum is cast before comparing. A
    // mismatch stops before any preparation is made.
    if (device.Flavour != static_cast<int>(content.Flavour())) {
        err << CliLine(config_texts::kFlavourMismatch);
        return std::nullopt;
    }
    TSendPreparation preparation = PrepareSend(content, device.Version);
    if (!preparation.Ready()) {
        // A preparation that is not ready carries a Refused record or a conversion error. The
        // Refused message is used whenever it is present.
        err << CliLine(preparation.Refused ? preparation.Refused->Message : *preparation.ConversionError);
        return std::nullopt;
    }
    // An unsupported feature is only a notice: the preparation is still returned, and the send
    // goes on.
    if (!preparation.UnsupportedFeature.empty())
        err << CliLine(std::string(config_texts::kNoFeature) + "\n" + preparation.UnsupportedFeature);
    return preparation;
}

int SendToCheckedGateway(IPacketExchange& exchange, const TDeviceData& device, const TConfigContent& content,
                         const TSendOptions& options, history::THistoryKeeper& keeper, QTextStream& out,
                         QTextStream& err)
{
    const std::optional<TSendPreparation> preparation = PrepareForGateway(content, device, err);
    if (!preparation)
        return kExitRefused;

    // ConfirmOverwrite sets exitCode only when it refuses, so this starting value is never
    // returned from the refusal branch.
    int exitCode = kExitOk;
    if (!ConfirmOverwrite(out, err, options.Yes, exitCode))
        return exitCode;

    // The same progress display and stop token serve both the backup read and the send.
    TransferProgress progress(out, WritesToTerminal(out));
    InterruptStop stop;
    if (options.Backup) {
        // The safety net: what the gateway holds is kept before it is replaced; without it
        // nothing is sent.
        auto before = std::make_unique<TKavroConfig>();
        const int read = ReadGatewayConfig(exchange, device, progress, stop.Token(), *before, err);
        // A failed backup read aborts before anything is sent and returns the read's own exit
        // code.
        if (read != kExitOk) {
            progress.Finish();
            err << CliLine(texts::kNotConfirmed);
            return read;
        }
        // The backup is recorded as kBeforeSend before the transfer starts, so it stays in the
        // history even if the send then fails.
        KeepInHistory(keeper, transfer::HistoryEventOf(device, options.Host, options.Remote, history::kBeforeSend, *before), err);
    }
    transfer::TConfigTransfer transfer(exchange, device.IP, device.RemoteHost, progress, stop.Token());
    const auto result = transfer.Send(*preparation->Config);
    progress.Finish();
    const int code = ReportTransfer(result, err);
    // The sent configuration is recorded only after a transfer that reports success, under
    // options.Action, which defaults to history::kSend.
    if (code == kExitOk)
        KeepInHistory(keeper, transfer::HistoryEventOf(device, options.Host, options.Remote, options.Action, *preparation->Config),
                      err);
    return code;
}

int RunSendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Sends a kvr configuration to a gateway: checks the gateway's firmware and the "
        "administrator password, that the file's flavour is the gateway's, validates the "
        "configuration, then replaces the gateway's configuration step by step. The "
        "configuration sent is kept in the history.");
    parser.addHelpOption();
    parser.addPositionalArgument("FILE", "the kvr file to send");
    parser.addOption({"to", "The gateway's address (IP or IP:port).", "HOST"});
    parser.addOption({"remote", "The remote host through which the gateway is reached (HTTP proxy of qvs.ini).", "RHOST"});
    parser.addOption({"password", "The administrator password.", "PW"});
    parser.addOption({"yes", "Send without asking to confirm the overwrite."});
    parser.addOption({"backup", "Get the gateway's configuration first and keep it in the history as \"before send\"."});
    AddExchangeOptions(parser);
    AddHistoryOptions(parser);
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const std::optional<int> timeout = TimeoutOption(parser);
    // --to and --password are required. --backup records into the history, so it cannot be
    // combined with --no-history.
    if (parser.positionalArguments().size() != 1 || !parser.isSet("to") || !parser.isSet("password") || !timeout ||
        (parser.isSet("backup") && parser.isSet("no-history"))) {
        err << "usage: qvsctl send FILE --to HOST [--remote RHOST] --password PW [--yes] [--backup] [--options FILE] "
               "[--timeout MS] [--history DIR | --no-history]\n";
        return kExitUsage;
    }
    // When HistoryStoreOption gives no store, the command ends with a usage exit.
    auto store = HistoryStoreOption(parser, err);
    if (!store)
        return kExitUsage;
    const std::string path = parser.positionalArguments().front().toStdString();
    TSendOptions options{parser.value("to").toStdString(), parser.value("remote").toStdString(), parser.isSet("yes"),
                         parser.isSet("backup")};
    // The password goes to the gateway as the bytes Latin1Bytes makes of it.
    const std::string password = Latin1Bytes(parser.value("password"));

    // Nothing goes to the gateway before the file is known good.
    const std::unique_ptr<TConfigContent> content = OpenConfigFile(path);
    if (!content) {
        err << CliLine(FormatText(qvs::config_texts::kFileNotRecognized, path));
        return kExitRefused;
    }
    // Read warnings are printed but do not stop the send.
    for (const std::string& warning : content->ReadWarnings())
        err << "warning: " << CliLine(warning);

    // The remote exchange is chosen only when --remote was given a non-empty value.
    const auto exchange = MakeExchange(!options.Remote.empty(), parser.value("options").toStdString(), *timeout);
    TDeviceData device;
    // CheckGateway fills device and returns an exit code only when it refuses. On success, the
    // checked device drives the rest of the send.
    if (const auto refused = CheckGateway(*exchange, options.Host, options.Remote, password, device, err))
        return *refused;
    history::THistoryKeeper keeper(store->get());
    return SendToCheckedGateway(*exchange, device, *content, options, keeper, out, err);
}

}  // namespace qvs::cli
