#pragma once

#include "device_data.h"
#include "packet_exchange.h"

#include <string>

namespace qvs {

// Connecting to a gateway, as the main window and qvsctl both do it: the model and firmware gates,
// then the administrator password against what GETADMIN reports. The callers only present the
// outcome (dialogs in the window, lines and exit codes in qvsctl).

// What the model and firmware gates decide before the password is asked.
struct ConnectGate {
    enum class Verdict {
        Proceed,
        NotManageable,  // "-SN" firmware
        TooNew,         // firmware below the lowest version of the flavour: this system is too new for it
        TooOld,         // firmware at or above the first unsupported version: this system is too old for it
    };
    Verdict Result = Verdict::Proceed;
    bool IsKavro = false;
    bool HasLog = false;
    bool NotManageable = false;
    std::string Version;  // the version kept for the connection ("-R" and what follows removed)
    std::string Lowest;   // the lowest supported version of the flavour
};

// A gateway that is not a Kavro passes without checks. Throws IntegerConversionError when a
// version component is not a decimal integer.
ConnectGate CheckConnectGates(const std::string& name, const std::string& version, int flavour);
// Copies the gate's findings (the flags and the version kept) into the record.
void ApplyConnectGate(const ConnectGate& gate, TDeviceData& device);

enum class PasswordCheck { Accepted, NoResponse, WrongPassword };
// The request that reads the administrator password: "GETADMIN();".
TPacket AdminPasswordRequest();
// The reply's "PWD" (empty when missing) against the typed password, exactly; the reply's name is
// not checked, and a value that cannot be read matches no password.
PasswordCheck CheckAdminPassword(const ExchangeReply& reply, const std::string& password);

// The user a gateway knows its administrator by, over HTTP and FTP alike.
inline constexpr const char* kAdministratorUser = "admin";
// A gateway's record before it is asked anything: its addresses as given, the administrator.
TDeviceData AddressedDevice(const std::string& host, const std::string& remoteHost);

// A gateway asked by address for its identity (GETDEVICE): model name, MAC, version, flavour.
struct GatewayIdentity {
    enum class Outcome { Found, NoResponse, NotValid };
    Outcome Result = Outcome::NoResponse;
    TDeviceData Device;  // IP and RemoteHost as asked, User "admin"
};
GatewayIdentity ReadGatewayIdentity(IPacketExchange& exchange, const std::string& host,
                                    const std::string& remoteHost);

}  // namespace qvs
