/*
 * Turns the gateway's READ and MAILBOX replies into the texts, alarm state and colours the monitor
 * shows, and builds the READ, MAILBOX, WRITE and ALARMACK requests. ReadValues decodes the status
 * word through DecodeStatusWord and the lookup helpers. The write path starts from
 * InitialWriteValue on the shown value, checks typed text with ParseWriteValue, shows it back with
 * ShownWriteValue and sends it through WriteRequest, each using the tag's kind to pick the one
 * member of TWriteValue that matters.
 */
#include "tag_values.h"

#include "float_text.h"
#include "monitor_texts.h"
#include "qprot_errors.h"
#include "text_format.h"

#include <cmath>
#include <limits>

namespace qvs::monitor {

StatusWord DecodeStatusWord(int32_t st1)
{
    // Going through uint32_t keeps negative words defined: an ST1 of -1 becomes 0xFFFF, which
    // decodes to state, result and alarm 15 and so shows an empty status and the unknown alarm
    // text.
    const auto word = static_cast<uint16_t>(static_cast<uint32_t>(st1) & 0xFFFFu);
    // For example, 0x1234 gives state 4, result 3 and alarm 2, shown as "Read Error - Syntax
    // Error" and "Acknowledged"; bits 12 to 15 are dropped.
    return {word & 0xF, (word >> 4) & 0xF, (word >> 8) & 0xF};
}

std::string GetStatusString(int state, int result)
{
    // State and result are looked up separately, so an unknown state with result 0 still yields "
    // - OK" on its own.
    std::string text = state >= 0 && state < 8 ? monitor_texts::kAcquisitionStates[state] : "";
    if (result >= 0 && result < 11)
        text += monitor_texts::kResultTexts[result];
    return text;
}

std::string GetAlarmString(int alarm)
{
    return alarm >= 0 && alarm < 3 ? monitor_texts::kAlarmTexts[alarm] : monitor_texts::kAlarmUnknown;
}

std::optional<Rgb> GetAlarmColor(int alarm)
{
    if (alarm == 1)
        return kRed;
    if (alarm == 2)
        return kBlue;
    return std::nullopt;
}

Rgb GetPointColor(int alarm)
{
    switch (alarm) {
    case 0: return kLime;
    case 1: return kRed;
    case 2: return kBlue;
    // Any alarm code outside 0 to 2 is drawn green, unlike GetAlarmColor, which gives nothing for
    // such codes.
    default: return kGreen;
    }
}

std::string GetMailboxStatus(int status)
{
    return status >= 0 && status < 4 ? monitor_texts::kMailboxStatuses[status] : "";
}

std::string GetMailboxError(int error)
{
    return error >= 0 && error < 5 ? monitor_texts::kMailboxErrors[error] : "";
}

std::string GetMonitorStatusString(int monitorState, const std::string& tagName)
{
    if (monitorState == 1)
        return FormatText(monitor_texts::kMonitorRunning, tagName);
    if (monitorState == 2)
        return FormatText(monitor_texts::kMonitorPaused, tagName);
    return monitor_texts::kMonitorStopped;
}

TPacket ReadRequest(int tagIndex)
{
    TPacket packet;
    packet.NewPacket("READ");
    packet.AddInteger("TAG1", tagIndex);
    return packet;
}

TPacket MailboxRequest()
{
    TPacket packet;
    packet.NewPacket("MAILBOX");
    return packet;
}

std::optional<TValueReading> ReadValues(const TPacket& reply, TagKind kind, char separator)
{
    if (!reply.IsName("VALUES"))
        return std::nullopt;
    try {
        TValueReading reading;
        switch (kind) {
        case TagKind::Digital:
            // Digital values are normalised to "1" or "0", the same forms InitialWriteValue and
            // ShownWriteValue use.
            reading.Value = reply.GetBoolean("VAL1", false) ? "1" : "0";
            break;
        case TagKind::Integer:
            reading.Value = std::to_string(reply.GetInteger("VAL1", 0));
            break;
        case TagKind::Real: {
            const double value = reply.GetFloat("VAL1", 0, separator);
            // An infinite or NaN real is refused rather than shown, so the window keeps its
            // previous value.
            if (!std::isfinite(value))
                return std::nullopt;
            reading.Value = RealText(value, separator);
            break;
        }
        }
        // An absent ST1 reads as 0: state "Unknown" with result " - OK", and alarm 0.
        const StatusWord word = DecodeStatusWord(reply.GetInteger("ST1", 0));
        reading.Status = GetStatusString(word.State, word.Result);
        reading.Alarm = GetAlarmString(word.Alarm);
        reading.AlarmState = word.Alarm;
        return reading;
    } catch (const QProtError&) {
        return std::nullopt;
    }
}

std::optional<TMailboxReading> ReadMailbox(const TPacket& reply)
{
    if (!reply.IsName("MAILBOX"))
        return std::nullopt;
    try {
        TMailboxReading reading;
        reading.Queue = std::to_string(reply.GetInteger("COUNT", 0)) + monitor_texts::kQueueSuffix;
        const int status = reply.GetInteger("STATUS", 0);
        reading.Status = GetMailboxStatus(status);
        // TOO and RETRY are read only while STATUS is 1 (sending); in any other status they are
        // never looked at, so a bad value there cannot reject the reply.
        if (status == 1) {
            reading.SendingTo = std::to_string(reply.GetInteger("TOO", 1));
            reading.CurrentRetry = std::to_string(reply.GetInteger("RETRY", 1));
        } else {
            reading.SendingTo = monitor_texts::kNoMailTarget;
            reading.CurrentRetry = monitor_texts::kNoMailTarget;
        }
        reading.Error = GetMailboxError(reply.GetInteger("ERROR", 0));
        return reading;
    } catch (const QProtError&) {
        return std::nullopt;
    }
}

TPacket WriteRequest(int tagIndex, TagKind kind, const TWriteValue& value)
{
    TPacket packet;
    packet.NewPacket("WRITE");
    packet.AddInteger("TAG", tagIndex);
    switch (kind) {
    case TagKind::Digital: packet.AddBoolean("VALUE", value.Boolean); break;
    case TagKind::Integer: packet.AddInteger("VALUE", value.Integer); break;
    case TagKind::Real: packet.AddFloat("VALUE", value.Real); break;
    }
    return packet;
}

TPacket AlarmAckRequest(int tagIndex)
{
    TPacket packet;
    packet.NewPacket("ALARMACK");
    packet.AddInteger("TAG", tagIndex);
    return packet;
}

TWriteValue InitialWriteValue(TagKind kind, const std::string& shown, char separator)
{
    TWriteValue value;
    try {
        switch (kind) {
        case TagKind::Digital: value.Boolean = shown == "1"; break;
        case TagKind::Integer: value.Integer = shown.empty() ? 0 : ParseInteger(shown); break;
        case TagKind::Real: value.Real = shown.empty() ? 0 : static_cast<double>(ParseDecimal(shown, separator)); break;
        }
    } catch (const QProtError&) {
        // A shown value that does not parse resets every member to its default, so the write
        // starts from 0, OFF or 0.0.
        value = TWriteValue{};
    }
    return value;
}

std::string ShownWriteValue(TagKind kind, const TWriteValue& value, char separator)
{
    switch (kind) {
    case TagKind::Digital: return value.Boolean ? "1" : "0";
    case TagKind::Integer: return std::to_string(value.Integer);
    case TagKind::Real: return RealText(value.Real, separator);
    }
    return {};
}

TWriteValue ParseWriteValue(TagKind kind, const std::string& text, char separator)
{
    TWriteValue value;
    switch (kind) {
    case TagKind::Digital: {
        const std::string upper = UpperAscii(text);
        // The text is upper-cased first, so "on", "True" and "false" are accepted; anything else
        // throws an integer conversion error carrying the original text.
        if (upper == "1" || upper == monitor_texts::kOn || upper == "TRUE")
            value.Boolean = true;
        else if (upper == "0" || upper == monitor_texts::kOff || upper == "FALSE")
            value.Boolean = false;
        else
            throw IntegerConversionError(text);
        break;
    }
    case TagKind::Integer:
        value.Integer = ParseInteger(text);
        break;
    case TagKind::Real: {
        const long double parsed = ParseDecimal(text, separator);
        // ParseDecimal returns a long double; a magnitude beyond the largest double is refused
        // here instead of becoming infinity when narrowed.
        if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<double>::max())
            throw FloatConversionError(text);
        value.Real = static_cast<double>(parsed);
        break;
    }
    }
    return value;
}

std::optional<double> ChartValue(const std::string& shown, char separator)
{
    if (shown.empty())
        return std::nullopt;
    try {
        const long double value = ParseDecimal(shown, separator);
        // This is the same range rule as ParseWriteValue: a digital "1" plots as 1.0, while text
        // that is no number or is out of double range gives no point.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max())
            return std::nullopt;
        return static_cast<double>(value);
    } catch (const QProtError&) {
        return std::nullopt;
    }
}

}  // namespace qvs::monitor
