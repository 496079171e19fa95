/*
 * Handles the call subcommand: it posts one request packet to a gateway's admin or app endpoint
 * and prints the reply. An empty --remote reaches the gateway directly; a given remote host makes
 * the exchange go through the proxy. The packet is sent as Latin-1 bytes, and the reply is printed
 * back as Latin-1 text. The command returns kExitUsage for bad arguments, kExitNoResponse when no
 * reply comes and kExitOk otherwise.
 */
#include "command_call.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "gateway_exchange.h"
#include "latin1_text.h"
#include "protocol_texts.h"
#include "transfer_report.h"

#include <QCommandLineParser>

namespace qvs::cli {

int RunCallCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Posts one QProt packet to a gateway's admpost.cgi (apppost.cgi with --app) and prints "
        "the reply. With --remote the request goes to RHOST through the HTTP proxy of qvs.ini.");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's LAN address (host[:port]).");
    parser.addPositionalArgument("PACKET", "The request, for example \"GETADMIN();\".");
    parser.addOption({"remote", "Reach the gateway as RHOST, through the configured proxy.", "RHOST"});
    parser.addOption({"app", "Post to apppost.cgi instead of admpost.cgi."});
    AddExchangeOptions(parser);
    // A value here means parsing has already settled the command (help or a parse error), and that
    // exit code is returned unchanged.
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    const std::optional<int> timeout = TimeoutOption(parser);
    // There must be exactly HOST and PACKET; a --timeout that does not parse also gives the usage
    // line.
    if (positional.size() != 2 || !timeout) {
        err << "usage: qvsctl call HOST PACKET [--remote RHOST] [--app] [--options FILE] [--timeout MS]\n";
        return kExitUsage;
    }

    const std::string remote = parser.value("remote").toStdString();
    const auto exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), *timeout);
    // Latin1Bytes maps each character of the packet text to one byte.
    const TPacket request(Latin1Bytes(positional[1]));
    const ExchangeReply reply = exchange->ExchangeVia(positional[0].toStdString(), remote,
                                                     parser.isSet("app") ? Endpoint::App : Endpoint::Admin,
                                                     request);
    if (!reply.Ok) {
        err << protocol_texts::kNoResponse << "\n";
        return kExitNoResponse;
    }
    const std::string& text = reply.Reply.GetText();
    out << Latin1Text(text) << "\n";
    return kExitOk;
}

}  // namespace qvs::cli
