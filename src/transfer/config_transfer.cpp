/*
 * Sends a whole configuration to a gateway and reads one back, one administration command per
 * step. StepRunner carries one run. Each Step checks the stop token, reports the status, exchanges
 * one packet, checks the reply's name, may read values from the reply, and advances the progress.
 * On the first false return the sequence gives back the runner's result, which holds the status,
 * step text and detail of the step that failed. SendSequence and GetSequence are templates shared
 * by the three flavours, and overloads of ReadTagReply pick the tag reader by the tag's type. The
 * variant entry points dispatch through std::visit.
 */
#include "config_transfer.h"

#include "qprot_errors.h"
#include "text_format.h"
#include "transfer_packets.h"
#include "transfer_texts.h"

#include <functional>
#include <string>

namespace qvs::transfer {
namespace {

// One run: sends step after step and keeps the progress and the outcome.
class StepRunner {
public:
    using ReplyReader = std::function<void(const TPacket&)>;

    // The runner keeps references to the transfer's members, so it lives only inside the sequence
    // call that made it.
    StepRunner(IPacketExchange& exchange, const std::string& ip, const std::string& remoteHost,
               IProgressObserver& observer, const StopToken& stop)
        : m_exchange(exchange), m_ip(ip), m_remoteHost(remoteHost), m_observer(observer), m_stop(stop)
    {
    }

    void SetMaximum(int maximum)
    {
        m_result.Maximum = maximum;
        // The observer hears of a new maximum at once, before the next step is sent.
        m_observer.OnProgress(m_result.Position, m_result.Maximum);
    }

    // True when the reply came and had the expected name and readable values.
    bool Step(const std::string& status, const TPacket& request, const char* expected,
              const ReplyReader& read = {}, bool advances = true)
    {
        // The stop token is read before the status is reported. A stopped run therefore names the
        // step that would have come next, with an empty detail.
        if (m_stop.Stopped())
            return Fail(TransferStatus::Stopped, status, "");
        m_observer.OnStatus(status);
        ExchangeReply answer = m_exchange.ExchangeVia(m_ip, m_remoteHost, Endpoint::Admin, request);
        if (!answer.Ok)
            return Fail(TransferStatus::NoResponse, status, answer.Failure);
        // A reply with the wrong name keeps the reply's own text as the detail.
        if (!answer.Reply.IsName(expected))
            return Fail(TransferStatus::Refused, status, answer.Reply.GetText());
        if (read) {
            // A reader that finds a value it cannot convert throws QProtError, which becomes
            // Refused with the reply and the error text. Other exceptions pass through.
            try {
                read(answer.Reply);
            } catch (const QProtError& error) {
                return Fail(TransferStatus::Refused, status,
                            answer.Reply.GetText() + ": " + error.what());
            }
        }
        // A step with advances false is one not counted in the maximum, namely GETTAGCOUNT.
        if (advances) {
            ++m_result.Position;
            m_observer.OnProgress(m_result.Position, m_result.Maximum);
        }
        return true;
    }

    // A command with no keys, accepted by an "ACK" reply unless another reply name is given.
    bool Command(const std::string& status, const char* command, const char* expected = "ACK")
    {
        TPacket packet;
        packet.NewPacket(command);
        return Step(status, packet, expected);
    }

    // Status was never changed from its default of Completed, because every failure returned
    // earlier.
    TransferResult Complete()
    {
        m_observer.OnStatus(transfer_texts::kStatusCompleted);
        return m_result;
    }

    const TransferResult& Result() const { return m_result; }

