#pragma once

#include "device_data.h"

#include <optional>

namespace qvs::app {

class GatewayRunner;
class IOptionsAccess;

// What a watch window needs of the main window: the runner of gateway exchanges, the options (the
// HTTP proxy), and the connected gateway, whose tags Add Tags offers.
class IWatchHost {
public:
    virtual ~IWatchHost() = default;
    virtual GatewayRunner& Runner() = 0;
    virtual IOptionsAccess& Options() = 0;
    // The connected gateway's record, its password checked at connect; none when not connected.
    virtual std::optional<TDeviceData> ConnectedGateway() const = 0;
};

}  // namespace qvs::app
