#pragma once

#include <QStringList>
#include <QString>
#include <QTextStream>

#include "kavro_config.h"

namespace qvs::cli {

// Writes a configuration got from a gateway as a kvr file of its flavour; a record that the
// document would not validate is written all the same, with a note on err. The exit code.
int WriteGotConfig(const TKavroConfig& record, const QString& path, QTextStream& err);

// qvsctl get --from HOST [--remote RHOST] --password PW -o FILE [--force]
int RunGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
