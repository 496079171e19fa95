#pragma once

#include "device_data.h"
#include "history_store.h"
#include "kavro_config.h"

#include <string>

namespace qvs::transfer {

// The history event of a transfer with a checked gateway: the gateway's MAC, model and firmware,
// the host the transfer went to ("HOST via RHOST" through a remote host), the tag count and the
// configuration as the kvr file a get writes.
history::THistoryEvent HistoryEventOf(const TDeviceData& device, const std::string& host, const std::string& remote,
                                      const char* action, const TKavroConfig& config);

}  // namespace qvs::transfer
