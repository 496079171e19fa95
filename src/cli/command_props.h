#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

// qvsctl props HOST [--remote RHOST] [--json]
// qvsctl props set-net HOST --password PW (--dhcp | --ip A --netmask M --gateway G [--dns1 A] [--dns2 A])
//                           [--hostname H]
// qvsctl props set-user HOST --password PW --user NAME --user-password P
// qvsctl props set-admin HOST --password PW --new-password P
// qvsctl props set-time HOST (--now | --time "YYYY-MM-DD hh:mm:ss")
// qvsctl props set-log HOST (--enable | --disable) --interval S --count N
int RunPropsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
