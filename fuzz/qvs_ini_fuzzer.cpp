// qvs.ini as the options read it: every setting from one reading of the file, the stored
// credentials (an encoded AUTHDATA packet), and that credentials written are read back.
#include "auth_data.h"
#include "fuzz_input.h"
#include "qvs_options.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)qvs::ReadAuthData(bytes);
    if (const auto decoded = qvs::DecodeAuthData(bytes); decoded && qvs::EncodeAuthData(*decoded) != bytes)
        __builtin_trap();

    static const qvs::fuzz::ScratchFile scratch("ini");
    const std::string& path = scratch.Write(data, size);
    const qvs::QVSOptions options(path);
    (void)options.Read();
    (void)options.HttpProxy();

    // Credentials survive the packet they are stored in, unless they hold its own characters.
    const qvs::Credentials credentials{bytes.substr(0, size / 2), bytes.substr(size / 2)};
    if (bytes.find_first_of("/") == std::string::npos) {
        const qvs::Credentials read = qvs::ReadAuthData(qvs::EncodeAuthData(qvs::AuthDataPacket(credentials)));
        if (read.User != credentials.User || read.Password != credentials.Password) __builtin_trap();
    }
    return 0;
}
