#pragma once

#include "device_data.h"
#include "gateway_exchange.h"
#include "tag_list.h"
#include "tag_list_download.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvs::cli {

// What the tag commands (tags, monitor, write, ack) share: the gateway checked as connecting
// does, and its tag list downloaded.
struct TagSession {
    std::unique_ptr<GatewayExchange> Exchange;
    TDeviceData Device;
    std::vector<monitor::TTagConfigInfo> Tags;

    // The tag by name or 0-based index; a message on err when there is none.
    std::optional<int> Find(const QString& tag, QTextStream& err) const;
};

// --password, --remote, --options, --timeout.
void AddTagSessionOptions(QCommandLineParser& parser);

// The gateway's tag list as the tag monitor downloads it, without progress.
monitor::TagListResult DownloadTags(IPacketExchange& exchange, const TDeviceData& device);

// Checks the gateway and downloads its tags; the exit code (message written) when either fails.
std::optional<int> OpenTagSession(const QCommandLineParser& parser, const QString& host, TagSession& session,
                                  QTextStream& err);

}  // namespace qvs::cli
