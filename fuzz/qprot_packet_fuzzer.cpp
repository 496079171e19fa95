// Keyed QProt packets as they come back from a gateway: the name and every getter, with keys
// and separators taken from the input. Getters may throw the packet errors, nothing else.
#include "fuzz_input.h"
#include "qprot_errors.h"
#include "qprot_packet.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    qvs::fuzz::Input input(data, size);
    const std::string key(input.Next());
    const qvs::TPacket packet{std::string(input.Rest())};

    (void)packet.GetName();
    (void)packet.IsName("ACK");
    (void)packet.IsName(key);
    try { (void)packet.GetString(key, "default"); } catch (const qvs::QProtError&) {}
    try { (void)packet.GetInteger(key, -1); } catch (const qvs::QProtError&) {}
    try { (void)packet.GetBoolean(key, true); } catch (const qvs::QProtError&) {}
    try { (void)packet.GetFloat(key, 1.5, '.'); } catch (const qvs::QProtError&) {}
    try { (void)packet.GetFloat(key, 1.5, ','); } catch (const qvs::QProtError&) {}
    try { (void)packet.GetDateTime(key, qvs::LocalDateTime{}); } catch (const qvs::QProtError&) {}

    // What a getter reads back is what a builder wrote (values without "/", which the packet
    // format leaves unescaped).
    if (key.empty() || key.find('/') != std::string::npos) return 0;
    qvs::TPacket built;
    built.NewPacket("P");
    built.AddString("K", key);
    try {
        if (built.GetString("K", "") != key) __builtin_trap();
    } catch (const qvs::QProtError&) {
        __builtin_trap();
    }
    return 0;
}
