#include "modbus_config_content.h"

#include "gateway_models.h"

namespace qvs {

void TModbusContentTraits::GatherSerial(const TSerialPortContent& serial, Config& config)
{
    config.Parity = static_cast<uint8_t>(serial.Parity);
    config.Format = static_cast<uint8_t>(serial.Format);
    config.PacketTimeout = ParseInteger(serial.PacketTimeout);
}

// A code outside a list leaves it without a selection, as the list control does.
void TModbusContentTraits::ApplySerial(const Config& config, TConfigContent& content)
{
    content.SetParity(config.Parity < std::size(lists::kParity) ? config.Parity : -1);
    content.SetFormat(config.Format < std::size(lists::kFormat) ? config.Format : -1);
    content.SetPacketTimeoutText(std::to_string(config.PacketTimeout));
}

bool ModbusAuthRelaySupported(std::string_view firmware)
{
    return !VersionLess(firmware, kAuthenticatedRelayFirmware);
}

}  // namespace qvs
