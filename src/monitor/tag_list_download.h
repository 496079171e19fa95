#pragma once

#include "device_data.h"
#include "packet_exchange.h"
#include "progress_observer.h"
#include "stop_token.h"
#include "tag_list.h"

#include <string>
#include <vector>

// Downloading the tag list of the connected gateway: GETTAGCOUNT, then one GETTAG per tag, on
// the administration endpoint. Linear code over the blocking exchange; the caller follows it
// through an observer (the status line "Getting Tag %d of %d: %s" after each tag; tags read of
// the tags to read) and may stop it between two tags, keeping what was read.
namespace qvs::monitor {

// The most tags a gateway holds; a larger count is cut to it.
inline constexpr int kMaxMonitorTags = 128;

struct TagListResult {
    bool Ok = false;            // downloaded completely, or stopped by the user
    bool Stopped = false;
    std::string Message;        // the error to show when not Ok
    std::vector<TTagConfigInfo> Tags;  // in the gateway's order; what was read before a failure
};

class TTagListDownload {
public:
    // device: IP, RemoteHost and Flavour are used. The stop token is read before each tag.
    TTagListDownload(IPacketExchange& exchange, const TDeviceData& device, IProgressObserver& observer,
                     StopToken stop = {});

    TagListResult PoblateTagsList();

    // "GETTAGCOUNT": the COUNT of a "TAGCOUNT" reply (0 when absent); nothing on failure,
    // including a COUNT that is not a decimal number.
    std::optional<int> GetTagCount();
    // "GETTAG" with TAG = index: NAME ("*" when absent or empty) and the kind from TYPE and
    // SCALE of a "TAGCONFIG" reply; nothing on failure.
    std::optional<TTagConfigInfo> GetTagConfig(int index);

private:
    ExchangeReply Send(const TPacket& request);

    IPacketExchange& m_exchange;
    TDeviceData m_device;
    IProgressObserver& m_observer;
    StopToken m_stop;
};

}  // namespace qvs::monitor
