/*
 * Implements `qvsctl watch`. FILE is read as a saved watch list or as a CSV plan into a
 * TWatchSetUp, whose Passwords stay parallel to List.Gateways() by index. Connect runs the gateway
 * check and downloads one gateway's tag list for the poller. RunWatchCommand connects every
 * gateway once, then runs poller ticks and prints a text line or CSV row per tick, trying gateways
 * that did not answer again, quietly, before each later tick. A refusal from any gateway ends the
 * command at once.
 */
#include "command_watch.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "file_bytes.h"
#include "gateway_check.h"
#include "latin1_text.h"
#include "monitor_texts.h"
#include "plan_csv.h"
#include "protocol_texts.h"
#include "tag_session.h"
#include "transfer_progress.h"
#include "transfer_report.h"
#include "watch_file.h"
#include "watch_poller.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <optional>

namespace qvs::cli {
namespace {

using monitor::TWatchList;
using monitor::TWatchPoller;

constexpr const char* kUsage =
    "usage: qvsctl watch FILE [--password PW] [--interval MS] [--count N] [--csv OUT|-] [--options qvs.ini] "
    "[--timeout MS]\n";

// The watch list FILE gave, and the password each of its gateways is checked with.
struct TWatchSetUp {
    TWatchList List;
    std::vector<std::string> Passwords;  // by gateway
};

// A plan with the header "address,remote,password,tag" (any order; remote and password may be
// left out, an empty password is --password's). Each row watches one tag, named or by index.
std::optional<TWatchSetUp> ReadWatchPlan(const QString& path, const std::string& password, QTextStream& err)
{
    const std::optional<TPlanCsv> plan = ReadPlanCsv(path, err);
    if (!plan)
        return std::nullopt;
    // Only address and tag are required; remote and password may be missing from the header.
    for (const char* required : {"address", "tag"})
        if (!plan->Has(required)) {
            err << path << ": the header has no \"" << required << "\" column (address,remote,password,tag)\n";
            return std::nullopt;
        }
    TWatchSetUp setUp;
    for (const TCsvRecord& record : plan->Rows) {
        // Blank rows are skipped and do not count toward the row limit.
        if (TPlanCsv::Blank(record))
            continue;
        TDeviceData device;
        device.IP = plan->Field(record, "address");
        device.RemoteHost = plan->Field(record, "remote");
        const std::string tag = plan->Field(record, "tag");
        const std::optional<std::string> planPassword = plan->Password(record, path, err);
        if (!planPassword)
            return std::nullopt;
        std::string rowPassword = *planPassword;
        // An empty or absent plan password falls back to --password.
        if (rowPassword.empty())
            rowPassword = password;
        auto refuse = [&](const char* reason) {
            err << path << ": line " << record.Line << " " << reason << "\n";
            return std::nullopt;
        };
        if (device.IP.empty())
            return refuse("has no address");
        if (tag.empty())
            return refuse("has no tag");
        // Refused before adding, so the list never grows beyond TWatchList::kMaxRows rows.
        if (setUp.List.Rows().size() >= TWatchList::kMaxRows)
            return refuse("is one row too many");
        const size_t known = setUp.List.Gateways().size();
        // An index equal to the earlier gateway count means a new gateway, whose password is
        // appended to keep Passwords parallel to Gateways. A repeated gateway must repeat its
        // password: rows for one address with "a" and then "b" refuse the later line.
        const size_t gateway = setUp.List.AddGateway(device);
        if (gateway == known)
            setUp.Passwords.push_back(rowPassword);
        else if (setUp.Passwords[gateway] != rowPassword)
            return refuse("gives another password for a gateway of an earlier line");
        // The row keeps the tag as text; the gateway's tag list is applied only after Connect
        // downloads it.
        setUp.List.AddRow(gateway, -1, tag, monitor::TagKind::Integer);
    }
    return setUp;
}

// FILE as a watch list saved by the window or as a plan; nothing, with the reason on err.
std::optional<TWatchSetUp> ReadWatchSetUp(const QString& path, const std::string& password, QTextStream& err)
{
    // Reads at most monitor::kMaxWatchFileBytes; any status other than Ok is reported as
    // unreadable.
    const FileReadResult file = ReadFileBytes(path.toStdString(), monitor::kMaxWatchFileBytes);
    if (file.Status != FileReadStatus::Ok) {
        err << "cannot read " << path << "\n";
        return std::nullopt;
    }
    std::optional<TWatchSetUp> setUp;
    // The content, not the file name, decides between a saved watch list and a plan.
    if (monitor::IsWatchFileText(file.Bytes)) {
        monitor::TWatchFileRead read = monitor::ReadWatchFile(file.Bytes);
        if (!read.List) {
            err << path << ": " << Latin1Text(monitor::WatchFileError(read)) << "\n";
            return std::nullopt;
        }
        setUp = TWatchSetUp{std::move(*read.List), {}};
        // A saved list carries no passwords, so every one of its gateways is checked with
        // --password.
        setUp->Passwords.assign(setUp->List.Gateways().size(), password);
    } else {
        setUp = ReadWatchPlan(path, password, err);
    }
    // A set-up without rows is refused here, so the tick loop always has something to read.
    if (setUp && setUp->List.Rows().empty()) {
        err << path << ": no tag to watch\n";
        return std::nullopt;
    }
    return setUp;
}

enum class Joined { Connected, NoResponse, Refused };

// The connect checks and the tag list of one gateway; its rows are then read. Messages name the
// gateway; `quiet` keeps those of a gateway that again gives no answer to itself.
Joined Connect(IPacketExchange& exchange, TWatchSetUp& setUp, TWatchPoller& poller, size_t gateway, bool quiet,
               QTextStream& err)
{
    // A copy, not a reference, because AddGateway below may change the list's gateways.
    const TDeviceData asked = setUp.List.Gateways()[gateway];
    const QString who = Latin1Text(monitor::GatewayLabel(asked));
    QString messages;
    QTextStream said(&messages);
    // Writes each non-empty line the check produced, prefixed by the gateway's label.
    auto tell = [&] {
        said.flush();
        for (const QString& line : messages.split('\n', Qt::SkipEmptyParts))
            err << who << ": " << line << "\n";
    };
    TDeviceData device;
    if (const auto refused = CheckGateway(exchange, asked.IP, asked.RemoteHost, setUp.Passwords[gateway], device, said)) {
        // Only kExitNoResponse counts as a silent gateway. Any other exit code is a refusal and is
        // always reported, even when `quiet` is set.
        if (*refused != kExitNoResponse) {
            tell();
            return Joined::Refused;
        }
        if (!quiet)
            tell();
        poller.SetGatewayOnline(asked, false);
        return Joined::NoResponse;
    }
    const monitor::TagListResult tags = DownloadTags(exchange, device);
    // A gateway with no configured tags still joins, with an empty tag list.
    if (!tags.Ok && tags.Message != qvs::monitor_texts::kNoConfiguredTags) {
        if (!quiet)
            err << who << ": " << CliLine(tags.Message);
        poller.SetGatewayOnline(asked, false);
        return Joined::NoResponse;
    }
    setUp.List.AddGateway(device);
    // Each row whose tag the gateway's list lacks is reported once, under its gateway and tag
    // name.
    for (unsigned id : poller.ApplyGatewayTags(setUp.List, gateway, tags.Tags))
        err << who << "/" << Latin1Text(setUp.List.Row(id)->TagName) << ": " << qvs::monitor_texts::kWatchTagMissing << "\n";
    poller.SetGatewayOnline(asked, true);
    return Joined::Connected;
}

// One tick as a line: its time, then each row as "gateway/tag=value" (with its alarm when there
// is one), "=-" for a value that did not convert, or ": " and why it has none.
QString TickLine(const TWatchList& list, const TWatchPoller& poller, const QDateTime& time)
{
    // The time comes first; each row is then appended after two spaces.
    QString line = time.toString("HH:mm:ss.zzz");
    for (const monitor::TWatchRow& row : list.Rows()) {
        const monitor::TWatchRowDisplay& shown = poller.Display(row.Id);
        line += "  " + Latin1Text(monitor::GatewayLabel(list.Gateways()[row.Gateway]) + "/" + row.TagName);
        switch (shown.State) {
        case monitor::WatchRowState::Answered:
            line += "=" + Latin1Text(shown.Value);
            if (shown.AlarmState != 0)
                line += " [" + Latin1Text(shown.Alarm) + "]";
            break;
        case monitor::WatchRowState::NoValue:
            line += "=" + QString(qvs::monitor_texts::kWatchNoValue);
            break;
        case monitor::WatchRowState::TagMissing:
            line += ": " + QString(qvs::monitor_texts::kWatchTagMissing);
            break;
        // A row still waiting prints the same no-response text as a silent gateway.
        case monitor::WatchRowState::NoResponse:
        case monitor::WatchRowState::Waiting:
            line += ": " + QString(qvs::monitor_texts::kWatchNoResponse);
            break;
        }
    }
    return line;
}

}  // namespace

int RunWatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Watches tags of several gateways together, as the watch window does: each tick reads every "
        "row's tag (one READ each, one gateway after another) and prints a line, or the recording's "
        "CSV row. The next tick starts INTERVAL ms after the end of the previous one. A gateway that "
        "does not answer has its rows marked and is tried again each tick. Ends after N ticks, or on "
        "Ctrl+C. Exit 0 when a gateway answered, 3 when none ever did, 2 for a FILE that cannot be read.");
    parser.addHelpOption();
    parser.addPositionalArgument(
        "FILE", "A watch list saved by the watch window, or a CSV plan with the header "
                "address,remote,password,tag (tag: a name or an index from 'qvsctl tags').");
    parser.addOption({"password", "The administrator password of every gateway without one in FILE.", "PW"});
    parser.addOption({"interval", "Milliseconds from the end of a tick to the next, 200 to 60000 "
                                  "(default: the watch list's, else 1000).", "MS"});
    parser.addOption({"count", "Ticks to run (default: until Ctrl+C).", "N"});
    parser.addOption({"csv", "Also write the recording's CSV (time, then a column per row) to OUT, appending; "
                             "'-' writes the CSV alone to standard output.", "OUT"});
    AddExchangeOptions(parser);
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    bool intervalOk = true, countOk = true;
    // Options that are absent leave interval 0 and count -1; a count of -1 makes the tick loop run
    // until Ctrl+C.
    const int interval = parser.isSet("interval") ? parser.value("interval").toInt(&intervalOk) : 0;
    const int count = parser.isSet("count") ? parser.value("count").toInt(&countOk) : -1;
    const std::optional<int> timeout = TimeoutOption(parser);
    // An interval outside the list's limits, a non-numeric or non-positive count, or an invalid
    // timeout gives the usage line.
    if (positional.size() != 1 || !intervalOk || !countOk || (parser.isSet("count") && count <= 0) || !timeout ||
        (parser.isSet("interval") &&
         (interval < TWatchList::kMinIntervalMs || interval > TWatchList::kMaxIntervalMs))) {
        err << kUsage;
        return kExitUsage;
    }
    std::optional<TWatchSetUp> setUp =
        ReadWatchSetUp(positional[0], Latin1Bytes(parser.value("password")), err);
    // An unreadable or invalid FILE ends with the usage exit code.
    if (!setUp)
        return kExitUsage;
    TWatchList& list = setUp->List;
    if (parser.isSet("interval"))
        list.SetIntervalMs(interval);
    const QString csv = parser.value("csv");
    // "-" puts the CSV alone on standard output; any other value names a file that StartRecording
    // appends to.
    const bool csvOnly = csv == "-";

    // The exchange goes through the remote host's proxies when at least one gateway has a remote
    // host.
    bool remote = false;
    for (const TDeviceData& gateway : list.Gateways())
        remote = remote || !gateway.RemoteHost.empty();
    const auto exchange = MakeExchange(remote, parser.value("options").toStdString(), *timeout);
    TWatchPoller poller;
    poller.SetSeparator(kDecimalPoint);
    bool anyAnswer = false;
    std::vector<bool> connected(list.Gateways().size(), false);
    // The first round of connecting is not quiet, so every silent gateway is reported once.
    for (size_t gateway = 0; gateway < connected.size(); ++gateway) {
        const Joined joined = Connect(*exchange, *setUp, poller, gateway, false, err);
        if (joined == Joined::Refused)
            return kExitRefused;
        connected[gateway] = joined == Joined::Connected;
        anyAnswer = anyAnswer || connected[gateway];
    }

    poller.Play();
    // In CSV-only mode the header line is written first, and each tick then writes report.CsvLine.
    if (csvOnly) {
        out << Latin1Text(monitor::WatchCsvHeader(list)) << "\n";
        poller.SetColumns(list);
    } else if (!csv.isEmpty()) {
        if (const auto message = poller.StartRecording(list, csv.toStdString())) {
            err << CliLine(*message);
            return kExitRefused;
        }
    } else {
        poller.SetColumns(list);
    }

    const InterruptStop interrupt;
    int ticksRun = 0;
    for (int tick = 0; count < 0 || tick < count; ++tick) {
        // The wait runs from the end of the previous tick, and Ctrl+C cuts it short; the first
        // tick starts at once.
        if (tick > 0)
            WaitUnlessStopped(list.IntervalMs(), interrupt.Token());
        if (interrupt.Token().Stopped())
            break;
        // From the second tick on, gateways that are not connected are tried again with `quiet`,
        // so their repeated silence adds no messages.
        for (size_t gateway = 0; tick > 0 && gateway < connected.size(); ++gateway) {
            if (connected[gateway])
                continue;
            const Joined joined = Connect(*exchange, *setUp, poller, gateway, true, err);
            if (joined == Joined::Refused)
                return kExitRefused;
            connected[gateway] = joined == Joined::Connected;
            anyAnswer = anyAnswer || connected[gateway];
        }
        ++ticksRun;
        // Taken before the tick, so the printed time is when the tick's reads began.
        const QDateTime start = QDateTime::currentDateTime();
        const monitor::TWatchTickReport report = poller.Tick(*exchange, list, interrupt.Token());
        for (const std::string& message : report.Messages)
            err << CliLine(message);
        if (csvOnly)
            out << Latin1Text(report.CsvLine) << "\n";
        else
            out << TickLine(list, poller, start) << "\n";
        out.flush();
    }
    poller.Stop();
    // kExitNoResponse only when at least one tick ran and no gateway answered, neither while
    // connecting nor in any tick.
    if (ticksRun > 0 && !anyAnswer && !poller.AnyAnswer()) {
        err << CliLine(qvs::protocol_texts::kNoResponse);
        return kExitNoResponse;
    }
    return kExitOk;
}

}  // namespace qvs::cli
