// The tag monitor's handling of gateway replies: the tag-list download (GETTAGCOUNT, GETTAG)
// and the scan's ticks (VALUES, MAILBOX, write and acknowledgement replies), with the user's
// Play, Pause, Stop, writes and acknowledgements between them. The input is a script of
// replies, one a line; a line's first byte is what the user does before it and whether the
// reply arrives at all. The scan keeps its invariants whatever comes back.
#include "fuzz_input.h"
#include "monitor_scan.h"
#include "tag_list_download.h"

#include <deque>
#include <string>

namespace {

// Answers each request with the next line of the script; a failure when the script is out.
class ScriptedExchange : public qvs::IPacketExchange {
public:
    std::deque<qvs::ExchangeReply> Replies;

    qvs::ExchangeReply Exchange(const std::string&, qvs::Endpoint, const qvs::TPacket&) override
    {
        if (Replies.empty()) return {false, {}, "no reply"};
        qvs::ExchangeReply reply = std::move(Replies.front());
        Replies.pop_front();
        return reply;
    }
};

class QuietObserver : public qvs::IProgressObserver {
public:
    void OnStatus(const std::string&) override {}
    void OnProgress(int64_t position, int64_t maximum) override
    {
        if (position < 0 || position > maximum || maximum > qvs::monitor::kMaxMonitorTags) __builtin_trap();
    }
};

qvs::ExchangeReply ReplyOf(char control, std::string_view text)
{
    if (control & 0x40) return {false, {}, "timed out"};
    return {true, qvs::TPacket{std::string(text)}, {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace qvs::monitor;
    qvs::fuzz::Input input(data, size);
    if (input.Empty()) return 0;

    // The first line answers the tag-list download, one reply a '|'.
    {
        ScriptedExchange exchange;
        qvs::fuzz::Input list(input.Next());
        while (!list.Empty()) {
            const std::string_view line = list.Next('|');
            exchange.Replies.push_back(ReplyOf(line.empty() ? 0 : line[0], line.empty() ? line : line.substr(1)));
        }
        qvs::TDeviceData device;
        device.IP = "gateway";
        device.Flavour = static_cast<int>(size % 3);
        QuietObserver observer;
        const TagListResult result = TTagListDownload(exchange, device, observer).PoblateTagsList();
        if (result.Tags.size() > static_cast<std::size_t>(kMaxMonitorTags)) __builtin_trap();
        if (result.Ok != result.Message.empty()) __builtin_trap();
    }

    TMonitorScan scan;
    scan.SetSeparator(size & 1 ? ',' : '.');
    while (!input.Empty()) {
        const std::string_view line = input.Next();
        const char control = line.empty() ? 0 : line[0];
        switch (control & 0x07) {
        case 0: scan.Play(control >> 3 & 0x07, "TAG", static_cast<TagKind>((control >> 3) % 3)); break;
        case 1: scan.Pause(); break;
        case 2: scan.Stop(); break;
        case 3: scan.RequestWrite(scan.InitialWriteValue()); break;
        case 4: scan.RequestAck(); break;
        default: break;
        }
        const ScanRequest request = scan.BeginTick();
        const qvs::ExchangeReply reply = ReplyOf(control, line.empty() ? line : line.substr(1));
        (void)ScanMessage(request.Command, reply);
        const TickReport report = scan.EndTick(request, reply);
        if (report.Restart && scan.State() != MonitorState::Running) __builtin_trap();
        if (scan.Phase() < 0 || scan.Phase() > 2) __builtin_trap();
        (void)scan.MonitorStatus();
        if (scan.Chart().Points().size() != TMonitorChart::kPoints) __builtin_trap();
    }
    return 0;
}
