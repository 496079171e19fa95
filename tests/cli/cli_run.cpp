/*
 * Runs a command function in-process, capturing both output streams as strings alongside its exit
 * code.
 */
#include "cli_run.h"

namespace qvs::cli {

CliRun RunCli(CliCommand command, const QString& name, const QStringList& args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = command(QStringList{"qvsctl " + name} + args, o, e);
    // Flushing moves any buffered text into out and err before they are returned.
    o.flush();
    e.flush();
    return {code, out, err};
}

}  // namespace qvs::cli
