/*
 * Implements `qvsctl kvr diff`, which compares two configurations and prints the result as text or
 * JSON. Side A is always a kvr file. Side B is either a second file or the configuration read from
 * a gateway through CheckGateway and ReadGatewayConfig. Both sides become whole TKavroConfig
 * records, CompareConfigs compares them, and the exit code tells equal from different. Every read
 * failure writes to err and returns before anything is printed on out.
 */
#include "kvr_diff.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "config_comparison.h"
#include "config_flavours.h"
#include "config_texts.h"
#include "gateway_check.h"
#include "latin1_text.h"
#include "qprot_errors.h"
#include "text_format.h"
#include "transfer_progress.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace qvs::cli {

namespace {

// A kvr file's whole configuration; nothing, with the message on err, for a file that cannot be
// read.
std::unique_ptr<TKavroConfig> ReadRecord(const QString& file, char separator, QTextStream& err)
{
    const std::string path = file.toStdString();
    // Both failures return null, each with its own message. A file that OpenConfigFile does not
    // recognise gets the standard text with the path. Content that fails to convert gets the file
    // name followed by the conversion error.
    const auto content = OpenConfigFile(path, separator);
    if (!content) {
        err << QString::fromStdString(FormatText(qvs::config_texts::kFileNotRecognized, path)) << "\n";
        return nullptr;
    }
    try {
        return std::make_unique<TKavroConfig>(GetAllConfigOf(*content));
    } catch (const ConversionError& e) {
        err << file << ": " << e.what() << "\n";
        return nullptr;
    }
}

// What the gateway at HOST holds, read with the connect checks and the get sequence of
// `qvsctl get`; nothing, with the messages on err and the exit code, when it cannot be read.
std::unique_ptr<TKavroConfig> ReadGateway(const QCommandLineParser& parser, int timeout, QString& described,
                                          int& code, QTextStream& err)
{
    const std::string host = parser.value("gateway").toStdString();
    const std::string remote = parser.value("remote").toStdString();
    // The exchange goes through a remote host only when --remote holds a non-empty value.
    auto exchange = MakeExchange(!remote.empty(), parser.value("options").toStdString(), timeout);
    TDeviceData device;
    // The password is passed on as Latin-1 bytes. A refused check leaves its exit code in code and
    // returns null.
    if (const auto refused = CheckGateway(*exchange, host, remote, Latin1Bytes(parser.value("password")), device, err)) {
        code = *refused;
        return nullptr;
    }
    auto record = std::make_unique<TKavroConfig>();
    SilentProgress observer;  // the transfer's steps are not shown: the comparison is the output
    InterruptStop stop;
    // Any code other than kExitOk drops the record read so far and returns null.
    code = ReadGatewayConfig(*exchange, device, observer, stop.Token(), *record, err);
    if (code != kExitOk) return nullptr;
    // On the gateway side, side B is described by host, MAC and name instead of a file name.
    described = QString::fromStdString(FormatText(texts::kGatewayDescribed, {host, device.MAC, device.Name}));
    return record;
}

void PrintComparison(const TConfigComparison& comparison, const QString& a, const QString& b, bool json,
                     QTextStream& out)
{
    const std::string summary = ComparisonSummary(comparison);
    // Text output is one line per side, then each difference indented by two spaces, then the
    // summary.
    if (!json) {
        out << "A: " << a << "\nB: " << b << "\n";
        for (const TConfigDifference& d : comparison.Differences)
            out << "  " << QString::fromStdString(DifferenceLine(d)) << "\n";
        out << QString::fromStdString(summary) << "\n";
        return;
    }
    QJsonArray list;
    // Empty tag, field and value strings are left out of each JSON item. A difference that has
    // only a part therefore has just the "part" key.
    for (const TConfigDifference& d : comparison.Differences) {
        QJsonObject item{{"part", QString::fromStdString(d.Part)}};
        if (!d.Tag.empty()) item["tag"] = QString::fromStdString(d.Tag);
        if (!d.Field.empty()) item["field"] = QString::fromStdString(d.Field);
        if (!d.A.empty()) item["a"] = QString::fromStdString(d.A);
        if (!d.B.empty()) item["b"] = QString::fromStdString(d.B);
        list.append(item);
    }
    const QJsonObject tags{{"changed", comparison.TagsChanged},
                           {"added", comparison.TagsAdded},
                           {"removed", comparison.TagsRemoved}};
    out << QJsonDocument(QJsonObject{{"a", a},
                                     {"b", b},
                                     {"equal", comparison.Equal()},
                                     {"summary", QString::fromStdString(summary)},
                                     {"tags", tags},
                                     {"serialEqual", comparison.SerialEqual},
                                     {"emailEqual", comparison.EmailEqual},
                                     {"differences", list}})
               .toJson();
}

}  // namespace

