/*
 * Copies the Hostlink parity code between the document's serial settings and the configuration
 * record. When applied, a code beyond the parity list becomes -1.
 */
#include "hostlink_config_content.h"

namespace qvs {

void THostlinkContentTraits::GatherSerial(const TSerialPortContent& serial, Config& config)
{
    config.Parity = static_cast<uint8_t>(serial.Parity);
}

void THostlinkContentTraits::ApplySerial(const Config& config, TConfigContent& content)
{
    content.SetParity(config.Parity < std::size(lists::kParity) ? config.Parity : -1);
}

}  // namespace qvs
