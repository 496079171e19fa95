#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <ostream>

namespace qvs::cli {

// What one qvsctl command run in this process gave: its exit code and what it printed.
struct CliRun {
    int code;
    QString out, err;
};

using CliCommand = int (*)(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Runs a command as "qvsctl NAME ARGS...".
CliRun RunCli(CliCommand command, const QString& name, const QStringList& args);

}  // namespace qvs::cli

// Failure messages show texts, not their characters one by one.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
