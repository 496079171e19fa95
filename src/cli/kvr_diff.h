#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl kvr diff A.kvr B.kvr [--json]
// qvsctl kvr diff FILE.kvr --gateway HOST --password PW [--remote RHOST] [--json]
// Exit 0 equal, 1 different, 2 usage, a file that cannot be read or a gateway that refused the
// connection, 3 no response.
int RunKvrDiff(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
