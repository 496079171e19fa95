// Configuration: serial port, e-mail relay, recipients and the tag table, per flavour.
#include "command_table.h"

#include "flavour_keys.h"
#include "packet_fields.h"
#include "sim_texts.h"
#include "text_format.h"

#include <algorithm>
#include <optional>

namespace qvs::sim {

namespace {

// Checks every key of the request against the flavour's list and reads the values.
// Returns the reason for a "NAK", or nothing with the values in `out`.
std::optional<std::string> ReadKnownKeys(const TPacket& request, const std::vector<KeySpec>& known,
                                         KeyMap& out)
{
    // An empty optional from PacketKeys counts as no keys: nothing is checked and `out` stays
    // empty.
    const auto keys = PacketKeys(request.GetText());
    for (const std::string& key : keys.value_or(std::vector<std::string>{})) {
        // The first unknown or badly formed key ends the check with its reason; values read before
        // it stay in `out`, but every caller returns the NAK and drops them.
        const KeySpec* rule = FindKey(known, key);
        if (!rule)
            return FormatText(texts::kUnknownKey, key);
        const std::string value = request.GetString(key, "");
        if (!ValueFits(rule->Kind, value))
            return FormatText(texts::kBadValue, key);
        // When a key occurs twice, every occurrence is checked but the first value is the one
        // kept.
        if (!out.count(key))
            out[key] = value;
    }
    return std::nullopt;
}

// Lists every key of the flavour's list in list order, each with its stored value or, through
// StoredOrDefault, the rule's default, so a get always shows the full set.
std::string Reply(const char* name, const std::vector<KeySpec>& keys, const KeyMap& stored)
{
    TPacket reply;
    reply.NewPacket(name);
    for (const auto& rule : keys)
        reply.AddString(rule.Key, StoredOrDefault(stored, rule));
    return reply.GetText();
}

bool IsBaudRate(const std::string& text)
{
    static const char* rates[] = {"2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600", "115200"};
    // An empty value is accepted; any other must equal one of the listed rates exactly, so "9600"
    // passes and "09600" does not.
    return text.empty() || std::find_if(std::begin(rates), std::end(rates),
                                        [&](const char* r) { return text == r; }) != std::end(rates);
}

std::string SetCom(const TPacket& request, CommandContext& c)
{
    KeyMap values;
    if (auto reason = ReadKnownKeys(request, ComKeys(c.gateway.Flavour()), values))
        return NakReply(*reason);
    if (values.count("BAUD") && !IsBaudRate(values["BAUD"]))
        return NakReply(FormatText(texts::kBadValue, "BAUD"));
    // Values are written only after every check passed, so a NAK leaves Com as it was; keys the
    // request did not name keep their stored values.
    for (auto& [key, value] : values)
        c.gateway.Com[key] = value;
    c.plant.Changed();
    return AckReply();
}

std::string GetCom(const TPacket&, CommandContext& c)
{
    return Reply("COM", ComKeys(c.gateway.Flavour()), c.gateway.Com);
}

std::string SetSmtp(const TPacket& request, CommandContext& c)
{
    KeyMap values;
    if (auto reason = ReadKnownKeys(request, SmtpKeys(), values))
        return NakReply(*reason);
    for (auto& [key, value] : values)
        c.gateway.Smtp[key] = value;
    c.plant.Changed();
    return AckReply();
}

std::string GetSmtp(const TPacket&, CommandContext& c)
{
    return Reply("SMTP", SmtpKeys(), c.gateway.Smtp);
}

std::optional<int> Slot(const TPacket& request)
{
    // A missing TOO reads as -1 and is refused; valid slots run from 0 to kRecipientSlots - 1.
    const int slot = request.GetInteger("TOO", -1);
    if (slot < 0 || slot >= kRecipientSlots)
        return std::nullopt;
    return slot;
}

std::string SetToo(const TPacket& request, CommandContext& c)
{
    static const std::vector<KeySpec> keys = {{"TOO", ValueKind::Integer, "0"}, {"EMAIL", ValueKind::Text, ""}};
    KeyMap values;
    if (auto reason = ReadKnownKeys(request, keys, values))
        return NakReply(*reason);
    // The slot is read from the request itself; ReadKnownKeys has already checked that TOO has the
    // integer form.
    const auto slot = Slot(request);
    if (!slot)
        return NakReply(texts::kBadSlot);
    // A request without EMAIL stores an empty address in that slot.
    c.gateway.Recipients[*slot] = request.GetString("EMAIL", "");
    c.plant.Changed();
    return AckReply();
}

std::string GetToo(const TPacket& request, CommandContext& c)
{
    const auto slot = Slot(request);
    if (!slot)
        return NakReply(texts::kBadSlot);
    TPacket reply;
    reply.NewPacket("TOO");
    reply.AddInteger("TOO", *slot);
    reply.AddString("EMAIL", c.gateway.Recipients[*slot]);
    return reply.GetText();
}

// Tag administration: the table may only change between ENABLETAGADMIN and
// DISABLETAGADMIN, and only while the acquisition machine is stopped.
std::string EnableTagAdmin(const TPacket&, CommandContext& c)
{
    // Administration cannot be opened while the machine runs; closing it is always accepted, open
    // or not.
    if (c.gateway.Running)
        return NakReply(texts::kMachineRunning);
    c.gateway.TagAdmin = true;
    return AckReply();
}

std::string DisableTagAdmin(const TPacket&, CommandContext& c)
{
    c.gateway.TagAdmin = false;
    return AckReply();
}

std::string DelAllTag(const TPacket&, CommandContext& c)
{
    if (!c.gateway.TagAdmin)
        return NakReply(texts::kNoTagAdmin);
    // The three containers are emptied together so names and live values keep matching the tag
    // list.
    c.gateway.Tags.clear();
    c.gateway.TagNames.clear();
    c.gateway.Live.clear();
    c.plant.Changed();
    return AckReply();
}

std::string AddTag(const TPacket& request, CommandContext& c)
{
    Gateway& g = c.gateway;
    if (!g.TagAdmin)
        return NakReply(texts::kNoTagAdmin);
    KeyMap tag;
    if (auto reason = ReadKnownKeys(request, TagKeys(g.Flavour()), tag))
        return NakReply(*reason);
    // A tag without NAME, or with an empty one, is refused before any capacity or duplicate check.
    const std::string name = tag.count("NAME") ? tag["NAME"] : "";
    if (name.empty())
        return NakReply(texts::kTagNameMissing);
    // The capacity check comes before the name is reserved, so a full table refuses even a
    // duplicate name with the table-full reason and keeps no name for a refused tag.
    if (int(g.Tags.size()) >= kMaxTags)
        return NakReply(texts::kTagTableFull);
    if (!g.TagNames.insert(name).second)
        return NakReply(FormatText(texts::kDuplicateTag, name));
    g.Tags.push_back(std::move(tag));
    // Live keeps one entry per tag; the new tag's entry is default-constructed.
    g.Live.resize(g.Tags.size());
    c.plant.Changed();
    return AckReply();
}

std::string GetTagCount(const TPacket&, CommandContext& c)
{
    TPacket reply;
    reply.NewPacket("TAGCOUNT");
    reply.AddInteger("COUNT", int(c.gateway.Tags.size()));
    return reply.GetText();
}

std::string GetTag(const TPacket& request, CommandContext& c)
{
    // Tags are indexed from 0 in the order they were added; a missing TAG reads as -1 and is
    // refused.
    const int index = request.GetInteger("TAG", -1);
    if (index < 0 || index >= int(c.gateway.Tags.size()))
        return NakReply(texts::kNoSuchTag);
    return Reply("TAGCONFIG", TagKeys(c.gateway.Flavour()), c.gateway.Tags[index]);
}

}  // namespace

void AddConfigCommands(CommandTable& t)
{
    const auto admin = Endpoint::Admin;
    t["SETCOM"] = {admin, true, SetCom};
    t["GETCOM"] = {admin, true, GetCom};
    t["SETSMTP"] = {admin, true, SetSmtp};
    t["GETSMTP"] = {admin, true, GetSmtp};
    t["SETTOO"] = {admin, true, SetToo};
    t["GETTOO"] = {admin, true, GetToo};
    t["ENABLETAGADMIN"] = {admin, true, EnableTagAdmin};
    t["DISABLETAGADMIN"] = {admin, true, DisableTagAdmin};
    t["DELALLTAG"] = {admin, true, DelAllTag};
    t["ADDTAG"] = {admin, true, AddTag};
    t["GETTAGCOUNT"] = {admin, true, GetTagCount};
    t["GETTAG"] = {admin, true, GetTag};
}

}  // namespace qvs::sim
