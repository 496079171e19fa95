/*
 * Builds the history record of one configuration transfer from the gateway's data, the host
 * (joined with the remote host when there is one), the action text and the configuration, whatever
 * protocol variant it holds.
 */
#include "transfer_history.h"

#include "config_flavours.h"

#include <variant>

namespace qvs::transfer {

history::THistoryEvent HistoryEventOf(const TDeviceData& device, const std::string& host, const std::string& remote,
                                      const char* action, const TKavroConfig& config)
{
    history::THistoryEvent event;
    event.Mac = device.MAC;
    event.Action = action;
    event.Model = device.Name;
    event.Firmware = device.Version;
    event.Host = remote.empty() ? host : host + " via " + remote;
    // std::visit reads TagCount from whichever alternative the variant holds, so each
    // configuration type must have that member.
    event.TagCount = std::visit([](const auto& typed) { return static_cast<int>(typed.TagCount); }, config);
    event.Kvr = KvrTextOf(config);
    return event;
}

}  // namespace qvs::transfer
