/*
 * Runs the checks that come before a transfer, and the get transfer itself. Each failure is
 * written as one line on err and mapped to an exit code. CheckGateway reads the gateway's
 * identity, runs the connect gates on its name, version and flavour, and then checks the
 * administrator password. Each step runs only if the one before it passed, and the device record
 * is updated along the way. ReadGatewayConfig uses the checked device's IP, remote host and
 * flavour.
 */
#include "gateway_check.h"

#include "cli_exit_codes.h"
#include "cli_texts.h"
#include "gateway_connect.h"
#include "protocol_texts.h"
#include "qprot_errors.h"
#include "text_format.h"
#include "transfer_report.h"

namespace qvs::cli {
namespace {

QString Line(const std::string& text) { return CliLine(text); }

// The line of a gate that stops the connection; empty when it proceeds.
std::string GateRefusal(const ConnectGate& gate, const TDeviceData& device)
{
    // Every refusal names the gateway as Name/MAC.
    const std::string who = device.Name + "/" + device.MAC;
    // Each refusing verdict has its own text. Proceed falls through to an empty string, which the
    // caller takes as passing.
    switch (gate.Result) {
    case ConnectGate::Verdict::NotManageable:
        return FormatText(texts::kNotManageable, {who, device.Version});
    case ConnectGate::Verdict::TooNew:
        return FormatText(texts::kFirmwareTooLow, {who, gate.Version, gate.Lowest});
    case ConnectGate::Verdict::TooOld:
        return FormatText(texts::kFirmwareTooHigh, {who, gate.Version, kFirstUnsupportedFirmware});
    case ConnectGate::Verdict::Proceed:
        break;
    }
    return {};
}

}  // namespace

std::optional<int> CheckGateway(IPacketExchange& exchange, const std::string& host,
                                const std::string& remoteHost, const std::string& password,
                                TDeviceData& device, QTextStream& err)
{
    const GatewayIdentity identity = ReadGatewayIdentity(exchange, host, remoteHost);
    // The identity's device is copied out before its outcome is checked, so device holds whatever
    // was read even when the call returns an exit code.
    device = identity.Device;
    if (identity.Result == GatewayIdentity::Outcome::NoResponse) {
        err << Line(qvs::protocol_texts::kNoResponse);
        return kExitNoResponse;
    }
    if (identity.Result == GatewayIdentity::Outcome::NotValid) {
        err << Line(qvs::protocol_texts::kNotValidResponse);
        return kExitRefused;
    }
    try {
        const ConnectGate gate = CheckConnectGates(device.Name, device.Version, device.Flavour);
        // A gateway at or above the first unsupported version is refused here: there is no
        // dialog to dismiss on a command line.
        if (const std::string refusal = GateRefusal(gate, device); !refusal.empty()) {
            err << Line(refusal);
            return kExitRefused;
        }
        // The gate's changes reach device only after a passing verdict. A ConversionError from
        // checking the gates or from applying them is reported as a refusal.
        ApplyConnectGate(gate, device);
    } catch (const ConversionError& error) {
        err << Line(error.what());
        return kExitRefused;
    }

    const ExchangeReply reply = exchange.ExchangeVia(host, remoteHost, Endpoint::Admin, AdminPasswordRequest());
    switch (CheckAdminPassword(reply, password)) {
    case PasswordCheck::NoResponse:
        // No answer to the password request writes two lines: the missing response and the failed
        // connection.
        err << Line(qvs::protocol_texts::kNoResponse) << Line(protocol_texts::kUnableToConnect);
        return kExitNoResponse;
    case PasswordCheck::WrongPassword:
        err << Line(protocol_texts::kWrongPassword);
        return kExitRefused;
    case PasswordCheck::Accepted:
        break;
    }
    // The password is stored in device only once the gateway has accepted it.
    device.Password = password;
    return std::nullopt;
}

int ReadGatewayConfig(IPacketExchange& exchange, const TDeviceData& device, IProgressObserver& observer,
                      const StopToken& stop, TKavroConfig& record, QTextStream& err)
{
    // The record is reset to the cleared record of the device's flavour before the transfer, so
    // nothing the caller left in it survives.
    record = ClearedKavroConfig(static_cast<ConfigFlavour>(device.Flavour));
    transfer::TConfigTransfer transfer(exchange, device.IP, device.RemoteHost, observer, stop);
    return ReportTransfer(transfer.Get(record), err);
}

}  // namespace qvs::cli
