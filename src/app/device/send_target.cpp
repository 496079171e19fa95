/*
 * Fills the four placeholders of the send confirmation text from the row: Name, Host, MAC and the
 * address the send goes to. Each empty value is shown as a dash.
 */
#include "device/send_target.h"

#include "common/app_texts.h"

namespace qvs::app {

QString SendTargetDetail(const TDeviceData& device)
{
    const auto text = [](const std::string& value) {
        return value.empty() ? QStringLiteral("-") : QString::fromStdString(value);
    };
    return QString(texts::kSendTarget)
        .arg(text(device.Name), text(device.Host), text(device.MAC),
             text(device.RemoteHost.empty() ? device.IP : device.RemoteHost));
}

}  // namespace qvs::app
