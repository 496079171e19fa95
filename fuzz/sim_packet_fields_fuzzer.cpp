// kavro-sim's reading of a request packet's keys.
#include "packet_fields.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)qvs::sim::PacketKeys(text);
    return 0;
}
