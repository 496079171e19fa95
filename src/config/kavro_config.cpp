/*
 * Maps each ConfigFlavour to an empty record of the matching variant alternative and back; Modbus
 * is the fallback both ways.
 */
#include "kavro_config.h"

namespace qvs {

TKavroConfig ClearedKavroConfig(ConfigFlavour flavour)
{
    switch (flavour) {
    case ConfigFlavour::Hostlink: return THostlinkKavroConfig{};
    case ConfigFlavour::DF1: return TDF1KavroConfig{};
    case ConfigFlavour::Modbus: break;
    }
    return TModbusKavroConfig{};
}

ConfigFlavour FlavourOf(const TKavroConfig& config)
{
    // Indices follow the variant's order: 0 Modbus, 1 Hostlink, 2 DF1.
    switch (config.index()) {
    case 1: return ConfigFlavour::Hostlink;
    case 2: return ConfigFlavour::DF1;
    default: return ConfigFlavour::Modbus;
    }
}

}  // namespace qvs
