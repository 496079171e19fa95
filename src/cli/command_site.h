#pragma once

#include "kavro_site.h"

#include <QStringList>
#include <QTextStream>

#include <optional>
#include <vector>

namespace qvs::cli {

// One sub-command of `qvsctl site`: it receives its own arguments after "qvsctl site NAME".
using SiteRun = int (*)(const QStringList& arguments, QTextStream& out, QTextStream& err);
struct SiteSubcommand {
    const char* Name;
    SiteRun Run;
    const char* Synopsis;  // the arguments, as the usage shows them
    const char* Summary;
};

// The sub-commands in the order the usage lists them; a new one is one more row of this table.
const std::vector<SiteSubcommand>& SiteSubcommands();

// qvsctl site new|ls|add|extract|rm|check ...
int RunSiteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The package at `path`, as the main window would open it: nothing, with the message written,
// when the file cannot be read, is not a web-site package or is damaged.
std::optional<TKavroSite> OpenSitePackage(const QString& path, QTextStream& err);
// The same checks and messages for a package that is only sent: its bytes as read, without the
// copies a TKavroSite makes.
std::optional<std::string> ReadSitePackage(const QString& path, QTextStream& err);

}  // namespace qvs::cli
