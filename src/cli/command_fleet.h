#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl fleet send PLAN.csv [--parallel N] | qvsctl fleet backup --out DIR [--discover | PLAN.csv]
int RunFleetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
