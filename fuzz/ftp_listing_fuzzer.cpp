// The FTP LIST answer as the download reads its expected size from it, and the command lines as
// they may be shown (the password hidden).
#include "ftp_settings.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = qvs::ListingSize(text); bytes && *bytes < 0) __builtin_trap();
    (void)qvs::ShownCommand(text);
    return 0;
}
