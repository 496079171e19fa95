/*
 * Runs the props command, which reads or changes a gateway's properties the way the properties
 * dialog does. A table of sub-commands gives each one its usage, help text, options, a rule for
 * which option combinations make a valid call, and the function that performs it; with no
 * sub-command name, the read-only show is used. RunPropsCommand picks the entry, builds the parser
 * from it, validates the arguments, builds one exchange, and hands a Context holding the parser,
 * exchange and target to the entry's run function. The setters check lengths and values locally
 * before sending, and the user and administrator setters first compare the typed password with the
 * one the gateway reports.
 */
#include "command_props.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "device_properties.h"
#include "ip_address_rules.h"
#include "latin1_text.h"
#include "protocol_texts.h"
#include "text_format.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace qvs::cli {
namespace {

// The dialog's text fields take at most 20 characters.
constexpr int kMaxFieldLength = 20;
// The single text form used for dates and times, both when reading --time and when show prints the
// clock.
const char* const kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// What every sub-command has once its arguments are read.
struct Context {
    const QCommandLineParser& parser;
    IPacketExchange& exchange;
    PropsTarget target;
    QTextStream& out;
    QTextStream& err;

    // Option text as the 8-bit bytes sent to the gateway; ParseArguments has already refused
    // non-Latin-1 characters in the password, user and hostname options.
    std::string Latin1(const char* option) const { return Latin1Bytes(parser.value(option)); }
};

// One row of the sub-command table; name is matched against the word that follows the command.
struct SubCommand {
    const char* name;
    const char* usage;
    const char* description;
    std::function<void(QCommandLineParser&)> addOptions;
    // False when the options given do not make a call of this sub-command.
    std::function<bool(const QCommandLineParser&)> usable;
    std::function<int(Context&)> run;
};

// The messages of a failed step, in order; the exit code tells whether an answer came.
int ReportErrors(const std::vector<std::string>& errors, QTextStream& err)
{
    // Every message is printed. A single no-response message among them makes the code
    // no-response, even if the other messages are refusals.
    bool noResponse = false;
    for (const std::string& error : errors) {
        err << CliLine(error);
        noResponse = noResponse || error == qvs::protocol_texts::kNoResponse;
    }
    return noResponse ? kExitNoResponse : kExitRefused;
}

// A finished result prints its information line on out. Otherwise the messages are printed, and
// the exit code follows the result's status rather than the text of the messages.
int Report(const PropsResult& result, QTextStream& out, QTextStream& err)
{
    if (result.Done()) {
        out << CliLine(result.Information);
        return kExitOk;
    }
    ReportErrors(result.Errors, err);
    return result.Result == PropsResult::Status::NoResponse ? kExitNoResponse : kExitRefused;
}

int Refuse(const std::string& message, QTextStream& err)
{
    err << CliLine(message);
    return kExitRefused;
}

// A text longer than the dialog's field would take; nothing when it fits.
std::optional<std::string> TooLong(const QCommandLineParser& parser, std::initializer_list<const char*> options)
{
    // Options are checked in the order given and the first one over 20 characters is reported; an
    // option not given reads as empty and passes. Length is counted in Qt characters, so for
    // example a 21-character host name is refused.
    for (const char* option : options)
        if (parser.value(option).size() > kMaxFieldLength)
            return FormatText(texts::kFieldTooLong, {option, std::to_string(kMaxFieldLength)});
    return std::nullopt;
}

// Converts the gateway's clock value into the shared format through its split fields.
QString DateTimeText(LocalDateTime value)
{
    const DateTimeFields f = SplitLocalDateTime(value);
    return QDateTime(QDate(f.Year, f.Month, f.Day), QTime(f.Hour, f.Minute, f.Second)).toString(kDateTimeFormat);
}

std::optional<LocalDateTime> ParseDateTimeText(const QString& text)
{
    // Only the exact format, after trimming, is accepted; text in another layout, or naming a day
    // that does not exist, gives nothing. Seconds are required, and milliseconds are set to 0.
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), kDateTimeFormat);
    if (!parsed.isValid())
        return std::nullopt;
    const QDate d = parsed.date();
    const QTime t = parsed.time();
    return MakeLocalDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), 0});
}

