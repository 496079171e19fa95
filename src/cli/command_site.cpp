/*
 * Implements `qvsctl site`, a dispatcher for web-site packages (kwp files). RunSiteCommand looks
 * up the second argument in the SiteSubcommands table and calls the matching runner with the rest
 * of the arguments. Each local runner parses its own options through Parse and, except new, loads
 * the package through OpenSitePackage, which refuses unreadable, unrecognised or damaged files. A
 * runner that changes the package edits the in-memory TKavroSite and writes it back with Save.
 * Every refusal writes to err and returns before Save, so a failing add or rm leaves the package
 * file unchanged.
 */
#include "command_site.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "command_line.h"
#include "command_site_transfer.h"
#include "config_texts.h"
#include "site_rules.h"
#include "site_texts.h"
#include "text_format.h"
#include "transfer_report.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>

namespace qvs::cli {

namespace {

// Parses a sub-command's arguments: an exit code when it ends here (usage or --help), else the
// positional arguments, of which there are at least `minimum`.
std::optional<int> Parse(QCommandLineParser& parser, const QStringList& arguments, int minimum,
                         const char* synopsis, QTextStream& out, QTextStream& err)
{
    // Help is added here, so each sub-command that uses Parse gets --help without repeating it.
    parser.addHelpOption();
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return exit;
    // Only the minimum count is checked. Sub-commands that take a fixed count (new, extract,
    // check) repeat a stricter check after Parse.
    if (parser.positionalArguments().size() < minimum) {
        err << "usage: qvsctl site " << synopsis << "\n";
        return kExitUsage;
    }
    return std::nullopt;
}

// The count and the size as text with their site_texts suffixes, shared by the written and sound
// messages.
std::string Files(const TKavroSite& site) { return std::to_string(site.Count()) + qvs::site_texts::kFilesSuffix; }
std::string Bytes(const TKavroSite& site) { return std::to_string(site.Size()) + qvs::site_texts::kBytesSuffix; }

int Save(const TKavroSite& site, QTextStream& out, QTextStream& err)
{
    // Saves to the file name already set on the site. On failure the error text comes from
    // SaveToFile; on success the summary gives that name, the file count and the byte size.
    if (const TSiteResult saved = site.SaveToFile(); !saved) {
        err << CliLine(saved.Error);
        return kExitRefused;
    }
    out << CliLine(FormatText(texts::kSiteWritten, {site.FileName(), Files(site), Bytes(site)}));
    return kExitOk;
}

// These synopses feed both the usage lines and the SiteSubcommands table, so help and error output
// stay the same.
const char* const kNewSynopsis = "new FILE.kwp [--force]";
const char* const kLsSynopsis = "ls FILE.kwp [--json]";
const char* const kAddSynopsis = "add FILE.kwp PATH...";
const char* const kExtractSynopsis = "extract FILE.kwp NAME [-o PATH] [--force]";
const char* const kRmSynopsis = "rm FILE.kwp NAME...";
const char* const kCheckSynopsis = "check FILE.kwp";

int RunNew(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes an empty web-site package.");
    parser.addPositionalArgument("FILE.kwp", "the package to write");
    parser.addOption({"force", "Replace FILE.kwp when it exists."});
    if (const auto exit = Parse(parser, arguments, 1, kNewSynopsis, out, err)) return *exit;
    // Parse accepts one or more positional arguments, so extra ones are refused here.
    if (parser.positionalArguments().size() != 1) {
        err << "usage: qvsctl site " << kNewSynopsis << "\n";
        return kExitUsage;
    }
    const QString path = parser.positionalArguments()[0];
    // An existing path is replaced only with --force. QFileInfo::exists is also true for a folder
    // at that path.
    if (QFileInfo::exists(path) && !parser.isSet("force")) {
        err << CliLine(FormatText(texts::kFileExists, path.toStdString()));
        return kExitRefused;
    }
    // An empty site, given the path as its name and saved, becomes a package with no entries.
    TKavroSite site;
    site.SetFileName(path.toStdString());
    return Save(site, out, err);
}

int RunLs(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Lists the files of a web-site package and the capacity it uses.");
    parser.addPositionalArgument("FILE.kwp", "the package");
    parser.addOption({"json", "Print the list as JSON."});
    if (const auto exit = Parse(parser, arguments, 1, kLsSynopsis, out, err)) return *exit;
    const auto site = OpenSitePackage(parser.positionalArguments()[0], err);
    if (!site) return kExitRefused;

    // Sizes are cast to qint64, a type QJsonValue takes directly.
    if (parser.isSet("json")) {
        QJsonArray files;
        for (const TSiteSubHeader& entry : site->Entries())
            files.append(QJsonObject{{"Name", QString::fromStdString(entry.FileName)},
                                     {"Size", static_cast<qint64>(entry.FileSize)}});
        const QJsonObject json{{"Files", files},
                               {"Count", site->Count()},
                               {"Size", static_cast<qint64>(site->Size())},
                               {"FreeSpace", static_cast<qint64>(site->FreeSpace())},
                               {"MaxSiteSize", static_cast<qint64>(TKavroSite::MaxSiteSize)}};
        out << QJsonDocument(json).toJson(QJsonDocument::Indented);
        return kExitOk;
    }
    // Each name is padded to 16 columns and each size right-aligned in 8. leftJustified does not
    // cut longer names, so they push the size column right.
    for (const TSiteSubHeader& entry : site->Entries())
        out << QString::fromStdString(entry.FileName).leftJustified(16) << ' '
            << QString::number(entry.FileSize).rightJustified(8) << '\n';
    // The four totals come from SiteInformation already formatted as text, using kDecimalPoint.
    const TSiteInformation info = SiteInformation(*site, kDecimalPoint);
    out << qvs::site_texts::kTotalFiles << ": " << QString::fromStdString(info.TotalFiles) << "\n"
        << qvs::site_texts::kRequiredSize << ": " << QString::fromStdString(info.RequiredSize) << "\n"
        << qvs::site_texts::kBytesLeft << ": " << QString::fromStdString(info.BytesLeft) << "\n"
        << qvs::site_texts::kMaximumSiteSize << ": " << QString::fromStdString(info.MaximumSiteSize) << "\n";
    return kExitOk;
}

int RunAdd(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Adds files to a web-site package, all or none, with the checks of the web-site document:\n"
        "names of at most 16 characters, not in the package yet, room for all of them.");
    parser.addPositionalArgument("FILE.kwp", "the package");
    parser.addPositionalArgument("PATH...", "the files to add, in this order");
    if (const auto exit = Parse(parser, arguments, 2, kAddSynopsis, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    auto site = OpenSitePackage(positional[0], err);
    if (!site) return kExitRefused;
    std::vector<std::string> paths;
    // The paths are everything after the package, kept in command-line order, which is the order
    // they are added.
    for (qsizetype i = 1; i < positional.size(); ++i) paths.push_back(positional[i].toStdString());
    // A refusal returns before Save, so the package file on disk is not changed.
    if (const auto refusal = AddFilesToSite(*site, paths)) {
        err << CliLine(refusal->Message);
        return kExitRefused;
    }
    return Save(*site, out, err);
}

int RunExtract(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes one file of a web-site package to disk.");
    parser.addPositionalArgument("FILE.kwp", "the package");
    parser.addPositionalArgument("NAME", "the file in the package (letter case counts)");
    parser.addOption({{"o", "output"}, "Where to write it (default: NAME in the current folder).", "PATH"});
    parser.addOption({"force", "Replace PATH when it exists."});
    if (const auto exit = Parse(parser, arguments, 2, kExtractSynopsis, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    // extract takes exactly the package and one name.
    if (positional.size() != 2) {
        err << "usage: qvsctl site " << kExtractSynopsis << "\n";
        return kExitUsage;
    }
    const auto site = OpenSitePackage(positional[0], err);
    if (!site) return kExitRefused;
    const std::string name = positional[1].toStdString();
    // The name is checked before the output path, so an unknown name is reported even when the
    // target already exists.
    if (!site->Contains(name)) {
        err << CliLine(FormatText(texts::kSiteNoSuchFile, {name, positional[0].toStdString()}));
        return kExitRefused;
    }
    // Without -o, NAME itself is the output path, relative to the current folder.
    const QString path = parser.isSet("output") ? parser.value("output") : positional[1];
    if (QFileInfo::exists(path) && !parser.isSet("force")) {
        err << CliLine(FormatText(texts::kFileExists, path.toStdString()));
        return kExitRefused;
    }
    if (const TSiteResult extracted = site->Extract(name, path.toStdString()); !extracted) {
        err << CliLine(extracted.Error);
        return kExitRefused;
    }
    out << CliLine(FormatText(texts::kSiteExtracted,
                              {name, path.toStdString(), std::to_string(site->FileData(name)->size())}));
    return kExitOk;
}

int RunRm(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Removes files from a web-site package, all or none.");
    parser.addPositionalArgument("FILE.kwp", "the package");
    parser.addPositionalArgument("NAME...", "the files in the package (letter case counts)");
    if (const auto exit = Parse(parser, arguments, 2, kRmSynopsis, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    auto site = OpenSitePackage(positional[0], err);
    if (!site) return kExitRefused;
    // A set collapses duplicates, so "rm p.kwp a a" removes a once. Every name is checked before
    // anything is removed, so one unknown name refuses the whole call.
    std::set<std::string> names;
    for (qsizetype i = 1; i < positional.size(); ++i) {
        const std::string name = positional[i].toStdString();
        if (!site->Contains(name)) {
            err << CliLine(FormatText(texts::kSiteNoSuchFile, {name, positional[0].toStdString()}));
            return kExitRefused;
        }
        names.insert(name);
    }
    for (const std::string& name : names) site->Remove(name);
    return Save(*site, out, err);
}

int RunCheck(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Checks that a file is a web-site package the main window opens and that every entry and\n"
        "data block lies inside it. Exit 0 when sound, 1 with the reason otherwise.");
    parser.addPositionalArgument("FILE.kwp", "the package");
    if (const auto exit = Parse(parser, arguments, 1, kCheckSynopsis, out, err)) return *exit;
    if (parser.positionalArguments().size() != 1) {
        err << "usage: qvsctl site " << kCheckSynopsis << "\n";
        return kExitUsage;
    }
    const QString path = parser.positionalArguments()[0];
    const auto site = OpenSitePackage(path, err);
    if (!site) return kExitRefused;
    // Opening already did every check, so reaching this line means the package passed them all.
    out << CliLine(FormatText(texts::kSiteSound, {path.toStdString(), Files(*site), Bytes(*site)}));
    return kExitOk;
}

QString Usage()
{
    // The help text is built from the table, so each row added there shows up here.
    QString text = "Usage: qvsctl site SUBCOMMAND ...\n\nWeb-site packages (kwp files).\n\n";
    for (const SiteSubcommand& command : SiteSubcommands())
        text += QString("  qvsctl site %1\n      %2\n").arg(command.Synopsis, command.Summary);
    text += "\n'qvsctl site SUBCOMMAND --help' describes one. A file that is not a web-site package,\n"
            "or a damaged one, is refused with exit 1 and left unchanged.\n";
    return text;
}

}  // namespace

const std::vector<SiteSubcommand>& SiteSubcommands()
{
    // A function-local static, built once on the first call. Its order is the order of the help
    // text and of the lookup in RunSiteCommand.
    static const std::vector<SiteSubcommand> table = {
        {"new", RunNew, kNewSynopsis, "write an empty package"},
        {"ls", RunLs, kLsSynopsis, "list the files, their sizes and the capacity used"},
        {"add", RunAdd, kAddSynopsis, "add files (all or none)"},
        {"extract", RunExtract, kExtractSynopsis, "write one file of the package to disk"},
        {"rm", RunRm, kRmSynopsis, "remove files (all or none)"},
        {"check", RunCheck, kCheckSynopsis, "check that the file is a sound package"},
        // Sub-commands in files of their own (such as the FTP transfer's) join as one row each.
        {"put", RunSitePutCommand, kSitePutSynopsis, "send the package to a gateway by FTP (replaces its web site)"},
        {"get", RunSiteGetCommand, kSiteGetSynopsis, "get a gateway's web-site package by FTP"},
    };
    return table;
}

int RunSiteCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    // arguments[0] is the program name and arguments[1] the sub-command. With fewer than two, the
    // usage goes to err with a usage exit, while --help prints it to out with exit 0.
    if (arguments.size() < 2) {
        err << Usage();
        return kExitUsage;
    }
    const QString name = arguments[1];
    if (name == "--help" || name == "-h") {
        out << Usage();
        return kExitOk;
    }
    for (const SiteSubcommand& command : SiteSubcommands()) {
        if (name != command.Name) continue;
        // The runner's parser takes its first argument as the program name. So for the arguments
        // X, ls and a.kwp, the runner gets "X ls" followed by a.kwp.
        QStringList rest = arguments.mid(2);
        rest.prepend(arguments[0] + " " + name);
        return command.Run(rest, out, err);
    }
    // A name that matches no row falls through to here, and the full usage follows the message.
    err << "unknown site subcommand: " << name << "\n\n" << Usage();
    return kExitUsage;
}

std::optional<std::string> ReadSitePackage(const QString& path, QTextStream& err)
{
    const std::string file = path.toStdString();
    std::string bytes;
    // A missing file is refused here too, with the system's words.
    if (const TSiteResult read = ReadSiteFile(file, bytes); !read) {
        err << CliLine(read.Error);
        return std::nullopt;
    }
    // Damage is worked out before the recognition check, so a file that is not recognised and also
    // shows damage reports both.
    const std::optional<std::string> damage = SiteDamage(bytes);
    if (!IsSiteBytes(bytes)) {
        err << CliLine(FormatText(qvs::config_texts::kFileNotRecognized, file));
        if (damage) err << CliLine(FormatText(qvs::site_texts::kSiteDamaged, {file, *damage}));
        return std::nullopt;
    }
    // A recognised package with damage is still refused.
    if (damage) {
        err << CliLine(FormatText(qvs::site_texts::kSiteDamaged, {file, *damage}));
        return std::nullopt;
    }
    return bytes;
}

std::optional<TKavroSite> OpenSitePackage(const QString& path, QTextStream& err)
{
    const std::optional<std::string> bytes = ReadSitePackage(path, err);
    if (!bytes) return std::nullopt;
    TKavroSite site;
    // The bytes are loaded only after ReadSitePackage accepted them. The path is then set as the
    // file name, so Save writes back to the same file.
    site.LoadFromStream(*bytes);
    site.SetFileName(path.toStdString());
    return site;
}

}  // namespace qvs::cli
