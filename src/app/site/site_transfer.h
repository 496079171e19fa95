#pragma once

#include "device_data.h"

#include <QByteArray>

#include <optional>

namespace qvs::app {

// The web-site document's road to a gateway's FTP server: the document hands over its package or
// receives the gateway's, and knows nothing of FTP.
class ISiteTransfer {
public:
    virtual ~ISiteTransfer() = default;
    // Sends the package to the gateway; true when the transfer completed.
    virtual bool SendSite(const TDeviceData& device, const QByteArray& package) = 0;
    // Gets the gateway's package; nothing when the transfer failed or was cancelled.
    virtual std::optional<QByteArray> GetSite(const TDeviceData& device) = 0;
};

}  // namespace qvs::app
