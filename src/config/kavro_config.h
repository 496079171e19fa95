#pragma once

#include "gateway_models.h"
#include "tag_records.h"

#include <variant>

namespace qvs {

// The whole-configuration record of one of the three flavours, as a send takes it and a get
// fills it.
using TKavroConfig = std::variant<TModbusKavroConfig, THostlinkKavroConfig, TDF1KavroConfig>;

// An empty record of the flavour.
TKavroConfig ClearedKavroConfig(ConfigFlavour flavour);
ConfigFlavour FlavourOf(const TKavroConfig& config);

}  // namespace qvs
