// qvs.ini as the options read it: every setting from the file's text (what one reading of the
// file gives), the stored credentials (an encoded AUTHDATA packet), and that credentials written
// are read back.
#include "auth_data.h"
#include "ini_store.h"
#include "qvs_options.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)qvs::ReadAuthData(bytes);
    if (const auto decoded = qvs::DecodeAuthData(bytes); decoded && qvs::EncodeAuthData(*decoded) != bytes)
        __builtin_trap();

    qvs::IniStore store;
    store.LoadFromText(bytes);
    (void)qvs::QVSOptions::ReadFrom(store);

    // Credentials survive the packet they are stored in, unless they hold its own characters.
    const qvs::Credentials credentials{bytes.substr(0, size / 2), bytes.substr(size / 2)};
    if (bytes.find_first_of("/") == std::string::npos) {
        const qvs::Credentials read = qvs::ReadAuthData(qvs::EncodeAuthData(qvs::AuthDataPacket(credentials)));
        if (read.User != credentials.User || read.Password != credentials.Password) __builtin_trap();
    }
    return 0;
}
