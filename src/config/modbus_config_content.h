#pragma once

#include "flavour_config_content.h"

#include <string_view>

namespace qvs {

// The Modbus serial settings: parity, format and the packet time-out on top of the shared ones.
struct TModbusContentTraits {
    using Tag = TModbusTagConfig;
    using Config = TModbusKavroConfig;
    static const TFlavourRules& Rules() { return kModbusRules; }
    static TTagRow Row(const Tag& tag, bool replacing, char separator)
    {
        return ModbusTagRow(tag, replacing, separator);
    }
    static Tag Parse(const TTagRow& row, char separator) { return ParseModbusTagRow(row, separator); }
    static void GatherSerial(const TSerialPortContent& serial, Config& config);
    static void ApplySerial(const Config& config, TConfigContent& content);
};

// The content of a Modbus configuration document (TMDIModbusConfig without its window).
class TModbusConfigContent : public TFlavourConfigContent<TModbusContentTraits> {
public:
    using TFlavourConfigContent::TFlavourConfigContent;
};

// Whether a gateway with this firmware relays e-mail with authentication (from "2.0.6"); when it
// does not, GetAllConfig(false) leaves Auth, User and Password out. Throws IntegerConversionError
// for a version that does not convert.
bool ModbusAuthRelaySupported(std::string_view firmware);

}  // namespace qvs
