/*
 * Implements `qvsctl write` and `qvsctl ack`. Both parse their arguments with the tag session
 * options, open a tag session on HOST, turn TAG into an index, and then send one request to the
 * gateway's App endpoint. OpenOnTag does this shared setup and Report turns the reply into an exit
 * code. The write command also reads VALUE by the tag's kind before it sends. A success line goes
 * to out only when Report returns kExitOk.
 */
#include "command_write.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "monitor_scan.h"
#include "monitor_texts.h"
#include "protocol_texts.h"
#include "qprot_errors.h"
#include "tag_session.h"
#include "text_format.h"
#include "transfer_report.h"

#include <optional>

namespace qvs::cli {
namespace {

// The exit code of a WRITE or ALARMACK: only "ACK" is success. A NAK says the monitor's
// message with the gateway's reason; any other reply is no valid answer; no answer at all
// says the monitor's message for it, or (where the window stays silent) the exchange's.
int Report(monitor::ScanCommand command, const ExchangeReply& reply, QTextStream& err)
{
    if (reply.Ok && reply.Reply.IsName("ACK"))
        return kExitOk;
    if (const auto message = monitor::ScanMessage(command, reply)) {
        err << CliLine(*message);
        // One message serves two cases. With Ok set, the gateway did answer (a NAK), so the code
        // is kExitRefused; without it nothing came back, so the code is kExitNoResponse.
        return reply.Ok ? kExitRefused : kExitNoResponse;
    }
    if (!reply.Ok) {
        err << CliLine(qvs::protocol_texts::kNoResponse);
        return kExitNoResponse;
    }
    err << CliLine(qvs::protocol_texts::kNotValidResponse);
    return kExitRefused;
}

// Parses the command line, opens the tag session and finds the tag named by the second
// argument; the exit code when any of that fails.
std::optional<int> OpenOnTag(QCommandLineParser& parser, const QStringList& arguments, qsizetype argumentCount,
                             const char* usage, QTextStream& out, QTextStream& err, TagSession& session,
                             int& index)
{
    AddTagSessionOptions(parser);
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return exit;
    const QStringList positional = parser.positionalArguments();
    // Both the exact count of positional arguments and --password are required; a wrong count or a
    // missing password prints this command's usage line and returns kExitUsage.
    if (positional.size() != argumentCount || !parser.isSet("password")) {
        err << usage;
        return kExitUsage;
    }
    if (const auto exit = OpenTagSession(parser, positional[0], session, err))
        return exit;
    // The lookup gets err as well; a tag that is not found gives kExitRefused, not kExitUsage,
    // even though the session opened.
    const auto found = session.Find(positional[1], err);
    if (!found)
        return kExitRefused;
    // index is written only when the whole setup succeeded, so the caller's value stays as it was
    // on every failure path.
    index = *found;
    return std::nullopt;
}

}  // namespace

int RunWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes a value to one tag (WRITE on apppost.cgi). VALUE is read by the tag's kind: 1/0 or "
        "on/off for digital tags, a decimal integer, or a real with \".\" as decimal point. Put \"--\" before a negative VALUE.");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's address (IP or IP:port).");
    parser.addPositionalArgument("TAG", "The tag's name or its index from 'qvsctl tags'.");
    parser.addPositionalArgument("VALUE", "The value to write.");
    TagSession session;
    int index = 0;
    if (const auto exit = OpenOnTag(parser, arguments, 3, "usage: qvsctl write HOST TAG VALUE --password PW [--remote RHOST]\n",
                                    out, err, session, index))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    // index came from Find on this same session, so it is used directly to pick the tag and its
    // kind from Tags.
    const monitor::TagKind kind = session.Tags[static_cast<size_t>(index)].Kind;
    monitor::TWriteValue value;
    // VALUE can be parsed only after the session is open, because the tag's kind decides how the
    // text is read; the same text may be accepted for one kind and refused for another, and a
    // refusal ends with kExitUsage.
    try {
        value = monitor::ParseWriteValue(kind, positional[2].toStdString(), kDecimalPoint);
    } catch (const ConversionError& error) {
        err << CliLine(error.what());
        return kExitUsage;
    }
    const ExchangeReply reply = session.Exchange->ExchangeVia(
        session.Device.IP, session.Device.RemoteHost, Endpoint::App, monitor::WriteRequest(index, kind, value));
    const int code = Report(monitor::ScanCommand::Write, reply, err);
    // Nothing is written to out unless the gateway acknowledged, so out holds at most the one
    // confirmation line; it shows the value as ShownWriteValue formats it with kDecimalPoint.
    if (code == kExitOk)
        out << CliLine(FormatText(texts::kTagWritten, {session.Tags[static_cast<size_t>(index)].Name,
                                                       monitor::ShownWriteValue(kind, value, kDecimalPoint)}));
    return code;
}

int RunAckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Acknowledges the alarm of one tag (ALARMACK on apppost.cgi).");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's address (IP or IP:port).");
    parser.addPositionalArgument("TAG", "The tag's name or its index from 'qvsctl tags'.");
    TagSession session;
    int index = 0;
    if (const auto exit = OpenOnTag(parser, arguments, 2, "usage: qvsctl ack HOST TAG --password PW [--remote RHOST]\n",
                                    out, err, session, index))
        return *exit;
    const ExchangeReply reply = session.Exchange->ExchangeVia(session.Device.IP, session.Device.RemoteHost,
                                                              Endpoint::App, monitor::AlarmAckRequest(index));
    const int code = Report(monitor::ScanCommand::AlarmAck, reply, err);
    if (code == kExitOk)
        out << CliLine(FormatText(texts::kAlarmAcknowledged, session.Tags[static_cast<size_t>(index)].Name));
    return code;
}

}  // namespace qvs::cli
