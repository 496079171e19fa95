#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl history HOST|MAC [--json]
// qvsctl history restore HOST ENTRY --password PW [--yes]
int RunHistoryCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
