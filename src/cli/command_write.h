#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl write HOST TAG VALUE --password PW [--remote RHOST]
int RunWriteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// qvsctl ack HOST TAG --password PW [--remote RHOST]
int RunAckCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
