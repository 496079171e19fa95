/*
 * Adds the history options to a command line, builds the history store they name, and writes a
 * keeper's warning to err.
 */
#include "history_options.h"

#include "transfer_report.h"

namespace qvs::cli {

void AddHistoryOptions(QCommandLineParser& parser)
{
    parser.addOption({"history", "The history folder (default: " + QString::fromStdString(history::THistoryStore::DefaultRoot()) + ").",
                      "DIR"});
    parser.addOption({"no-history", "Keep nothing in the history."});
    parser.addOption({"history-limit", "Entries kept per gateway, the oldest removed first (default 100).", "N"});
}

std::optional<std::unique_ptr<history::THistoryStore>> HistoryStoreOption(const QCommandLineParser& parser,
                                                                         QTextStream& err, bool read)
{
    int limit = history::THistoryStore::kDefaultLimit;
    if (parser.isSet("history-limit")) {
        bool ok = false;
        limit = parser.value("history-limit").toInt(&ok);
        // The limit is checked before --no-history, so a bad --history-limit is refused even when
        // nothing will be kept. "0", "-5" and "ten" are all refused.
        if (!ok || limit < 1) {
            err << "--history-limit takes a positive number\n";
            return std::nullopt;
        }
    }
    // An empty pointer means no history. When read is set, --no-history is ignored and a store is
    // still returned.
    if (parser.isSet("no-history") && !read) return std::unique_ptr<history::THistoryStore>();
    const std::string root =
        parser.isSet("history") ? parser.value("history").toStdString() : history::THistoryStore::DefaultRoot();
    return std::make_unique<history::THistoryStore>(root, limit);
}

void KeepInHistory(history::THistoryKeeper& keeper, const history::THistoryEvent& event, QTextStream& err)
{
    // Keep returns an empty string when it has no warning; anything else is written to err with a
    // "warning: " prefix.
    if (const std::string warning = keeper.Keep(event); !warning.empty()) err << "warning: " << CliLine(warning);
}

}  // namespace qvs::cli