int ShowProps(Context& c)
{
    // Network data is read first and general properties second. A failure of either, or data
    // missing without any message, ends the command with the collected messages.
    const NetworkRead network = GetKavroNetwork(c.exchange, c.target);
    if (!network.Errors.empty() || !network.Network)
        return ReportErrors(network.Errors, c.err);
    const GeneralRead general = GetKavroGralProps(c.exchange, c.target);
    if (!general.Errors.empty() || !general.Log)
        return ReportErrors(general.Errors, c.err);

    const TKavroNetwork& n = *network.Network;
    const TKavroLog& log = *general.Log;
    // Texts from the gateway are Latin-1 bytes and are widened to Qt text.
    const auto text = [](const std::string& value) { return Latin1Text(value); };
    // --json prints the same values as the text form, with DHCP and the log enable flag as
    // booleans and the log settings nested under Log.
    if (c.parser.isSet("json")) {
        const QJsonObject object{
            {"HostName", text(n.HostName)},
            {"DHCP", n.DHCP},
            {"IP", text(n.IP)},
            {"Netmask", text(n.Netmask)},
            {"Gateway", text(n.Gateway)},
            {"FstDns", text(n.FstDns)},
            {"SndDns", text(n.SndDns)},
            {"UserName", text(general.UserName.value_or(""))},
            {"DateTime", DateTimeText(*general.Time)},
            {"Log", QJsonObject{{"Enable", log.Enable}, {"Interval", log.Interval}, {"Count", log.Count}}},
        };
        c.out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        return kExitOk;
    }
    const auto line = [&](const char* label, const QString& value) { c.out << label << ": " << value << "\n"; };
    const auto yesNo = [](bool value) { return QString(value ? qvs::protocol_texts::kYes : qvs::protocol_texts::kNo); };
    line("Host name", text(n.HostName));
    line("DHCP", yesNo(n.DHCP));
    line("IP", text(n.IP));
    line("Netmask", text(n.Netmask));
    line("Gateway", text(n.Gateway));
    line("Preferred DNS Server", text(n.FstDns));
    line("Alternative DNS Server", text(n.SndDns));
    // A missing user name is shown as empty.
    line("Username", text(general.UserName.value_or("")));
    line("Date and time", DateTimeText(*general.Time));
    line("Log enabled", yesNo(log.Enable));
    line("Log interval", QString::number(log.Interval));
    line("Tags logged", QString::number(log.Count));
    return kExitOk;
}

int SetNet(Context& c)
{
    // Over-long values are refused before any exchange with the gateway.
    if (const auto tooLong = TooLong(c.parser, {"hostname", "password"}))
        return Refuse(*tooLong, c.err);
    // As the dialog opens: the gateway's network data fills the fields the options leave alone.
    const NetworkRead read = GetKavroNetwork(c.exchange, c.target);
    // Messages that come with usable network data are printed as warnings and the command
    // continues; only missing data stops it.
    if (!read.Network)
        return ReportErrors(read.Errors, c.err);
    for (const std::string& error : read.Errors)
        c.err << CliLine(error);
    // The gateway's own values are checked as well, because any field the options leave alone is
    // sent back exactly as read.
    if (const auto malformed = NetworkFormatError(*read.Network))
        return Refuse(*malformed, c.err);

    TKavroNetwork network = *read.Network;
    // DHCP follows the option alone: leaving out --dhcp turns DHCP off, whatever the gateway had.
    network.DHCP = c.parser.isSet("dhcp");
    const std::pair<const char*, std::string*> addresses[] = {
        {"ip", &network.IP}, {"netmask", &network.Netmask}, {"gateway", &network.Gateway},
        {"dns1", &network.FstDns}, {"dns2", &network.SndDns}};
    // Each given address goes through TEditIPAddrRules and is stored in its normalized text, and
    // the first refused address ends the command; addresses not given keep the gateway's values.
    for (const auto& [option, field] : addresses) {
        if (!c.parser.isSet(option))
            continue;
        // Each address goes through the address field's rules, as typed into the dialog.
        TEditIPAddrRules rules;
        if (const auto error = rules.SetText(c.Latin1(option)))
            return Refuse(*error, c.err);
        *field = rules.Text();
    }
    if (c.parser.isSet("hostname"))
        network.HostName = c.Latin1("hostname");
    // The complete record is checked as a whole; the password is sent along with the network data
    // and is not checked here.
    if (const auto failure = IsValidNetwork(network, true))
        return Refuse(failure->Message, c.err);
    return Report(SetKavroNetwork(c.exchange, c.target, c.Latin1("password"), network), c.out, c.err);
}

