/*
 * Runs the history command. With one HOST|MAC it resolves the gateway's MAC and prints that
 * gateway's kept entries, either as aligned columns or as JSON. With restore HOST ENTRY it checks
 * the gateway, reads the chosen entry from the history store and sends it back through the common
 * send sequence. RunHistoryCommand parses and validates the arguments, opens two stores from the
 * history options, and then hands over to Restore, or to GatewayMac followed by PrintList.
 * GatewayMac and Restore each build their own packet exchange from --remote, --options and the
 * time-out, and both normalize MACs the same way, so store lookups match the keys the entries are
 * kept under.
 */
#include "command_history.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "command_send.h"
#include "config_flavours.h"
#include "config_texts.h"
#include "gateway_check.h"
#include "gateway_connect.h"
#include "history_options.h"
#include "latin1_text.h"
#include "protocol_texts.h"
#include "text_format.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace qvs::cli {

namespace {

// Shorthand for turning the many std::string fields below into Qt text; the bytes are read as
// UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The MAC of HOST|MAC: a MAC as it is; a host by asking the gateway who it is, or, when it
// does not answer, by the host of the entries kept (the newest entry of a gateway that names
// it). Nothing, with the message on err and the exit code, when neither finds it.
std::optional<std::string> GatewayMac(const QCommandLineParser& parser, const QString& target, int timeout,
                                      history::THistoryStore& store, int& code, QTextStream& err)
{
    // A target that already parses as a MAC is returned in its normalized form and no gateway is
    // contacted; only a host goes on to the network.
    if (const auto mac = history::NormalizedMac(target.toStdString())) return mac;
    const std::string host = target.toStdString();
    const std::string remote = parser.value("remote").toStdString();
    // The exchange goes through the proxy only when --remote names a remote host; --options picks
    // the qvs.ini the proxy is read from.
    const auto exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), timeout);
    const GatewayIdentity identity = ReadGatewayIdentity(*exchange, host, remote);
    // An answer that names no MAC is treated like no answer and falls through to the kept entries.
    // A MAC the normalizer rejects is still returned as the gateway gave it.
    if (identity.Result == GatewayIdentity::Outcome::Found && !identity.Device.MAC.empty())
        return history::NormalizedMac(identity.Device.MAC).value_or(identity.Device.MAC);
    // Fallback: each gateway in the store is judged by the first entry of its list, the newest, so
    // a host matches only the gateway it was last kept for. An entry host such as "gw via proxy",
    // made through a remote host, also matches the bare target "gw".
    for (const std::string& mac : store.Gateways()) {
        const history::TListResult list = store.List(mac);
        if (!list.Entries.empty() && (list.Entries.front().Host == host ||
                                      list.Entries.front().Host.starts_with(host + " via ")))
            return mac;
    }
    // Neither way found the MAC. Both the message and the exit code follow the gateway's outcome:
    // a silent gateway gives the no-response code, and any other outcome, including an answer
    // without a MAC, gives the refused code.
    err << CliLine(identity.Result == GatewayIdentity::Outcome::NoResponse ? qvs::protocol_texts::kNoResponse
                                                                           : qvs::protocol_texts::kNotValidResponse);
    code = identity.Result == GatewayIdentity::Outcome::NoResponse ? kExitNoResponse : kExitRefused;
    return std::nullopt;
}

