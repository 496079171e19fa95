// Datagrams on the discovery port: list-packet items, the device record of an "NTM" answer and
// the ACK/NAK check of a network set-up.
#include "device_data.h"
#include "dscpkt.h"
#include "fuzz_input.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    qvs::fuzz::Input input(data, size);
    const std::string mac(input.Next());
    const std::string_view datagram = input.Rest();

    (void)qvs::IsListPacket("NTM", datagram);
    (void)qvs::IsListPacket("HELLO", datagram);
    (void)qvs::HasListItems(datagram, 12);
    for (int position = -1; position <= 14; ++position) (void)qvs::GetListItem(datagram, position);
    (void)qvs::GetDeviceData(datagram);
    (void)qvs::IsAnswerFrom("ACK", datagram, mac);
    (void)qvs::IsAnswerFrom("NAK", datagram, mac);

    // An item added to a packet is read back unless it holds one of the list's own characters
    // (nothing is escaped in a list packet).
    if (!mac.empty() && mac.find_first_of("(),") == std::string::npos) {
        const std::string packet = qvs::AddListItem(mac, qvs::NewListPacket("HELLO"));
        if (qvs::GetListItem(packet, 1) != mac) __builtin_trap();
    }
    return 0;
}