// The user and administrator changes check the typed password against the one GETADMIN reports.
std::optional<int> CheckPassword(Context& c)
{
    // Any message from the GETADMIN read stops the command, unlike the network read in SetNet.
    const AdminPasswordRead admin = ReadAdminPassword(c.exchange, c.target);
    if (!admin.Errors.empty())
        return ReportErrors(admin.Errors, c.err);
    if (const auto mismatch = CheckDevicePassword(c.Latin1("password"), admin.AdminPassword))
        return Refuse(*mismatch, c.err);
    return std::nullopt;
}

int SetUser(Context& c)
{
    if (const auto tooLong = TooLong(c.parser, {"password", "user", "user-password"}))
        return Refuse(*tooLong, c.err);
    // An empty --user is allowed and only warned about; the usable rule only requires that the
    // option appear.
    if (c.parser.value("user").isEmpty())
        c.err << CliLine(qvs::protocol_texts::kEmptyUsername);
    if (const auto exit = CheckPassword(c))
        return *exit;
    return Report(SetKavroUser(c.exchange, c.target, c.Latin1("user"), c.Latin1("user-password")), c.out, c.err);
}

int SetAdmin(Context& c)
{
    if (const auto tooLong = TooLong(c.parser, {"password", "new-password"}))
        return Refuse(*tooLong, c.err);
    if (const auto exit = CheckPassword(c))
        return *exit;
    return Report(SetKavroAdmin(c.exchange, c.target, c.Latin1("new-password")), c.out, c.err);
}

int SetTime(Context& c)
{
    // Starts from this computer's local time, which --now relies on; --time replaces it. The
    // usable rule ensures exactly one of the two is given.
    std::optional<LocalDateTime> value = CurrentLocalDateTime();
    if (c.parser.isSet("time")) {
        value = ParseDateTimeText(c.parser.value("time"));
        if (!value) {
            c.err << CliLine(FormatText(texts::kNotADateTime, c.parser.value("time").toStdString()));
            // A malformed --time is a usage error, not a refusal.
            return kExitUsage;
        }
    }
    return Report(SetKavroDateTime(c.exchange, c.target, *value), c.out, c.err);
}

int SetLog(Context& c)
{
    // The --interval and --count text is parsed here, and a non-number is refused with
    // ReadLogInput's message; CheckLogValues then applies the ranges. --disable simply means
    // enable is unset.
    const LogInput input = ReadLogInput(c.parser.isSet("enable"), c.parser.value("interval").toStdString(),
                                        c.parser.value("count").toStdString());
    if (!input.Log)
        return Refuse(input.Error, c.err);
    if (const auto error = CheckLogValues(*input.Log))
        return Refuse(*error, c.err);
    return Report(SetKavroLog(c.exchange, c.target, *input.Log), c.out, c.err);
}