// Prints one gateway's entries in the order the store's list gives them and numbers them from 1;
// these numbers are what restore accepts as ENTRY.
void PrintList(const history::THistoryStore& store, const std::string& mac, const history::TListResult& list,
               bool json, QTextStream& out)
{
    const QString folder = Q(store.GatewayFolder(mac));
    if (json) {
        QJsonArray entries;
        int number = 0;
        for (const history::THistoryEntry& e : list.Entries)
            entries.append(QJsonObject{{"number", ++number},       {"id", Q(e.Id)},
                                       {"time", Q(e.Time)},        {"action", Q(e.Action)},
                                       {"model", Q(e.Model)},      {"firmware", Q(e.Firmware)},
                                       {"host", Q(e.Host)},        {"tags", e.TagCount},
                                       {"sha256", Q(e.Sha256)},    {"file", Q(store.EntryPath(mac, e))}});
        // The notice key appears only when the store reported one, so a JSON reader must treat it
        // as optional.
        QJsonObject report{{"gateway", Q(mac)}, {"folder", folder}, {"entries", entries}};
        if (!list.Notice.empty()) report["notice"] = Q(list.Notice);
        out << QJsonDocument(report).toJson();
        return;
    }
    out << CliLine(FormatText(texts::kHistoryOf, {mac, folder.toStdString()}));
    // An empty history still prints the heading line, followed by a single line saying there are
    // no entries.
    if (list.Entries.empty()) {
        out << CliLine(texts::kNoHistoryEntries);
        return;
    }
    // Each column starts as wide as its header (ACTION 6, MODEL 5, FIRMWARE 8, HOST 4) and grows
    // to its longest value, counted in bytes; for example, a 9-byte model widens MODEL from 5 to
    // 9.
    int actionWidth = 6, modelWidth = 5, firmwareWidth = 8, hostWidth = 4;
    for (const history::THistoryEntry& e : list.Entries) {
        actionWidth = std::max(actionWidth, static_cast<int>(e.Action.size()));
        modelWidth = std::max(modelWidth, static_cast<int>(e.Model.size()));
        firmwareWidth = std::max(firmwareWidth, static_cast<int>(e.Firmware.size()));
        hostWidth = std::max(hostWidth, static_cast<int>(e.Host.size()));
    }
    // Writes one row: number and tag count are right-aligned, the other columns left-aligned, with
    // two spaces between columns. The time column is fixed at 24 and the entry id comes last
    // without padding; leftJustified pads but never cuts, so a longer value simply pushes the rest
    // of the row right.
    const auto row = [&](const QString& number, const QString& time, const QString& action, const QString& model,
                         const QString& firmware, const QString& host, const QString& tags, const QString& id) {
        out << number.rightJustified(3) << "  " << time.leftJustified(24) << "  " << action.leftJustified(actionWidth)
            << "  " << model.leftJustified(modelWidth) << "  " << firmware.leftJustified(firmwareWidth) << "  "
            << host.leftJustified(hostWidth) << "  " << tags.rightJustified(4) << "  " << id << "\n";
    };
    row("#", "TIME (UTC)", "ACTION", "MODEL", "FIRMWARE", "HOST", "TAGS", "ENTRY");
    int number = 0;
    for (const history::THistoryEntry& e : list.Entries)
        row(QString::number(++number), Q(e.Time), Q(e.Action), Q(e.Model), Q(e.Firmware), Q(e.Host),
            QString::number(e.TagCount), Q(e.Id));
}

// Restores one entry. positional holds restore, HOST and ENTRY, a shape RunHistoryCommand has
// already checked. The entry is read from store, and the send itself may keep new entries through
// keep.
int Restore(const QCommandLineParser& parser, const QStringList& positional, int timeout,
            history::THistoryStore& store, history::THistoryStore* keep, QTextStream& out, QTextStream& err)
{
    // The send options mark this send with the restore action; --yes and --backup pass straight
    // through to the send sequence.
    TSendOptions options{positional[1].toStdString(), parser.value("remote").toStdString(), parser.isSet("yes"),
                         parser.isSet("backup"), history::kRestore};
    const auto exchange = MakeExchange(!options.Remote.empty(), parser.value("options").toStdString(), timeout);
    TDeviceData device;
    // The gateway is checked, and device filled, before the store is touched, because the entry is
    // looked up under the MAC the gateway reports rather than under the host typed.
    if (const auto refused =
            CheckGateway(*exchange, options.Host, options.Remote, Latin1Bytes(parser.value("password")), device, err))
        return *refused;
    const std::string mac = history::NormalizedMac(device.MAC).value_or(device.MAC);
    const history::TListResult list = store.List(mac);
    // The list is read here only to surface the store's notice for this gateway; the entry itself
    // is located by Find.
    if (!list.Notice.empty()) err << "note: " << CliLine(list.Notice);
    const std::optional<history::THistoryEntry> entry = store.Find(mac, positional[2].toStdString());
    if (!entry) {
        // An unknown entry number or name ends the command here with the refused code and nothing
        // sent.
        err << CliLine(FormatText(texts::kNoHistoryEntry, {mac, positional[2].toStdString(), mac}));
        return kExitRefused;
    }
    // An entry that cannot be read, or whose text is not a recognized configuration, is refused
    // with the store's or the parser's message, again before anything reaches the gateway.
    const history::TEntryRead read = store.Read(mac, *entry);
    if (!read.Kvr) {
        err << CliLine(read.Error);
        return kExitRefused;
    }
    const std::string path = store.EntryPath(mac, *entry);
    // The entry's file path is passed along so that messages can name the file.
    const std::unique_ptr<TConfigContent> content = OpenConfigText(*read.Kvr, path);
    if (!content) {
        err << CliLine(FormatText(qvs::config_texts::kFileNotRecognized, path));
        return kExitRefused;
    }
    // The announcing line is written before the send, so it comes ahead of the send sequence's own
    // output.
    out << CliLine(FormatText(texts::kRestoring, {entry->Id, entry->Action, entry->Time,
                                                  std::to_string(entry->TagCount), options.Host}));
    // The keeper records the restore's own entries in keep, which is opened separately from the
    // store the entry was read from.
    history::THistoryKeeper keeper(keep);
    return SendToCheckedGateway(*exchange, device, *content, options, keeper, out, err);
}

}  // namespace

