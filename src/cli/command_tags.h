#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl tags HOST --password PW [--remote RHOST] [--json]
int RunTagsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