    // Fail returns false, so Step can end with `return Fail(...)`, and the sequences can also call
    // it before any step.
    bool Fail(TransferStatus status, const std::string& step, std::string detail)
    {
        m_result.Status = status;
        m_result.Step = step;
        m_result.Detail = std::move(detail);
        return false;
    }

private:
    IPacketExchange& m_exchange;
    const std::string& m_ip;
    const std::string& m_remoteHost;
    IProgressObserver& m_observer;
    const StopToken& m_stop;
    TransferResult m_result;
};

std::string Numbered(const char* status, int number)
{
    // For number 3, " (3)" is appended to the status text.
    return std::string(status) + " (" + std::to_string(number) + ")";
}

std::string StoppingText(ConfigFlavour flavour)
{
    return FormatText(transfer_texts::kStatusStopping, FlavourWord(flavour));
}

TModbusTagConfig ReadTagReply(const TPacket& reply, const TModbusTagConfig&)
{
    // The second parameter only picks the overload by tag type; its value is never read.
    return ReadModbusTagReply(reply);
}
THostlinkTagConfig ReadTagReply(const TPacket& reply, const THostlinkTagConfig&)
{
    return ReadHostlinkTagReply(reply);
}
TDF1TagConfig ReadTagReply(const TPacket& reply, const TDF1TagConfig&)
{
    return ReadDF1TagReply(reply);
}

}  // namespace

const char* FlavourWord(ConfigFlavour flavour)
{
    const int index = static_cast<int>(flavour);
    // A flavour outside the three known values falls back to the first word.
    return index >= 0 && index < 3 ? transfer_texts::kFlavourWords[index] : transfer_texts::kFlavourWords[0];
}

TConfigTransfer::TConfigTransfer(IPacketExchange& exchange, std::string ip, std::string remoteHost,
                                 IProgressObserver& observer, StopToken stop)
    : m_exchange(exchange),
      m_ip(std::move(ip)),
      m_remoteHost(std::move(remoteHost)),
      m_observer(observer),
      m_stop(std::move(stop))
{
}

TransferResult TConfigTransfer::Send(const TModbusKavroConfig& config) { return SendSequence(config); }
TransferResult TConfigTransfer::Send(const THostlinkKavroConfig& config) { return SendSequence(config); }
TransferResult TConfigTransfer::Send(const TDF1KavroConfig& config) { return SendSequence(config); }
TransferResult TConfigTransfer::Get(TModbusKavroConfig& config) { return GetSequence(config); }
TransferResult TConfigTransfer::Get(THostlinkKavroConfig& config) { return GetSequence(config); }
TransferResult TConfigTransfer::Get(TDF1KavroConfig& config) { return GetSequence(config); }

template <class Config>
TransferResult TConfigTransfer::SendSequence(const Config& config)
{
    StepRunner run(m_exchange, m_ip, m_remoteHost, m_observer, m_stop);
    // The count is checked before anything is sent, so a bad record leaves the gateway untouched,
    // with Position 0 and an empty Step.
    if (config.TagCount < 0 || config.TagCount > kMaxTags) {
        run.Fail(TransferStatus::Refused, "",
                 "tag count " + std::to_string(config.TagCount) + " is outside 0 to 128");
        return run.Result();
    }
    const int tagCount = config.TagCount;
    // The maximum is STOP, SETCOM, SETSMTP, the recipient slots, ENABLETAGADMIN, DELALLTAG,
    // DISABLETAGADMIN and RESET, plus one step per tag: with 3 tags, 15.
    run.SetMaximum(tagCount + 12);

    if (!run.Command(StoppingText(FlavourOf(config)), "STOP"))
        return run.Result();

    TPacket packet;
    packet.NewPacket("SETCOM");
    AddComKeys(packet, config);
    if (!run.Step(transfer_texts::kStatusSendingCom, packet, "ACK"))
        return run.Result();

    packet.NewPacket("SETSMTP");
    AddSmtpKeys(packet, config.Email);
    if (!run.Step(transfer_texts::kStatusSendingEmail, packet, "ACK"))
        return run.Result();

    TPacket slotPacket;
    // One SETTOO goes out per recipient slot, and the status counts the slots from 1.
    for (int slot = 0; slot < kMaxRecipients; ++slot) {
        slotPacket.NewPacket("SETTOO");
        AddTooKeys(slotPacket, config.Email, slot);
        if (!run.Step(Numbered(transfer_texts::kStatusSendingRecipients, slot + 1), slotPacket, "ACK"))
            return run.Result();
    }

    // Because of short-circuiting, DELALLTAG is sent only after ENABLETAGADMIN was accepted.
    if (!run.Command(transfer_texts::kStatusEnablingTagAdmin, "ENABLETAGADMIN") ||
        !run.Command(transfer_texts::kStatusDeletingTags, "DELALLTAG"))
        return run.Result();

    TPacket tagPacket;
    // Only the first tagCount entries of Tags are sent.
    for (int index = 0; index < tagCount; ++index) {
        tagPacket.NewPacket("ADDTAG");
        AddTagKeys(tagPacket, config.Tags[index]);
        if (!run.Step(Numbered(transfer_texts::kStatusSendingTag, index + 1), tagPacket, "ACK"))
            return run.Result();
    }

    if (!run.Command(transfer_texts::kStatusDisablingTagAdmin, "DISABLETAGADMIN") ||
        !run.Command(transfer_texts::kStatusResetting, "RESET"))
        return run.Result();
    return run.Complete();
}

template <class Config>
TransferResult TConfigTransfer::GetSequence(Config& config)
{
    // The record is cleared first, so after a failure it holds only values read in this run.
    config = Config{};
    StepRunner run(m_exchange, m_ip, m_remoteHost, m_observer, m_stop);
    // The least a get takes, until the gateway has said how many tags it holds.
    run.SetMaximum(9);

    TPacket packet;
    packet.NewPacket("GETTAGCOUNT");
    int32_t tagCount = 0;
    // GETTAGCOUNT does not advance the progress, so Position stays 0 and the first maximum of 9
    // covers STOP, GETCOM, GETSMTP, five GETTOO and RUN.
    if (!run.Step(transfer_texts::kStatusGettingTagCount, packet, "TAGCOUNT",
                  [&](const TPacket& reply) { tagCount = ReadTagCountReply(reply); }, false))
        return run.Result();
    // TagCount is set before the tags are read, so a failed get keeps the count with default tags
    // after the last one read.
    config.TagCount = tagCount;
    // With 4 tags the maximum becomes 13.
    run.SetMaximum(tagCount + 9);

    if (!run.Command(StoppingText(FlavourOf(config)), "STOP"))
        return run.Result();

    packet.NewPacket("GETCOM");
    packet.AddInteger("COM", 0);
    if (!run.Step(transfer_texts::kStatusGettingCom, packet, "COM",
                  [&](const TPacket& reply) { ReadComReply(reply, config); }))
        return run.Result();

    packet.NewPacket("GETSMTP");
    if (!run.Step(transfer_texts::kStatusGettingEmail, packet, "SMTP",
                  [&](const TPacket& reply) { ReadSmtpReply(reply, config.Email); }))
        return run.Result();

    TPacket slotPacket;
    for (int slot = 0; slot < kMaxRecipients; ++slot) {
        slotPacket.NewPacket("GETTOO");
        // The slot number goes in the request, and the reply is read into that same slot.
        slotPacket.AddInteger("TOO", slot);
        if (!run.Step(Numbered(transfer_texts::kStatusGettingRecipients, slot + 1), slotPacket, "TOO",
                      [&](const TPacket& reply) { ReadTooReply(reply, config.Email, slot); }))
            return run.Result();
    }

    TPacket tagPacket;
    for (int index = 0; index < tagCount; ++index) {
        tagPacket.NewPacket("GETTAG");
        tagPacket.AddInteger("TAG", index);
        // The reference is taken before the step, so the reader writes the tag into the record in
        // place.
        auto& tag = config.Tags[index];
        if (!run.Step(Numbered(transfer_texts::kStatusGettingTag, index + 1), tagPacket, "TAGCONFIG",
                      [&](const TPacket& reply) { tag = ReadTagReply(reply, tag); }))
            return run.Result();
    }

    // A get ends with RUN, not RESET, though it shows the same status text.
    if (!run.Command(transfer_texts::kStatusResetting, "RUN"))
        return run.Result();
    return run.Complete();
}

TransferResult TConfigTransfer::Send(const TKavroConfig& config)
{
    // visit calls the overload for the flavour the variant holds.
    return std::visit([&](const auto& record) { return Send(record); }, config);
}

TransferResult TConfigTransfer::Get(TKavroConfig& config)
{
    // The record is read into its own alternative, so a get never changes the record's flavour.
    return std::visit([&](auto& record) { return Get(record); }, config);
}

}  // namespace qvs::transfer
