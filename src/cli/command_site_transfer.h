#pragma once

#include <QStringList>
#include <QTextStream>

namespace qvs::cli {

inline constexpr const char* kSitePutSynopsis =
    "put FILE.kwp --to HOST --password PW [--remote RHOST] [--options qvs.ini] [--ftp-port N]";
inline constexpr const char* kSiteGetSynopsis =
    "get --from HOST --password PW -o FILE.kwp [--force] [--remote RHOST] [--options qvs.ini] [--ftp-port N]";

// qvsctl site put: refuses a file that is not a sound web-site package; checks the administrator
// password as connecting does, then stores the package as the gateway's "userpage.kwp" by FTP
// (user "admin", that password).
int RunSitePutCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// qvsctl site get: the same check, then retrieves the gateway's "userpage.kwp" into FILE.kwp,
// written only once the transfer completed.
int RunSiteGetCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace qvs::cli