// Parses the history command line, checks its shape, opens the stores and runs either the listing
// or the restore; the return value is the process exit code.
int RunHistoryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The configurations sent to and got from a gateway, kept by send, get and fleet.\n"
        "  HOST|MAC                   lists a gateway's entries, newest first (#1)\n"
        "  restore HOST ENTRY         sends an entry (its number or name) back to the gateway\n"
        "                             with the whole send sequence, as 'qvsctl send' does\n"
        "A host is asked for its MAC; when it does not answer, the host of the kept entries\n"
        "names the gateway.");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST|MAC | restore HOST ENTRY", "what to do");
    parser.addOption({"json", "List the entries as JSON."});
    parser.addOption({"password", "restore: the administrator password.", "PW"});
    parser.addOption({"yes", "restore: send without asking to confirm the overwrite."});
    parser.addOption({"backup", "restore: keep the gateway's configuration as \"before send\" first."});
    parser.addOption({"remote", "The remote host through which the gateway is reached (HTTP proxy of qvs.ini).", "RHOST"});
    AddExchangeOptions(parser);
    AddHistoryOptions(parser);
    // A parse error, --help, or a password outside Latin-1 ends the command here.
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    const std::optional<int> timeout = TimeoutOption(parser);
    // restore is recognized only as the first positional, so a lone target literally named restore
    // becomes a usage error rather than a listing.
    const bool restore = !positional.isEmpty() && positional[0] == "restore";
    // A restore needs exactly HOST and ENTRY after the verb plus a password, takes no --json, and
    // cannot both back up the gateway and keep no history. A listing needs exactly one target.
    // Both need a positive --timeout.
    const bool usable = timeout && (restore ? positional.size() == 3 && parser.isSet("password") &&
                                                  !parser.isSet("json") &&
                                                  !(parser.isSet("backup") && parser.isSet("no-history"))
                                            : positional.size() == 1);
    if (!usable) {
        err << "usage: qvsctl history HOST|MAC [--json] [--history DIR]\n"
               "       qvsctl history restore HOST ENTRY --password PW [--yes] [--backup] [--remote RHOST] "
               "[--history DIR | --no-history]\n";
        return kExitUsage;
    }
    // Two stores are opened from the same options, the first with an extra true argument. Restore
    // reads from the first and keeps its sends through the second; listing uses only the first.
    // Failure to open either one is a usage error.
    auto store = HistoryStoreOption(parser, err, true);
    auto keep = HistoryStoreOption(parser, err);
    if (!store || !keep) return kExitUsage;
    if (restore) return Restore(parser, positional, *timeout, **store, keep->get(), out, err);

    // Stays kExitOk unless GatewayMac fails and sets it.
    int code = kExitOk;
    const std::optional<std::string> mac = GatewayMac(parser, positional[0], *timeout, **store, code, err);
    if (!mac) return code;
    // The list is read again for the resolved MAC, even when the GatewayMac fallback already read
    // it.
    const history::TListResult list = (*store)->List(*mac);
    if (!list.Notice.empty()) err << "note: " << CliLine(list.Notice);
    PrintList(**store, *mac, list, parser.isSet("json"), out);
    return kExitOk;
}

}  // namespace qvs::cli
