#pragma once

#include "device_data.h"

#include <QString>

namespace qvs::app {

// The gateway a send goes to, as the confirmation before it names it: model, host name, MAC and
// the address the send is made to (the typed host of a remote gateway).
QString SendTargetDetail(const TDeviceData& device);

}  // namespace qvs::app
