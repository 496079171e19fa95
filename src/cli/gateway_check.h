#pragma once

#include "config_transfer.h"
#include "device_data.h"
#include "kavro_config.h"
#include "packet_exchange.h"

#include <QString>
#include <QTextStream>

#include <atomic>
#include <optional>
#include <string>

namespace qvs::cli {

// What `qvsctl send` and `get` check before a transfer, as connecting to a gateway does: the
// gateway's model and firmware (GETDEVICE) against the supported range, then the administrator
// password (GETADMIN, "PWD"). On success the device record is filled (flavour, version without
// its "-R" part, the password); otherwise the message has been written to err and the exit
// code is returned.
std::optional<int> CheckGateway(IPacketExchange& exchange, const std::string& host,
                                const std::string& remoteHost, const std::string& password,
                                TDeviceData& device, QTextStream& err);

// The get sequence of a checked gateway into `record`, made a cleared record of the gateway's
// flavour first. kExitOk, or the exit code with the transfer's messages on err; a record read
// part way is to be dropped.
int ReadGatewayConfig(IPacketExchange& exchange, const TDeviceData& device, transfer::ITransferObserver& observer,
                      const std::atomic<bool>* stop, TKavroConfig& record, QTextStream& err);

}  // namespace qvs::cli
