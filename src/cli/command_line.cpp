/*
 * Provides the argument handling shared by the qvsctl commands: the common parse step with its
 * help and Latin-1 checks, and the time-out and decimal-separator options with their validation.
 * Each command adds these options to its own parser and calls ParseArguments before reading any
 * value.
 */
#include "command_line.h"

#include "gateway_text.h"
#include "number_text.h"
#include "transfer_report.h"

#include "cli_exit_codes.h"

namespace qvs::cli {

std::optional<int> ParseArguments(QCommandLineParser& parser, const QStringList& arguments, QTextStream& out,
                                  QTextStream& err)
{
    // A parse failure, such as an unknown option or a missing value, prints Qt's error text and
    // ends with the usage code.
    if (!parser.parse(arguments)) {
        err << parser.errorText() << "\n";
        return kExitUsage;
    }
    // --help is answered before the Latin-1 check, so help works whatever else was typed.
    if (parser.isSet("help")) {
        out << parser.helpText();
        return kExitOk;
    }
    // What goes to a gateway as text is 8-bit: a character outside Latin-1 is refused here.
    for (const char* option : {"password", "new-password", "user", "user-password", "hostname"}) {
        // Only options this command defined are checked, because QCommandLineParser warns when
        // asked about an option it does not know.
        if (!parser.optionNames().contains(option) || !parser.isSet(option)) continue;
        if (const auto refused = RefuseOutsideLatin1(parser.value(option))) {
            err << "--" << option << ": " << CliLine(*refused);
            return kExitUsage;
        }
    }
    return std::nullopt;
}

void AddExchangeOptions(QCommandLineParser& parser)
{
    parser.addOption({"options", "The qvs.ini to take the proxy from (default: the usual one).", "FILE"});
    parser.addOption({"timeout", "Read time-out in ms.", "MS", "20000"});
}

std::optional<int> TimeoutOption(const QCommandLineParser& parser)
{
    bool ok = false;
    // The default is 20000 ms. "0", a negative number or a non-number all give nothing, which the
    // commands treat as a usage error.
    const int timeout = parser.value("timeout").toInt(&ok);
    if (!ok || timeout <= 0)
        return std::nullopt;
    return timeout;
}

void AddDecimalSeparatorOption(QCommandLineParser& parser)
{
    parser.addOption({"decimal-separator", "Decimal separator of numbers in tag rows (default: the locale's).", "char"});
}

std::optional<char> DecimalSeparatorOption(const QCommandLineParser& parser, QTextStream& err)
{
    if (!parser.isSet("decimal-separator")) return SystemDecimalSeparator();
    const QString value = parser.value("decimal-separator");
    // Exactly one ASCII character is accepted, so toLatin1 returns it unchanged; ".." or a
    // non-ASCII character is refused.
    if (value.size() != 1 || value[0].unicode() > 0x7f) {
        err << "the decimal separator is one character, such as . or ,\n";
        return std::nullopt;
    }
    return value[0].toLatin1();
}

}  // namespace qvs::cli
