/*
 * Asks a gateway at a typed remote address for its identity and network settings with two admin
 * commands, GETDEVICE then GETNET, sent through the caller's send function, and fills a device
 * record like one from the broadcast search. A transport failure of either command leaves Result
 * as it was and carries that reply's Failure. Wrong reply names or unreadable values give
 * NotValid, and only two replies read through give Found.
 */
#include "remote_search.h"

#include "gateway_models.h"
#include "qprot_errors.h"

namespace qvs {

RemoteSearchResult SearchRemoteDevice(const std::string& typed, const AdminSend& send)
{
    RemoteSearchResult result;
    TPacket request;
    request.NewPacket("GETDEVICE");
    const ExchangeReply device = send(request);
    if (!device.Ok) {
        result.Failure = device.Failure;
        return result;
    }
    // GETNET goes out only after GETDEVICE got a reply, and the same request object is reused for
    // it.
    request.NewPacket("GETNET");
    const ExchangeReply network = send(request);
    if (!network.Ok) {
        result.Failure = network.Failure;
        return result;
    }
    // Set before the checks, so the name check and the catch below return NotValid without setting
    // it again.
    result.Result = RemoteSearchResult::Outcome::NotValid;
    if (!device.Reply.IsName("DEVICE") || !network.Reply.IsName("NETWORK"))
        return result;
    try {
        TDeviceData& d = result.Device;
        const std::string id = device.Reply.GetString("ID", "");
        // A reply without an ID is still named Kavro; otherwise the model name comes from the ID.
        d.Name = id.empty() ? "Kavro" : ModelName(id);
        d.Host = network.Reply.GetString("NAME", "");
        if (d.Host.empty())
            d.Host = "-";  // as the broadcast search shows a gateway without a host name
        d.MAC = device.Reply.GetString("MAC", "");
        d.Version = device.Reply.GetString("VERSION", "");
        d.IP = network.Reply.GetString("IP", "0.0.0.0");
        d.Netmask = network.Reply.GetString("NETMASK", "0.0.0.0");
        d.Gateway = network.Reply.GetString("GATEWAY", "0.0.0.0");
        d.DHCP = network.Reply.GetBoolean("DHCP", false);
        // A non-empty RemoteHost makes ExchangeVia send to it instead of to Host.
        d.RemoteHost = typed;
        d.HasHostName = true;
        d.IsKavro = true;
        d.Flavour = static_cast<int>(FlavourOfModel(id));
    } catch (const QProtError&) {
        // A reply whose values cannot be read is no valid answer either.
        return result;
    }
    result.Result = RemoteSearchResult::Outcome::Found;
    return result;
}

}  // namespace qvs
