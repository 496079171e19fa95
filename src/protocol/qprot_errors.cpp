#include "qprot_errors.h"

#include "protocol_texts.h"
#include "text_format.h"

namespace qvs {

// The packet is copied, not moved: the order in which the two arguments are evaluated is
// unspecified, and a move could empty it before the message quotes it.
MalformedPacketError::MalformedPacketError(std::string packet)
    : QProtError(FormatText(protocol_texts::kMalformedPacket, packet.substr(0, 200)), packet) {}

IntegerConversionError::IntegerConversionError(std::string text)
    : ConversionError(FormatText(protocol_texts::kNotValidInteger, text), text) {}

FloatConversionError::FloatConversionError(std::string text)
    : ConversionError(FormatText(protocol_texts::kNotValidFloat, text), text) {}

}  // namespace qvs
