#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl monitor HOST TAG... --password PW [--remote RHOST] [--interval MS] [--count N] [--csv FILE|-]
int RunMonitorCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
