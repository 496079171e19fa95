/*
 * Implements `qvsctl tags`. It requires exactly one HOST and a password, lets OpenTagSession
 * connect and fill session.Tags, and prints those tags either as an indented JSON array or as
 * aligned text lines.
 */
#include "command_tags.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "latin1_text.h"
#include "tag_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qvs::cli {

int RunTagsCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Downloads the gateway's tag list as the tag monitor does (GETTAGCOUNT, one GETTAG per tag) "
        "and prints one line per tag: its 0-based index, name and kind (Digital, Integer, Float).");
    parser.addHelpOption();
    parser.addPositionalArgument("HOST", "The gateway's address (IP or IP:port).");
    AddTagSessionOptions(parser);
    parser.addOption({"json", "Print a JSON array of {index, name, kind}."});
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1 || !parser.isSet("password")) {
        err << "usage: qvsctl tags HOST --password PW [--remote RHOST] [--json]\n";
        return kExitUsage;
    }
    TagSession session;
    // On failure OpenTagSession gives the exit code, and its messages are assumed to be on err
    // already.
    if (const auto exit = OpenTagSession(parser, positional[0], session, err))
        return *exit;

    if (parser.isSet("json")) {
        QJsonArray rows;
        // The index is the tag's position in session.Tags, starting at 0.
        for (size_t i = 0; i < session.Tags.size(); ++i)
            rows.append(QJsonObject{{"index", static_cast<int>(i)},
                                    {"name", Latin1Text(session.Tags[i].Name)},
                                    {"kind", monitor::KindLabel(session.Tags[i].Kind)}});
        out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
        return kExitOk;
    }
    // The longest name sets the name column, so the kinds line up: with names "A" and "Pump1" the
    // width is 5.
    int width = 0;
    for (const auto& tag : session.Tags)
        width = std::max(width, static_cast<int>(Latin1Text(tag.Name).size()));
    for (size_t i = 0; i < session.Tags.size(); ++i)
        out << QString("%1  %2  %3\n")
                   .arg(static_cast<int>(i), 3)
                   .arg(Latin1Text(session.Tags[i].Name), -width)
                   .arg(monitor::KindLabel(session.Tags[i].Kind));
    return kExitOk;
}

}  // namespace qvs::cli
