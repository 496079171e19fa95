/*
 * Runs the tag-list download for one gateway. Each request goes through Send to the exchange's
 * administration endpoint at the device's IP and remote host. GetTagCount fixes how many
 * GetTagConfig calls follow, and PoblateTagsList drives them in index order while reporting
 * progress and status to the observer. The stop token is polled before each tag and once after the
 * loop, so a stop keeps the tags already read and still counts as success.
 */
#include "tag_list_download.h"

#include "monitor_texts.h"
#include "qprot_errors.h"
#include "text_format.h"

#include <algorithm>

namespace qvs::monitor {

TTagListDownload::TTagListDownload(IPacketExchange& exchange, const TDeviceData& device,
                                   IProgressObserver& observer, StopToken stop)
    : m_exchange(exchange), m_device(device), m_observer(observer), m_stop(std::move(stop))
{
}

ExchangeReply TTagListDownload::Send(const TPacket& request)
{
    return m_exchange.ExchangeVia(m_device.IP, m_device.RemoteHost, Endpoint::Admin, request);
}

std::optional<int> TTagListDownload::GetTagCount()
{
    TPacket request;
    request.NewPacket("GETTAGCOUNT");
    const ExchangeReply answer = Send(request);
    // A reply under another name, like a failed exchange, gives nothing, which the caller reports
    // as an error rather than as zero tags.
    if (!answer.Ok || !answer.Reply.IsName("TAGCOUNT"))
        return std::nullopt;
    try {
        return answer.Reply.GetInteger("COUNT", 0);
    } catch (const QProtError&) {
        return std::nullopt;
    }
}

std::optional<TTagConfigInfo> TTagListDownload::GetTagConfig(int index)
{
    TPacket request;
    request.NewPacket("GETTAG");
    request.AddInteger("TAG", index);
    const ExchangeReply answer = Send(request);
    if (!answer.Ok || !answer.Reply.IsName("TAGCONFIG"))
        return std::nullopt;
    try {
        TTagConfigInfo tag;
        tag.Name = answer.Reply.GetString("NAME", monitor_texts::kUnnamedTag);
        // The device's flavour decides which TYPE codes mean what; an absent SCALE defaults to 1,
        // so a plain numeric TYPE then reads as an integer.
        tag.Kind = KindOfTag(static_cast<ConfigFlavour>(m_device.Flavour), answer.Reply.GetInteger("TYPE", 0),
                             answer.Reply.GetInteger("SCALE", 1));
        return tag;
    } catch (const QProtError&) {
        return std::nullopt;
    }
}

TagListResult TTagListDownload::PoblateTagsList()
{
    TagListResult result;
    const std::optional<int> count = GetTagCount();
    if (!count) {
        result.Message = monitor_texts::kErrorObtainingTags;
        return result;
    }
    if (*count <= 0) {
        result.Message = monitor_texts::kNoConfiguredTags;
        return result;
    }
    // A gateway reporting 200 tags is read as 128: progress runs from 0 of 128 to 128 of 128.
    const int total = std::min(*count, kMaxMonitorTags);
    m_observer.OnProgress(0, total);
    for (int index = 0; index < total; ++index) {
        if (m_stop.Stopped()) {
            result.Stopped = true;
            break;
        }
        const std::optional<TTagConfigInfo> tag = GetTagConfig(index);
        if (!tag) {
            // One unreadable tag ends the download with Ok false, and Tags still holds the tags
            // read before it.
            result.Message = monitor_texts::kErrorObtainingTags;
            return result;
        }
        m_observer.OnStatus(FormatText(monitor_texts::kGettingTag, {std::to_string(index + 1), std::to_string(total),
                                                            tag->Name}));
        result.Tags.push_back(*tag);
        m_observer.OnProgress(index + 1, total);
    }
    // A stop pressed during the last tag still counts: the user asked for it.
    result.Stopped = result.Stopped || m_stop.Stopped();
    m_observer.OnStatus(result.Stopped ? monitor_texts::kDownloadStopped : monitor_texts::kDownloadDone);
    result.Ok = true;
    return result;
}

}  // namespace qvs::monitor
