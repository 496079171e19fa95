/*
 * Converts DF1 serial settings between the content's list positions and the record's codes. Parity
 * position 0 or 1 maps to code 0 or 2, and data bits position 0 or 1 maps to 7 or 8; the error
 * method passes through unchanged.
 */
#include "df1_config_content.h"

namespace qvs {

namespace {

// The DF1 parity list holds "None" and "Even"; the record holds the parity code 0 or 2.
constexpr uint8_t kParityNoneCode = 0;
constexpr uint8_t kParityEvenCode = 2;

}  // namespace

void TDF1ContentTraits::GatherSerial(const TSerialPortContent& serial, Config& config)
{
    // Any other parity position is passed through as its own number.
    config.Parity = serial.Parity == 1 ? kParityEvenCode
                    : serial.Parity == 0 ? kParityNoneCode
                                         : static_cast<uint8_t>(serial.Parity);
    config.DataBits = serial.DataBits == 0 ? 7 : 8;
    config.ErrorDetection = static_cast<uint8_t>(serial.ErrorMethod);
}

void TDF1ContentTraits::ApplySerial(const Config& config, TConfigContent& content)
{
    // Code 1 also reads as Even, and codes above 2 leave the parity unchanged.
    if (config.Parity == 0) content.SetParity(0);
    else if (config.Parity == 1 || config.Parity == 2) content.SetParity(1);
    content.SetDataBits(config.DataBits == 7 ? 0 : 1);
    // An error method above 1 leaves the content's setting unchanged.
    if (config.ErrorDetection <= 1) content.SetErrorMethod(config.ErrorDetection);
}

}  // namespace qvs