const std::vector<SubCommand>& SubCommands()
{
    // Built once, on the first call. The elements keep their addresses, so RunPropsCommand can
    // hold a pointer to the chosen one.
    static const std::vector<SubCommand> commands = {
        {"set-net",
         "qvsctl props set-net HOST --password PW (--dhcp | --ip A --netmask M --gateway G [--dns1 A] [--dns2 A]) "
         "[--hostname H]",
         "Writes a gateway's network data as the properties dialog does: reads GETNET (options not given keep "
         "the gateway's values), checks the addresses, then SETNET (the gateway checks the password) and RESET. "
         "With --dhcp all five addresses are sent as 0.0.0.0.",
         [](QCommandLineParser& p) {
             p.addOption({"password", "The administrator password.", "PW"});
             p.addOption({"dhcp", "The gateway takes its address from DHCP."});
             p.addOption({"ip", "IP address.", "A"});
             p.addOption({"netmask", "Netmask.", "M"});
             p.addOption({"gateway", "Default gateway.", "G"});
             p.addOption({"dns1", "Preferred DNS server.", "A"});
             p.addOption({"dns2", "Alternative DNS server.", "A"});
             p.addOption({"hostname", "Host name (at most 20 characters).", "H"});
         },
         [](const QCommandLineParser& p) {
             // With --dhcp no address may be given; without it, ip, netmask and gateway are all
             // required and the DNS servers are optional.
             const bool fixed = p.isSet("ip") && p.isSet("netmask") && p.isSet("gateway");
             const bool anyAddress = p.isSet("ip") || p.isSet("netmask") || p.isSet("gateway") || p.isSet("dns1")
                                     || p.isSet("dns2");
             return p.isSet("password") && (p.isSet("dhcp") ? !anyAddress : fixed);
         },
         SetNet},
        {"set-user", "qvsctl props set-user HOST --password PW --user NAME --user-password P",
         "Sets the standard user (the only user of the gateway's web site) after checking PW against the "
         "administrator password the gateway reports.",
         [](QCommandLineParser& p) {
             p.addOption({"password", "The administrator password.", "PW"});
             p.addOption({"user", "The standard user's name; empty disables authentication.", "NAME"});
             p.addOption({"user-password", "The standard user's new password.", "P"});
         },
         [](const QCommandLineParser& p) {
             return p.isSet("password") && p.isSet("user") && p.isSet("user-password");
         },
         SetUser},
        {"set-admin", "qvsctl props set-admin HOST --password PW --new-password P",
         "Sets the administrator password after checking PW against the one the gateway reports.",
         [](QCommandLineParser& p) {
             p.addOption({"password", "The administrator password.", "PW"});
             p.addOption({"new-password", "The new administrator password.", "P"});
         },
         [](const QCommandLineParser& p) { return p.isSet("password") && p.isSet("new-password"); }, SetAdmin},
        {"set-time", "qvsctl props set-time HOST (--now | --time \"YYYY-MM-DD hh:mm:ss\")",
         "Sets the gateway's clock (local time); no password is asked.",
         [](QCommandLineParser& p) {
             p.addOption({"now", "This computer's local time."});
             p.addOption({"time", "The date and time, as YYYY-MM-DD hh:mm:ss.", "T"});
         },
         [](const QCommandLineParser& p) { return p.isSet("now") != p.isSet("time"); }, SetTime},
        {"set-log", "qvsctl props set-log HOST (--enable | --disable) --interval S --count N",
         "Sets the log of a gateway with a \"-R\" firmware: interval 10..3600 seconds, 0..16 tags logged from "
         "the first; no password is asked.",
         [](QCommandLineParser& p) {
             p.addOption({"enable", "Log enabled."});
             p.addOption({"disable", "Log disabled."});
             p.addOption({"interval", "Log interval in seconds (10..3600).", "S"});
             p.addOption({"count", "Tags logged, from the first tag (0..16).", "N"});
         },
         [](const QCommandLineParser& p) {
             return p.isSet("enable") != p.isSet("disable") && p.isSet("interval") && p.isSet("count");
         },
         SetLog},
    };
    return commands;
}

}  // namespace

int RunPropsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // The default show entry lives on the stack for this call only; its usable rule accepts any
    // options.
    SubCommand show{"", "qvsctl props HOST [--json]",
                    "Reads a gateway's properties as the properties dialog does (GETNET and GETLOG, then "
                    "GETADMIN, GETUSER, GETTIME and GETLOG) and prints them; no password is asked.",
                    [](QCommandLineParser& p) { p.addOption({"json", "Print a JSON object."}); },
                    [](const QCommandLineParser&) { return true; }, ShowProps};
    const SubCommand* command = &show;
    QStringList args = arguments;
    // A following word that names a sub-command selects it: the name is appended to the first
    // argument for help and usage and then removed, so HOST becomes the first positional. A host
    // spelled like a sub-command name is therefore always taken as the sub-command.
    if (args.size() > 1) {
        for (const SubCommand& sub : SubCommands()) {
            if (args[1] == sub.name) {
                command = &sub;
                args[0] += QString(" ") + sub.name;
                args.removeAt(1);
                break;
            }
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(command->description);
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's LAN address (host[:port]).");
    parser.addOption({"remote", "Reach the gateway as RHOST, through the configured proxy.", "RHOST"});
    AddExchangeOptions(parser);
    command->addOptions(parser);
    // Only the default help lists the sub-commands' usage lines.
    if (command == &show) {
        QString more = "\nSub-commands (each with --help):\n";
        for (const SubCommand& sub : SubCommands())
            more += QString("  %1\n").arg(sub.usage);
        parser.setApplicationDescription(QString(command->description) + "\n" + more);
    }
    if (const auto exit = ParseArguments(parser, args, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    const std::optional<int> timeout = TimeoutOption(parser);
    // Every sub-command needs exactly one non-blank HOST and a positive time-out, besides its own
    // option rule.
    if (positional.size() != 1 || positional[0].trimmed().isEmpty() || !timeout || !command->usable(parser)) {
        err << "usage: " << command->usage << " [--remote RHOST] [--options FILE] [--timeout MS]\n";
        return kExitUsage;
    }

    const std::string remote = parser.value("remote").toStdString();
    // One exchange serves the whole sub-command, and it uses the proxy only when --remote is
    // given.
    const auto exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), *timeout);
    Context context{parser, *exchange, {positional[0].toStdString(), remote}, out, err};
    return command->run(context);
}

}  // namespace qvs::cli
