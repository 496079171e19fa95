/*
 * Decides the steps of connecting to a gateway as plain functions: the model and firmware gates on
 * the reported name and version, the GETADMIN request and the password comparison on its reply,
 * and a GETDEVICE identity read for a gateway reached by address. Results come back as values for
 * the caller to present.
 */
#include "gateway_connect.h"

#include "gateway_models.h"
#include "qprot_errors.h"

namespace qvs {

ConnectGate CheckConnectGates(const std::string& name, const std::string& version, int flavour)
{
    ConnectGate gate;
    gate.Version = version;
    gate.IsKavro = IsKavroModel(name);
    if (!gate.IsKavro)
        return gate;
    gate.HasLog = HasLogFeature(version);
    gate.NotManageable = IsNotManageableModel(version);
    // Any flavour other than 1 or 2 is treated as 0 when picking the lowest supported firmware.
    const auto kind = static_cast<ConfigFlavour>(flavour == 1 || flavour == 2 ? flavour : 0);
    gate.Lowest = LowestSupportedFirmware(kind);
    // A not-manageable firmware is decided before any version comparison, and keeps its version
    // text unstripped.
    if (gate.NotManageable) {
        gate.Result = ConnectGate::Verdict::NotManageable;
        return gate;
    }
    // The log suffix is removed first, so the comparisons see only the base version.
    if (gate.HasLog)
        gate.Version = VersionWithoutLogSuffix(version);
    // Below the flavour's lowest gives TooNew, at or above the first unsupported gives TooOld, and
    // anything between stays Proceed.
    if (VersionLess(gate.Version, gate.Lowest))
        gate.Result = ConnectGate::Verdict::TooNew;
    else if (!VersionLess(gate.Version, kFirstUnsupportedFirmware))
        gate.Result = ConnectGate::Verdict::TooOld;
    return gate;
}

void ApplyConnectGate(const ConnectGate& gate, TDeviceData& device)
{
    device.IsKavro = gate.IsKavro;
    device.HasLog = gate.HasLog;
    device.NotManageable = gate.NotManageable;
    device.Version = gate.Version;
}

TPacket AdminPasswordRequest()
{
    TPacket request;
    request.NewPacket("GETADMIN");
    return request;
}

PasswordCheck CheckAdminPassword(const ExchangeReply& reply, const std::string& password)
{
    if (!reply.Ok)
        return PasswordCheck::NoResponse;
    try {
        // A case-sensitive exact match; a reply without PWD compares as empty, so an empty typed
        // password is accepted then.
        if (reply.Reply.GetString("PWD", "") == password)
            return PasswordCheck::Accepted;
    } catch (const QProtError&) {
        // An unreadable value matches no password.
    }
    return PasswordCheck::WrongPassword;
}

TDeviceData AddressedDevice(const std::string& host, const std::string& remoteHost)
{
    TDeviceData device;
    device.IP = host;
    device.RemoteHost = remoteHost;
    device.User = kAdministratorUser;
    return device;
}

GatewayIdentity ReadGatewayIdentity(IPacketExchange& exchange, const std::string& host,
                                    const std::string& remoteHost)
{
    GatewayIdentity identity;
    identity.Device = AddressedDevice(host, remoteHost);
    TDeviceData& device = identity.Device;
    TPacket request;
    request.NewPacket("GETDEVICE");
    const ExchangeReply reply = exchange.ExchangeVia(host, remoteHost, Endpoint::Admin, request);
    // No answer keeps Result NoResponse, with only the addressed fields filled in.
    if (!reply.Ok)
        return identity;
    // From here every early return reports NotValid: a reply of another name, or a value that did
    // not read, after which fields read before it stay in Device.
    identity.Result = GatewayIdentity::Outcome::NotValid;
    if (!reply.Reply.IsName("DEVICE"))
        return identity;
    try {
        const std::string model = reply.Reply.GetString("ID", "");
        device.Name = ModelName(model);
        device.MAC = reply.Reply.GetString("MAC", "");
        device.Version = reply.Reply.GetString("VERSION", "");
        device.Flavour = static_cast<int>(FlavourOfModel(model));
    } catch (const QProtError&) {
        return identity;
    }
    identity.Result = GatewayIdentity::Outcome::Found;
    return identity;
}

}  // namespace qvs
