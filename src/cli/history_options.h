#pragma once

#include "history_store.h"
#include "transfer_history.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <memory>
#include <optional>
#include <string>

// The history of the commands that send and get configurations: where it is kept, and keeping
// one transfer in it.
namespace qvs::cli {

// --history DIR, --no-history and --history-limit N.
void AddHistoryOptions(QCommandLineParser& parser);

// The store the options name: --history DIR, or the default; null with --no-history (the
// history of `restore` is read all the same: `read`). Nothing, with the message on err, for a
// --history-limit that is no positive number.
std::optional<std::unique_ptr<history::THistoryStore>> HistoryStoreOption(const QCommandLineParser& parser,
                                                                         QTextStream& err, bool read = false);

// Keeps the event; a warning of the keeper goes to err.
void KeepInHistory(history::THistoryKeeper& keeper, const history::THistoryEvent& event, QTextStream& err);

}  // namespace qvs::cli
