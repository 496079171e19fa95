// The watch file reader: whatever the text, it gives a list or a line and a reason; a list it
// gives is within its limits and is written back to a text that reads as the same list.
#include "watch_file.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace qvs::monitor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TWatchFileRead read = ReadWatchFile(text);
    if (!read.List) {
        if (read.Reason.empty() || read.Line < 0) __builtin_trap();
        return 0;
    }
    const TWatchList& list = *read.List;
    if (list.Rows().size() > TWatchList::kMaxRows) __builtin_trap();
    if (list.IntervalMs() < TWatchList::kMinIntervalMs || list.IntervalMs() > TWatchList::kMaxIntervalMs) __builtin_trap();
    for (const TWatchRow& row : list.Rows())
        if (row.Gateway >= list.Gateways().size()) __builtin_trap();
    const std::string written = WatchFileText(list);
    const TWatchFileRead again = ReadWatchFile(written);
    if (!again.List || WatchFileText(*again.List) != written) __builtin_trap();
    return 0;
}
