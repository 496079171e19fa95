// The checks every tag editor shares (write and alarm limits, integer ranges, scale, gateway inputs
// and outputs, internal names), run through each flavour's own editor: the same entry meets the
// same message, field and page in Modbus, Hostlink and DF1. (Read access of gateway inputs and
// internal tags is not among them: the Modbus editor forces it where the others check it.)
#include "df1_tag_editor_rules.h"
#include "hostlink_tag_editor_rules.h"
#include "modbus_tag_editor_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvs {
namespace {

// The types the shared checks tell apart; each flavour has its own list positions for them.
enum class Type { Unsigned, Signed, BCD, Float, WordBit };

// Each setter writes one field and then calls ApplyModbusTagChange with the matching control, so
// the editor makes the changes that control triggers. Limit and factor texts are filled in
// afterwards without such a call. Entry names the tag LEVEL, with unit id 1 and address 0001.
struct ModbusFlavour {
    using Editor = TModbusTagEditor;
    static Editor Entry()
    {
        Editor e = ModbusTagEditorForAdd();
        e.Fields.Name = "LEVEL";
        e.Fields.UnitId = "1";
        e.Fields.Address = "0001";
        return e;
    }
    static void SetType(Editor& e, Type type)
    {
        // The list is indexed by the Type enum, so it must keep the enum's order.
        constexpr int kTypes[] = {kModbusUnsignedInt, kModbusSignedInt, kModbusBCD, kModbusFloat, kModbusWordBit};
        e.Fields.Type = kTypes[static_cast<int>(type)];
        // The apply call comes after the field is written, so the editor sees the new type.
        ApplyModbusTagChange(e, ModbusTagControl::Type);
    }
    static void SetSource(Editor& e, int source)
    {
        e.Fields.Source = source;
        ApplyModbusTagChange(e, ModbusTagControl::Source);
    }
    static void SetReadOnly(Editor& e)
    {
        e.Fields.ReadOnly = true;
        ApplyModbusTagChange(e, ModbusTagControl::ReadOnly);
    }
    static void WriteLimits(Editor& e)
    {
        e.Fields.WriteLimits = true;
        ApplyModbusTagChange(e, ModbusTagControl::WriteLimits);
    }
    // An alarm on two limits: the only alarm of a value tag.
    static void ValueAlarm(Editor& e)
    {
        e.Fields.AlarmEnable = true;
        ApplyModbusTagChange(e, ModbusTagControl::AlarmEnable);
    }
    static void Scale(Editor& e)
    {
        e.Fields.Scale = kScaleLinear;
        ApplyModbusTagChange(e, ModbusTagControl::Scale);
    }
    static std::optional<TTagEditorFailure> Validate(const Editor& e)
    {
        // The texts are read with '.' as the decimal separator. The Modbus result holds its
        // failure in Failure, while the other flavours return it directly.
        return ValidateModbusTag(e.Fields, '.').Failure;
    }
};

// Hostlink and DF1 differ only in their address part and list positions.
template <class Traits, auto ApplyChange, auto ValidateTag>
struct ChoiceFlavour {
    using Editor = TChoiceTagEditor<Traits>;
    // Hostlink and DF1 share these list positions, again in the order of Type.
    static void SetType(Editor& e, Type type)
    {
        constexpr int kTypes[] = {kTypeUnsignedInt, kTypeSignedInt, kTypeBCD, kTypeFloat, kTypeWordBit};
        e.Fields.Type = kTypes[static_cast<int>(type)];
        ApplyChange(e, AlarmChoiceControl::Type);
    }
    static void SetSource(Editor& e, int source)
    {
        e.Fields.Source = source;
        ApplyChange(e, AlarmChoiceControl::Source);
    }
    static void SetReadOnly(Editor& e)
    {
        e.Fields.ReadOnly = true;
        ApplyChange(e, AlarmChoiceControl::ReadOnly);
    }
    static void WriteLimits(Editor& e)
    {
        e.Fields.WriteLimits = true;
        ApplyChange(e, AlarmChoiceControl::WriteLimits);
    }
    // These editors take a value alarm in two steps: enabling the alarm, then choosing AlarmValue.
    // Each step is applied before the next.
    static void ValueAlarm(Editor& e)
    {
        e.Fields.AlarmEnable = true;
        ApplyChange(e, AlarmChoiceControl::AlarmEnable);
        e.Fields.AlarmValue = true;
        ApplyChange(e, AlarmChoiceControl::AlarmValue);
    }
    static void Scale(Editor& e)
    {
        e.Fields.Scale = kScaleLinear;
        ApplyChange(e, AlarmChoiceControl::Scale);
    }
    static std::optional<TTagEditorFailure> Validate(const Editor& e) { return ValidateTag(e.Fields, '.'); }
};

// The template arguments bind the flavour's own apply and validate functions, so only Entry
// differs between Hostlink and DF1.
struct HostlinkFlavour : ChoiceFlavour<THostlinkTagTraits, ApplyHostlinkTagChange, ValidateHostlinkTag> {
    static Editor Entry()
    {
        Editor e = HostlinkTagEditorForAdd();
        e.Fields.Name = "LEVEL";
        e.Fields.UnitId = "0";
        e.Fields.Area = 5;
        e.Fields.Address = "100";
        return e;
    }
};

struct DF1Flavour : ChoiceFlavour<TDF1TagTraits, ApplyDF1TagChange, ValidateDF1Tag> {
    static Editor Entry()
    {
        Editor e = DF1TagEditorForAdd();
        e.Fields.Name = "LEVEL";
        e.Fields.FileType = 4;
        e.Fields.FileNumber = "7";
        e.Fields.WordNumber = "0";
        return e;
    }
};

// TYPED_TEST_SUITE runs every test once for each flavour in Flavours, and the fixture holds no
// state.
template <class Flavour>
class SharedTagChecks : public ::testing::Test {};

using Flavours = ::testing::Types<ModbusFlavour, HostlinkFlavour, DF1Flavour>;
TYPED_TEST_SUITE(SharedTagChecks, Flavours);

// The default entry's type takes integer limits only, so a write limit of 0.5 is refused. With a
// linear scale of factors 2 and 0, the limits -1.5 and 70000 pass, so they are checked as floats
// there. Equal write limits are refused. A bit position may reach 15 on a word-bit tag but only 7
// on a Kavro output source.
TYPED_TEST(SharedTagChecks, LimitsScaleAndSourcesMeetTheSameChecksInEveryFlavour)
{
    using F = TypeParam;
    using Editor = typename F::Editor;
    using Edit = std::function<void(Editor&)>;
    // Enabling goes through the flavour's apply call, and the limit texts are then written
    // straight into the fields.
    auto write = [](Editor& e, const char* low, const char* high) {
        F::WriteLimits(e);
        e.Fields.MinWrite = low;
        e.Fields.MaxWrite = high;
    };
    auto alarm = [](Editor& e, const char* low, const char* high) {
        F::ValueAlarm(e);
        e.Fields.LowestAlarm = low;
        e.Fields.HighestAlarm = high;
    };
    auto factors = [](Editor& e, const char* a, const char* b) {
        F::Scale(e);
        e.Fields.FactorA = a;
        e.Fields.FactorB = b;
    };
    const auto conf = TagEditorPage::Configuration;
    const auto value = TagEditorPage::Value;
    const auto alarmPage = TagEditorPage::Alarm;
    const auto scale = TagEditorPage::Scale;
    // A message of "" means the entry must be accepted, and then field and page are not compared.
    struct Case {
        const char* what;
        Edit edit;
        const char* message;  // "" when accepted
        const char* field;
        TagEditorPage page;
    };
    // When a limit is wrong, the named field follows the fault: a reversed alarm range points at
    // txtHighestAlarm, a non-numeric low at txtLowestAlarm, and a missing factor B at txtFactorB.
    const Case cases[] = {
        {"valid", [](Editor&) {}, "", "", conf},
        {"write limits not numbers", [&](Editor& e) { write(e, "1", "x"); }, "Writing Limits are not valid",
         "txtMaxWrite", value},
        {"write limits equal", [&](Editor& e) { write(e, "5", "5"); }, "Writing Limits are not valid", "txtMaxWrite",
         value},
        {"float write limits",
         [&](Editor& e) { F::SetType(e, Type::Float); write(e, "-1.5", "2.25"); }, "", "", conf},
        {"alarm limits reversed", [&](Editor& e) { alarm(e, "10", "1"); }, "Alarm Range is not valid",
         "txtHighestAlarm", alarmPage},
        {"alarm limits not numbers", [&](Editor& e) { alarm(e, "x", "1"); }, "Alarm Range is not valid",
         "txtLowestAlarm", alarmPage},
        {"factors not numbers", [&](Editor& e) { factors(e, "1", ""); }, "Scale Factors are not valid", "txtFactorB",
         scale},
        {"integer write limits", [&](Editor& e) { write(e, "0.5", "10"); },
         "Write Limits must be Integer for this type of Tag.", "txtMinWrite", value},
        {"integer alarm limits", [&](Editor& e) { alarm(e, "0", "10.5"); },
         "Alarm range values must be Integer for this type of Tag.", "txtHighestAlarm", alarmPage},
        {"bcd 0..65535", [&](Editor& e) { F::SetType(e, Type::BCD); write(e, "0", "65535"); }, "", "", conf},
        {"bcd above 65535", [&](Editor& e) { F::SetType(e, Type::BCD); write(e, "0", "65536"); },
         "Write Limits must be between 0 and 65535 for the selected type.", "txtMaxWrite", value},
        {"signed alarm below", [&](Editor& e) { F::SetType(e, Type::Signed); alarm(e, "-32769", "0"); },
         "Alarm Range Values must be between -32768 and 32767 for the selected type.", "txtLowestAlarm", alarmPage},
        {"scaled integer is float",
         [&](Editor& e) { factors(e, "2", "0"); write(e, "-1.5", "70000"); }, "", "", conf},
        {"word bit 16", [&](Editor& e) { F::SetType(e, Type::WordBit); e.Fields.BitPosition = "16"; },
         "Bit Position must be between 0 and 15.", "txtBitPosition", conf},
        {"output bit 8", [](Editor& e) { F::SetSource(e, kSourceKavroOutput); e.Fields.BitPosition = "8"; },
         "Bit Position must be between 0 and 7.", "txtBitPosition", conf},
        {"output bit 7", [](Editor& e) { F::SetSource(e, kSourceKavroOutput); e.Fields.BitPosition = "7"; }, "", "",
         conf},
        {"internal name", [](Editor& e) { F::SetSource(e, kSourceInternal); e.Fields.Name = "_ALARMX"; },
         "Unrecognized Internal Tag Name.", "txtTagName", conf},
        {"internal read only",
         [](Editor& e) { F::SetSource(e, kSourceInternal); e.Fields.Name = "_ALARM"; F::SetReadOnly(e); }, "", "",
         conf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new entry, so no edit carries over into the next case.
        Editor e = F::Entry();
        c.edit(e);
        const std::optional<TTagEditorFailure> failure = F::Validate(e);
        // A missing failure compares as an empty message, so one check covers both outcomes.
        EXPECT_EQ(failure ? failure->Message : "", c.message);
        // Field and page are compared only when a failure was both returned and expected.
        if (failure && *c.message) {
            EXPECT_EQ(failure->Field, c.field);
            // The failure holds its page as an int, so the expected TagEditorPage is cast to int.
            EXPECT_EQ(failure->Page, static_cast<int>(c.page));
        }
    }
}

}  // namespace
}  // namespace qvs
