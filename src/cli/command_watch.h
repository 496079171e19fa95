#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl watch FILE [--password PW] [--interval MS] [--count N] [--csv OUT|-]
int RunWatchCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
