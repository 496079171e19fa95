#pragma once

#include "device_data.h"
#include "device_properties.h"
#include "packet_exchange.h"
#include "progress_observer.h"
#include "stop_token.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace qvs::app {

class IPrompts;

// What a page of the device properties dialog uses of the dialog: the prompts, the row shown,
// the device password, and the dialog's one job at a time.
class IPropertiesHost {
public:
    // One write to the gateway, run on the gateway runner.
    using Write = std::function<PropsResult(IPacketExchange&, IProgressObserver&, const StopToken&)>;

    virtual ~IPropertiesHost() = default;
    virtual IPrompts& Prompts() = 0;
    virtual const TDeviceData& Row() const = 0;
    // Where every request goes: the row's IP address and remote host.
    virtual PropsTarget Target() const = 0;
    // A Kavro gateway with an IP address, read and written over HTTP.
    virtual bool IsFullConfigurable() const = 0;
    // The current administrator password, asked with the password dialog; nothing when that was
    // cancelled or the text cannot go to a gateway (refused with its message).
    virtual std::optional<std::string> AskDevicePassword() = 0;
    // Runs the write with the dialog disabled and each command's text shown, shows its result
    // (information or errors), then calls done.
    virtual void RunWrite(Write write, std::function<void(const PropsResult&)> done = {}) = 0;
    // The network data of a row that is not fully configurable, by the UDP set-up; the dialog
    // closes with OK once that ended.
    virtual void SetNetworkByUdp(const NetworkSetup& setup) = 0;
    // Brings a page to the front: OK may be pressed on another page than the one it checks.
    virtual void ShowPage(QWidget* page) = 0;
    // Closes the dialog with OK.
    virtual void Close() = 0;
};

}  // namespace qvs::app