int RunKvrDiff(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Compares two kvr files, or a kvr file with what a gateway holds (--gateway), by\n"
        "meaning: serial and e-mail settings, recipients, and tags matched by name, then by\n"
        "position. The gateway's configuration is read with the connect checks and the get\n"
        "sequence of 'qvsctl get' and kept nowhere. Exit 0 when they are equal, 1 when they\n"
        "differ, 2 when a file cannot be read (or the gateway refused the connection), 3 when\n"
        "the gateway does not answer.");
    parser.addHelpOption();
    parser.addOption({"json", "Print the comparison as JSON."});
    parser.addOption({"gateway", "Compare FILE.kvr with the configuration of the gateway at HOST.", "HOST"});
    parser.addOption({"password", "--gateway: the administrator password.", "PW"});
    parser.addOption({"remote", "--gateway: the remote host through which the gateway is reached.", "RHOST"});
    AddExchangeOptions(parser);
    AddDecimalSeparatorOption(parser);
    parser.addPositionalArgument("A.kvr", "the first file");
    parser.addPositionalArgument("B.kvr", "the second file (not with --gateway)");
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    const bool gateway = parser.isSet("gateway");
    const std::optional<int> timeout = TimeoutOption(parser);
    // With --gateway, exactly one positional argument and --password are required; without it,
    // exactly two positional arguments are required. A timeout that TimeoutOption cannot give also
    // ends here with the usage text and kExitUsage.
    if (positional.size() != (gateway ? 1 : 2) || (gateway && !parser.isSet("password")) || !timeout) {
        err << "usage: qvsctl kvr diff A.kvr B.kvr [--json]\n"
               "       qvsctl kvr diff FILE.kvr --gateway HOST --password PW [--remote RHOST] [--json] "
               "[--options FILE] [--timeout MS]\n";
        return kExitUsage;
    }
    const std::optional<char> decimal = DecimalSeparatorOption(parser, err);
    // A decimal separator that cannot be used ends with kExitUsage before any file is read.
    if (!decimal) return kExitUsage;

    // A is read before the gateway is contacted, so an unreadable first file never opens a
    // connection.
    const std::unique_ptr<TKavroConfig> a = ReadRecord(positional[0], *decimal, err);
    if (!a) return kExitUsage;
    QString described;
    std::unique_ptr<TKavroConfig> b;
    if (gateway) {
        int code = kExitOk;
        b = ReadGateway(parser, *timeout, described, code, err);
        // A refusal is no difference: 1 stays the answer "different".
        if (!b) return code == kExitNoResponse ? kExitNoResponse : kExitUsage;
    } else {
        // In the file case, side B is described by its file name as given.
        described = positional[1];
        b = ReadRecord(positional[1], *decimal, err);
        if (!b) return kExitUsage;
    }
    const TConfigComparison comparison = CompareConfigs(*a, *b);
    PrintComparison(comparison, positional[0], described, parser.isSet("json"), out);
    // Different configurations return kExitRefused, which is the exit code 1 for "different" in
    // the description.
    return comparison.Equal() ? kExitOk : kExitRefused;
}

}  // namespace qvs::cli
