/*
 * Runs the monitor command. It opens a tag session for the gateway and resolves every TAG to an
 * index before the first tick, then repeats ticks that read each watched tag and the mailbox. Each
 * tag reading is printed as an aligned line, also recorded to a CSV file when one is given, or
 * written only as a CSV row to standard output when the CSV target is '-'. The run ends after the
 * tick count or when Ctrl+C stops the interrupt token, and it reports no response only if no tag
 * read was ever answered.
 */
#include "command_monitor.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "monitor_texts.h"
#include "protocol_texts.h"
#include "tag_session.h"
#include "tag_values.h"
#include "transfer_progress.h"
#include "text_format.h"
#include "transfer_report.h"
#include "value_recorder.h"

#include <QDateTime>

#include <algorithm>

namespace qvs::cli {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

int RunMonitorCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Watches tags live as the tag monitor does: each tick reads each TAG (READ on apppost.cgi) "
        "and the e-mail mailbox (MAILBOX), and prints one line per tag with its value, status and "
        "alarm, and one line for the mailbox. The next tick starts INTERVAL ms after the end of the "
        "previous one. Ends after N ticks, or on Ctrl+C.");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's address (IP or IP:port).");
    parser.addPositionalArgument("TAG", "A tag's name or its index from 'qvsctl tags'.", "TAG...");
    AddTagSessionOptions(parser);
    parser.addOption({"interval", "Milliseconds from the end of a tick to the next (0 allowed).", "MS", "1000"});
    parser.addOption({"count", "Ticks to run (default: until Ctrl+C).", "N"});
    parser.addOption({"csv", "Also write CSV rows (time, tag, value, status, alarm) to FILE, appending; "
                             "'-' writes the CSV alone to standard output.", "FILE"});
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    // countOk starts true so that an absent --count passes; count is then -1, which means no
    // limit.
    bool intervalOk = false, countOk = true;
    const int interval = parser.value("interval").toInt(&intervalOk);
    const int count = parser.isSet("count") ? parser.value("count").toInt(&countOk) : -1;
    // Besides HOST, at least one TAG and a password are required. The interval may be 0 but not
    // negative, and a given count must be at least 1.
    if (positional.size() < 2 || !parser.isSet("password") || !intervalOk || interval < 0 || !countOk ||
        (parser.isSet("count") && count <= 0)) {
        err << "usage: qvsctl monitor HOST TAG... --password PW [--remote RHOST] [--interval MS] [--count N] "
               "[--csv FILE|-]\n";
        return kExitUsage;
    }
    const QString csv = parser.value("csv");
    // With '-' the CSV replaces the human-readable output: a header first, then one row per tag
    // reading, and no mailbox lines.
    const bool csvOnly = csv == "-";

    TagSession session;
    // Any failure to open the session ends the command with the exit code OpenTagSession returns.
    if (const auto exit = OpenTagSession(parser, positional[0], session, err))
        return *exit;
    std::vector<int> watched;
    // Every TAG must resolve before monitoring starts; a single unknown name stops the command
    // before anything is read.
    for (qsizetype i = 1; i < positional.size(); ++i) {
        const auto index = session.Find(positional[i], err);
        if (!index)
            return kExitRefused;
        watched.push_back(*index);
    }
    monitor::TValueRecorder recorder;
    // A recorder is opened only for a real file, not for '-'.
    if (!csv.isEmpty() && !csvOnly && !recorder.Open(csv.toStdString())) {
        err << CliLine(FormatText(qvs::monitor_texts::kCannotRecord, csv.toStdString()));
        return kExitRefused;
    }
    if (csvOnly)
        out << Text(monitor::CsvHeader()) << "\n";

    // The name column is as wide as the longest watched tag name, counted in Qt characters.
    int width = 0;
    for (int index : watched)
        width = std::max(width, static_cast<int>(Text(session.Tags[static_cast<size_t>(index)].Name).size()));

    const InterruptStop interrupt;
    bool anyAnswer = false;
    int ticksRun = 0;
    // A negative count loops until interrupted.
    for (int tick = 0; count < 0 || tick < count; ++tick) {
        // The wait comes before every tick but the first, so INTERVAL runs from the end of one
        // tick to the start of the next. The stop check right after the wait means a Ctrl+C during
        // the wait ends the run without another tick.
        if (tick > 0)
            WaitUnlessStopped(interval, interrupt.Token());
        if (interrupt.Token().Stopped())
            break;
        ++ticksRun;
        for (int index : watched) {
            const monitor::TTagConfigInfo& tag = session.Tags[static_cast<size_t>(index)];
            const ExchangeReply reply = session.Exchange->ExchangeVia(
                session.Device.IP, session.Device.RemoteHost, Endpoint::App, monitor::ReadRequest(index));
            // Only tag reads count toward anyAnswer; the mailbox reply never does.
            anyAnswer = anyAnswer || reply.Ok;
            // Values are read with '.' as the decimal point whatever the locale; a failed exchange
            // or an unreadable reply gives no reading.
            const auto reading = reply.Ok ? monitor::ReadValues(reply.Reply, tag.Kind, kDecimalPoint) : std::nullopt;
            // The row starts as a no-reading row, so a missing answer still produces a CSV line
            // with that status and an empty value and alarm.
            monitor::TRecordRow row{QDateTime::currentDateTime(), tag.Name, {}, qvs::monitor_texts::kCsvNoReading, {}};
            if (reading) {
                row.Value = reading->Value;
                row.Status = reading->Status;
                row.Alarm = reading->Alarm;
            }
            if (csvOnly)
                out << Text(monitor::CsvLine(row)) << "\n";
            else {
                if (recorder.IsOpen())
                    recorder.Record(row);
                out << row.Time.toString("HH:mm:ss.zzz") << "  " << Text(tag.Name).leftJustified(width) << "  ";
                if (reading)
                    out << Text(reading->Value) << "  " << Text(reading->Status) << "  " << Text(reading->Alarm) << "\n";
                else
                    out << texts::kNoReading << "\n";
            }
        }
        const ExchangeReply mailReply = session.Exchange->ExchangeVia(
            session.Device.IP, session.Device.RemoteHost, Endpoint::Admin, monitor::MailboxRequest());
        if (!csvOnly) {
            out << QDateTime::currentDateTime().toString("HH:mm:ss.zzz") << "  mailbox  ";
            if (const auto mail = mailReply.Ok ? monitor::ReadMailbox(mailReply.Reply) : std::nullopt)
                out << Text(mail->Status) << "  queue " << Text(mail->Queue) << "  to " << Text(mail->SendingTo)
                    << "  retry " << Text(mail->CurrentRetry) << "  last error " << Text(mail->Error) << "\n";
            else
                out << texts::kNoReading << "\n";
        }
        // Flushing after every tick makes each tick appear at once when out is a pipe or a file.
        out.flush();
    }
    // A run stopped before its first tick ends with the ok code; a run in which no tag read was
    // ever answered ends with the no-response code.
    if (ticksRun > 0 && !anyAnswer) {
        err << CliLine(qvs::protocol_texts::kNoResponse);
        return kExitNoResponse;
    }
    return kExitOk;
}

}  // namespace qvs::cli
