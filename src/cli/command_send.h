#pragma once

#include "config_content.h"
#include "device_data.h"
#include "history_store.h"
#include "packet_exchange.h"
#include "send_preparation.h"

#include <QStringList>
#include <QString>
#include <QTextStream>

#include <optional>
#include <string>

namespace qvs::cli {

// qvsctl send FILE --to HOST [--remote RHOST] --password PW [--yes] [--backup]
int RunSendCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// True when the stream writes to a terminal.
bool WritesToTerminal(QTextStream& stream);

// The checks of a send to a checked gateway: the file's flavour is the gateway's, the
// configuration validates and gathers its record for the gateway's firmware (the
// unsupported-feature notice on err). The preparation, or nothing with the message on err.
std::optional<TSendPreparation> PrepareForGateway(const TConfigContent& content, const TDeviceData& device,
                                                  QTextStream& err);

// The overwrite question of a send; --yes answers it. False, with the exit code, when the
// answer was no (or none could be asked).
bool ConfirmOverwrite(QTextStream& out, QTextStream& err, bool yes, int& exitCode);

// How a send to a checked gateway goes.
struct TSendOptions {
    std::string Host;
    std::string Remote;
    bool Yes = false;
    // Run the get sequence first and keep its configuration as "before send".
    bool Backup = false;
    // The action the configuration sent is kept as.
    const char* Action = history::kSend;
};

// The whole send of a content to a checked gateway, as `qvsctl send` makes it: the checks, the
// question, with Backup the get sequence kept as "before send", the send sequence, and the
// configuration sent kept in the history. The exit code.
int SendToCheckedGateway(IPacketExchange& exchange, const TDeviceData& device, const TConfigContent& content,
                         const TSendOptions& options, history::THistoryKeeper& keeper, QTextStream& out,
                         QTextStream& err);

}  // namespace qvs::cli
