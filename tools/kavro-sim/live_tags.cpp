/*
 * Computes live tag values and their protocol form for one gateway, from its tag key maps, written
 * values and the plant clock. From these it derives alarm states, the status word and the mail
 * queue that alarms feed. UpdateAlarms writes each tag's AlarmState, which Value reads for the
 * internal alarm tags and StatusWord packs. TickMailbox then advances the queued mails one step
 * per call.
 */
#include "live_tags.h"

#include "flavour_keys.h"
#include "number_text.h"
#include "qprot_errors.h"
#include "qprot_packet.h"

#include <cmath>
#include <numbers>

namespace qvs::sim {

namespace {

std::string KeyOr(const KeyMap& tag, const char* key, const char* fallback)
{
    const auto it = tag.find(key);
    // A key present with an empty value counts as missing.
    return it == tag.end() || it->second.empty() ? fallback : it->second;
}

int IntKey(const KeyMap& tag, const char* key, int fallback)
{
    try {
        return ParseInteger(KeyOr(tag, key, std::to_string(fallback).c_str()));
    } catch (const ConversionError&) {
        return fallback;
    }
}

// Reads a number in any of the packet forms (integer, Boolean, exponent).
double NumberOf(const std::string& text, double fallback)
{
    if (text.empty())
        return fallback;
    try {
        // Text with an exponent is read through a one-key packet using '.' as the decimal point;
        // anything else must be an integer. Parse failures give the fallback.
        if (text.find('E') != std::string::npos)
            return TPacket("P(X=" + text + ",);").GetFloat("X", fallback, '.');
        return ParseInteger(text);
    } catch (const QProtError&) {
        return fallback;
    }
}

}  // namespace

int LiveTags::Kind(size_t index) const
{
    return TagKind(m_gateway.Flavour(), m_gateway.Tags[index]);
}

bool LiveTags::IsInternal(size_t index) const
{
    return IntKey(m_gateway.Tags[index], "SOURCE", 0) == 3;
}

bool LiveTags::IsReadOnly(size_t index) const
{
    const int source = IntKey(m_gateway.Tags[index], "SOURCE", 0);
    // Sources 1, 3 and 4 are read-only whatever READONLY says.
    return source == 1 || source == 3 || source == 4 || KeyOr(m_gateway.Tags[index], "READONLY", "0") != "0";
}

double LiveTags::LimitValue(size_t index, const char* key) const
{
    return NumberOf(KeyOr(m_gateway.Tags[index], key, "0"), 0);
}

bool LiveTags::OutsideWriteLimits(size_t index, double value) const
{
    // Limits apply only with LIMITS set and to non-bit tags; a missing bound reads as 0. With only
    // WRHI "100", both 150 and -1 fall outside.
    if (KeyOr(m_gateway.Tags[index], "LIMITS", "0") == "0" || Kind(index) == 0)
        return false;
    return value < LimitValue(index, "WRLO") || value > LimitValue(index, "WRHI");
}

double LiveTags::SignalValue(size_t index, double seconds) const
{
    const KeyMap& tag = m_gateway.Tags[index];
    const int source = IntKey(tag, "SOURCE", 0);
    const double phase = double(index);
    const long tick = long(std::floor(seconds));
    switch (source) {
    case 1:  // gateway input: toggles every 7 s
        // Index 2 at 15 s: 15/7 = 2, and (2+2) % 2 = 0, so the input is off. The index staggers
        // the tags.
        return ((tick / 7 + long(index)) % 2) ? 1 : 0;
    case 2:  // gateway output: off until written
        return 0;
    case 4:  // analog input: a slow sine over the 0..1023 counts of the converter
        // The value stays between 112 and 912, with a 90 s period.
        return std::round(512 + 400 * std::sin(2 * std::numbers::pi * seconds / 90 + phase));
    default: break;
    }
    switch (Kind(index)) {
    case 0:  // toggling bit, period 2 x (5 + index) s
        return ((tick / (5 + long(index))) % 2) ? 1 : 0;
    case 1:  // ramp 0..99, one step a second
        // Index 3 at tick 5 gives (5 + 30) % 100 = 35.
        return double((tick + 10 * long(index)) % 100);
    default: {
        const double raw = 50 + 40 * std::sin(2 * std::numbers::pi * seconds / 60 + phase);
        if (IntKey(tag, "SCALE", 1) == 2) {
            const double a = NumberOf(KeyOr(tag, "FACT_A", "1.00000000E0"), 1);
            const double b = NumberOf(KeyOr(tag, "FACT_B", "0.00000000E0"), 0);
            // The raw value runs 10 to 90 over 60 s. With SCALE 2 it becomes tenths times FACT_A
            // plus FACT_B, e.g. raw 50, A 0.1 and B 0 give 50.
            return a * std::round(raw * 10) + b;
        }
        return raw;
    }
    }
}

double LiveTags::Value(size_t index) const
{
    if (index >= m_gateway.Tags.size())
        return 0;
    if (IsInternal(index)) {
        const std::string name = KeyOr(m_gateway.Tags[index], "NAME", "");
        if (name == "_COMMERROR")
            return m_gateway.CommError ? 1 : 0;
        // The alarm flags look only at non-internal tags, and only as far as Live has been sized.
        bool any = false, unacknowledged = false;
        for (size_t i = 0; i < m_gateway.Tags.size() && i < m_gateway.Live.size(); ++i) {
            if (IsInternal(i))
                continue;
            any = any || m_gateway.Live[i].AlarmState != 0;
            unacknowledged = unacknowledged || m_gateway.Live[i].AlarmState == 1;
        }
        if (name == "_ALARM")
            return any ? 1 : 0;
        if (name == "_ALARMNAK")
            return unacknowledged ? 1 : 0;
        return 0;
    }
    // A written value overrides the simulated signal until it is cleared.
    if (index < m_gateway.Live.size() && m_gateway.Live[index].Written)
        return *m_gateway.Live[index].Written;
    // A stopped gateway holds the signal at the moment it was frozen.
    const double seconds = m_gateway.Running ? m_plant.Seconds() : m_gateway.FrozenAt;
    return SignalValue(index, seconds);
}

std::string LiveTags::EncodedValue(size_t index) const
{
    const double value = Value(index);
    switch (Kind(index)) {
    case 0: return value != 0 ? "1" : "0";
    case 1: return std::to_string(long(std::llround(value)));
    default: return EncodeQProtFloat(value);
    }
}

int LiveTags::StatusWord(size_t index) const
{
    if (index >= m_gateway.Tags.size())
        return (m_gateway.Running ? 2 : 1) | (10 << 4);  // " - No such Tag name"
    const int state = m_gateway.Running && !m_gateway.TagAdmin ? 2 : 1;  // Reading / Idle
    const bool serial = IntKey(m_gateway.Tags[index], "SOURCE", 0) == 0;
    const int result = serial && m_gateway.CommError ? 4 : 0;         // Comm Error / OK
    const int alarm = index < m_gateway.Live.size() ? m_gateway.Live[index].AlarmState : 0;
    // State, result and alarm sit in successive bit groups. Running, serial, in comm error and
    // with an unacknowledged alarm gives 2 | 64 | 256 = 322.
    return state | (result << 4) | (alarm << 8);
}

bool LiveTags::AlarmCondition(size_t index) const
{
    const KeyMap& tag = m_gateway.Tags[index];
    if (KeyOr(tag, "ALARM", "0") == "0" || IsInternal(index))
        return false;
    const double value = Value(index);
    if (Kind(index) == 0) {
        // Positive edge unless only the negative-edge flag is set; in alarm while the
        // bit stays at the level the edge led to.
        const bool negative = KeyOr(tag, "ALLO", "0") == "0" && KeyOr(tag, "ALHI", "0") != "0";
        // Bit tags: with only ALHI set, the alarm holds while the bit is 0; otherwise while it is
        // 1.
        return negative ? value == 0 : value != 0;
    }
    return value < LimitValue(index, "ALLO") || value > LimitValue(index, "ALHI");
}

void LiveTags::UpdateAlarms()
{
    m_gateway.Live.resize(m_gateway.Tags.size());
    for (size_t i = 0; i < m_gateway.Tags.size(); ++i) {
        LiveTag& live = m_gateway.Live[i];
        // Most tags have no alarm: their keys are not searched at every tick and request.
        if (!live.HasAlarm)
            live.HasAlarm = KeyOr(m_gateway.Tags[i], "ALARM", "0") != "0";
        // Whether a tag has an alarm is worked out once and cached. A tag out of alarm always
        // returns to state 0.
        if (!*live.HasAlarm || !AlarmCondition(i)) {
            live.AlarmState = 0;
            continue;
        }
        // A tag already in any alarm state keeps it, so only a new alarm is set to 1 and queues
        // mail.
        if (live.AlarmState != 0)
            continue;
        live.AlarmState = 1;
        const bool mailEnabled = KeyOr(m_gateway.Smtp, "ENABLE", "0") != "0";
        // Mail is queued only with SMTP enabled and the tag's EMAIL set, and only while the queue
        // holds fewer than kMaxTags items. A new item starts before the first slot, with no steps
        // left.
        if (mailEnabled && KeyOr(m_gateway.Tags[i], "EMAIL", "0") != "0" && m_gateway.Mail.Queue.size() < kMaxTags)
            m_gateway.Mail.Queue.push_back({KeyOr(m_gateway.Tags[i], "NAME", ""), -1, 0});
    }
}

void LiveTags::TickMailbox()
{
    Mailbox& mail = m_gateway.Mail;
    if (KeyOr(m_gateway.Smtp, "ENABLE", "0") == "0") {
        mail.Status = 0;
        return;
    }
    if (mail.Queue.empty()) {
        if (mail.Status != 2)
            mail.Status = 3;
        return;
    }
    MailItem& item = mail.Queue.front();
    // Each recipient takes kMailSteps calls: the call that brings StepsLeft to 0 moves on in the
    // same step.
    if (item.StepsLeft > 0 && --item.StepsLeft > 0)
        return;
    // The mail to the current slot is out (or none started yet): go to the next recipient.
    int next = item.Slot + 1;
    while (next < kRecipientSlots && m_gateway.Recipients[next].empty())
        ++next;
    // Past the last slot the item leaves the queue. It is counted as sent only if some recipient
    // was reached, so a gateway with no recipients drops mail uncounted.
    if (next >= kRecipientSlots) {
        if (item.Slot >= 0)
            ++mail.Sent;
        mail.Queue.pop_front();
        mail.Status = mail.Queue.empty() ? 2 : 1;
        return;
    }
    item.Slot = next;
    item.StepsLeft = kMailSteps;
    mail.Status = 1;
    // Too gives the slot counted from 1, e.g. slot 2 shows as 3.
    mail.Too = next + 1;
    mail.Retry = 1;
    mail.Error = 0;
}

}  // namespace qvs::sim
