#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace qvs::cli {

// Parses a command's arguments. An exit code when the command ends here: the parse error
// printed (usage), or --help printed (ok); nothing when the command goes on.
std::optional<int> ParseArguments(QCommandLineParser& parser, const QStringList& arguments, QTextStream& out,
                                  QTextStream& err);

// The decimal point of the numbers qvsctl reads from its arguments and prints: the same under
// every locale, so that scripts can rely on it.
inline constexpr char kDecimalPoint = '.';

// The --decimal-separator CHAR of the commands that read kvr files.
void AddDecimalSeparatorOption(QCommandLineParser& parser);
// Its value, the locale's without it; nothing (with a message on err) for a value that is not
// one ASCII character.
std::optional<char> DecimalSeparatorOption(const QCommandLineParser& parser, QTextStream& err);

// The --options FILE and --timeout MS of the commands that post to a gateway.
void AddExchangeOptions(QCommandLineParser& parser);
// The --timeout value; nothing when it is not a positive number.
std::optional<int> TimeoutOption(const QCommandLineParser& parser);

}  // namespace qvs::cli
