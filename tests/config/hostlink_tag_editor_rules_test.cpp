/*
 * Tests for the Hostlink tag editor rules, in the same pattern. SerialEntry gives a valid serial
 * entry, and Set, Limits and WriteLimits copy control changes through ApplyHostlinkTagChange.
 * ValidateHostlinkTag returns the first failure with its message, control name and editor page,
 * and BuildHostlinkTagRecord turns fields into a THostlinkTagConfig. HostlinkTagEditorForEdit and
 * HostlinkTagRefusal work back from a record. The tests cover check order, what each source locks,
 * mutually exclusive alarm kinds, record fields per source, a failure at build time, and round
 * trips.
 */
#include "hostlink_tag_editor_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvs {
namespace {

using Edit = std::function<void(THostlinkTagEditor&)>;

// A valid "Unsigned int" at DM 100 of unit 0, as typed into the editor.
THostlinkTagEditor SerialEntry()
{
    // SerialEntry uses unit 0, area 5 and address 100. The record test below expects RegisterTable
    // 5, Address 100 and the integer kind from it.
    THostlinkTagEditor e = HostlinkTagEditorForAdd();
    e.Fields.Name = "LEVEL";
    e.Fields.UnitId = "0";
    e.Fields.Area = 5;
    e.Fields.Address = "100";
    return e;
}

void Set(THostlinkTagEditor& e, AlarmChoiceControl control, int value)
{
    THostlinkTagFields& f = e.Fields;
    switch (control) {
    case AlarmChoiceControl::Source: f.Source = value; break;
    case AlarmChoiceControl::Type: f.Type = value; break;
    case AlarmChoiceControl::Scale: f.Scale = value; break;
    case AlarmChoiceControl::ReadOnly: f.ReadOnly = value != 0; break;
    case AlarmChoiceControl::WriteLimits: f.WriteLimits = value != 0; break;
    case AlarmChoiceControl::AlarmEnable: f.AlarmEnable = value != 0; break;
    case AlarmChoiceControl::AlarmValue: f.AlarmValue = value != 0; break;
    case AlarmChoiceControl::AlarmEdge: f.AlarmEdge = value != 0; break;
    }
    ApplyHostlinkTagChange(e, control);
}

// Limits turns the alarm on first, because the alarm-kind controls are enabled only after that. It
// then picks the value alarm, which clears any edge choice already made.
void Limits(THostlinkTagEditor& e, const char* low, const char* high)
{
    Set(e, AlarmChoiceControl::AlarmEnable, 1);
    Set(e, AlarmChoiceControl::AlarmValue, 1);
    e.Fields.LowestAlarm = low;
    e.Fields.HighestAlarm = high;
}

// WriteLimits checks the box through Set so the limit fields are enabled, then writes their text.
void WriteLimits(THostlinkTagEditor& e, const char* low, const char* high)
{
    Set(e, AlarmChoiceControl::WriteLimits, 1);
    e.Fields.MinWrite = low;
    e.Fields.MaxWrite = high;
}

// Built fails the test, without stopping it, when validation or building fails, and returns a
// default config so later comparisons still run.
THostlinkTagConfig Built(const THostlinkTagFields& f)
{
    const auto failure = ValidateHostlinkTag(f, '.');
    EXPECT_FALSE(failure) << failure->Message;
    const THostlinkTagBuild build = BuildHostlinkTagRecord(f, '.');
    EXPECT_TRUE(build.Tag.has_value());
    return build.Tag.value_or(THostlinkTagConfig{});
}

TEST(HostlinkTagEditorAdd, ClearsTheEntryAndLeavesTheAddressPartOpen)
{
    const THostlinkTagEditor e = HostlinkTagEditorForAdd();
    // A fresh add clears every field. Unit, area, address, type and the write-limit box start
    // enabled, while bit position, limit fields, alarm parts, e-mail and factors start disabled.
    EXPECT_EQ(e.Fields, THostlinkTagFields{});
    const THostlinkTagEnables& en = e.Enabled;
    EXPECT_TRUE(en.UnitId && en.Area && en.Address && en.Type && en.WriteLimits);
    EXPECT_FALSE(en.Internal || en.BitPosition || en.WriteLimitFields || en.SendEmail || en.AlarmKinds ||
                 en.AlarmLimits || en.AlarmEdges || en.Factors);
}

// One validation case. When message is empty the entry must be accepted, and field and page are
// not compared.
struct CheckCase {
    const char* what;
    Edit edit;
    const char* message;  // "" when accepted
    const char* field;
    TagEditorPage page;
};

TEST(HostlinkTagEditorValidation, ChecksInTheirOrderWithTheirTexts)
{
    using C = AlarmChoiceControl;
    const auto conf = TagEditorPage::Configuration;
    const auto value = TagEditorPage::Value;
    const auto alarm = TagEditorPage::Alarm;
    const auto scale = TagEditorPage::Scale;
    // The cases follow the order of the checks, and each expects the first failure. "No name" also
    // clears the unit, yet the name message wins. The word-bit case with both write limits and a
    // value alarm is refused for its write limits first. Page names the editor page that holds the
    // failing control.
    const CheckCase cases[] = {
        {"valid", [](auto&) {}, "", "", conf},
        {"no name", [](auto& e) { e.Fields.Name.clear(); e.Fields.UnitId.clear(); }, "Tag must have a name.",
         "txtTagName", conf},
        {"no unit", [](auto& e) { e.Fields.UnitId.clear(); }, "Unit ID must be provided.", "txtUnitID", conf},
        {"unit 100", [](auto& e) { e.Fields.UnitId = "100"; }, "Unit ID must be between 0 and 99.", "txtUnitID", conf},
        {"unit 99", [](auto& e) { e.Fields.UnitId = "99"; }, "", "", conf},
        {"single bit before the address",
         [](auto& e) { Set(e, C::Type, kTypeSingleBit); e.Fields.Address.clear(); },
         "Hostlink Serial Tags cannot be of type \"Single Bit\".", "cboType", conf},
        {"no address", [](auto& e) { e.Fields.Address.clear(); }, "Register Address must be provided.", "txtAddress",
         conf},
        {"any address", [](auto& e) { e.Fields.Address = "99999"; }, "", "", conf},
        {"word bit without bit", [](auto& e) { Set(e, C::Type, kTypeWordBit); },
         "Bit Position must be provided for this type.", "txtBitPosition", conf},
        {"word bit 16", [](auto& e) { Set(e, C::Type, kTypeWordBit); e.Fields.BitPosition = "16"; },
         "Bit Position must be between 0 and 15.", "txtBitPosition", conf},
        {"word bit with write limits before its value alarm",
         [](auto& e) { Set(e, C::Type, kTypeWordBit); e.Fields.BitPosition = "3"; WriteLimits(e, "0", "1"); Limits(e, "0", "1"); },
         "Digital Tags cannot have writting limits.", "chkWriteLimits", value},
        {"word bit with value alarm",
         [](auto& e) { Set(e, C::Type, kTypeWordBit); e.Fields.BitPosition = "3"; Limits(e, "0", "1"); },
         "Digital Tags cannot have alarm by a range of values.", "chkAlarmValue", alarm},
        {"edge alarm on an integer",
         [](auto& e) { Set(e, C::AlarmEnable, 1); Set(e, C::AlarmEdge, 1); },
         "Only Digital Tags can have edge-triggered alarm.", "chkAlarmEdge", alarm},
        {"write limits not numbers", [](auto& e) { WriteLimits(e, "1", "x"); }, "Writing Limits are not valid",
         "txtMaxWrite", value},
        {"write limits equal", [](auto& e) { WriteLimits(e, "5", "5"); }, "Writing Limits are not valid", "txtMaxWrite",
         value},
        {"alarm without a kind", [](auto& e) { Set(e, C::AlarmEnable, 1); },
         "Select either Out of Range Value Alarm or Edge triggered Alarm.", "chkAlarmValue", alarm},
        {"alarm limits reversed", [](auto& e) { Limits(e, "10", "1"); }, "Alarm Range is not valid", "txtHighestAlarm",
         alarm},
        {"word bit scaled",
         [](auto& e) { Set(e, C::Type, kTypeWordBit); e.Fields.BitPosition = "0"; Set(e, C::Scale, kScaleLinear); },
         "Digital Tags cannot be scalable", "cboScale", scale},
        {"factors not numbers", [](auto& e) { Set(e, C::Scale, kScaleLinear); e.Fields.FactorA = "1"; },
         "Scale Factors are not valid", "txtFactorB", scale},
        {"integer write limits", [](auto& e) { WriteLimits(e, "0.5", "10"); },
         "Write Limits must be Integer for this type of Tag.", "txtMinWrite", value},
        {"integer alarm limits", [](auto& e) { Limits(e, "0", "10.5"); },
         "Alarm range values must be Integer for this type of Tag.", "txtHighestAlarm", alarm},
        {"bcd 0..65535", [](auto& e) { Set(e, C::Type, kTypeBCD); WriteLimits(e, "0", "65535"); }, "", "", conf},
        {"bcd above 65535", [](auto& e) { Set(e, C::Type, kTypeBCD); WriteLimits(e, "0", "65536"); },
         "Write Limits must be between 0 and 65535 for the selected type.", "txtMaxWrite", value},
        {"signed alarm below", [](auto& e) { Set(e, C::Type, kTypeSignedInt); Limits(e, "-32769", "0"); },
         "Alarm Range Values must be between -32768 and 32767 for the selected type.", "txtLowestAlarm", alarm},
        {"scaled integer is float", [](auto& e) {
             // With a linear scale, write limits of -1.5 and 70000 are accepted. Unscaled, they
             // would break the integer and 0..65535 checks shown above.
             Set(e, C::Scale, kScaleLinear); e.Fields.FactorA = "2"; e.Fields.FactorB = "0"; WriteLimits(e, "-1.5", "70000"); },
         "", "", conf},
        {"input writable", [](auto& e) { Set(e, C::Source, kSourceKavroInput); e.Fields.BitPosition = "1"; },
         "Tag must be Read Only.", "chkReadOnly", value},
        {"output writable", [](auto& e) { Set(e, C::Source, kSourceKavroOutput); e.Fields.BitPosition = "1"; }, "", "",
         conf},
        {"output bit 8", [](auto& e) { Set(e, C::Source, kSourceKavroOutput); e.Fields.BitPosition = "8"; },
         "Bit Position must be between 0 and 7.", "txtBitPosition", conf},
        {"output value alarm",
         [](auto& e) { Set(e, C::Source, kSourceKavroOutput); e.Fields.BitPosition = "1"; Limits(e, "0", "1"); },
         "Digital Tags cannot have alarm by a range of values.", "chkAlarmValue", alarm},
        {"output scaled",
         [](auto& e) { Set(e, C::Source, kSourceKavroOutput); e.Fields.BitPosition = "1"; Set(e, C::Scale, kScaleLinear); },
         "Digital Tags cannot be scalable", "cboScale", scale},
        {"analog value alarm, limits not looked at",
         [](auto& e) { Set(e, C::Source, kSourceAnalogInput); e.Fields.BitPosition = "1"; Set(e, C::ReadOnly, 1);
                       // For an analog input the alarm limits "x" and "y" pass validation. A later
                       // test shows that building such an entry then fails.
                       Limits(e, "x", "y"); }, "", "", conf},
        {"internal name", [](auto& e) { Set(e, C::Source, kSourceInternal); e.Fields.Name = "_ALARMX"; },
         "Unrecognized Internal Tag Name.", "txtTagName", conf},
        {"internal writable", [](auto& e) { Set(e, C::Source, kSourceInternal); e.Fields.Name = "_ALARM"; },
         "Tag must be Read Only.", "chkReadOnly", value},
        {"internal value alarm",
         [](auto& e) { Set(e, C::Source, kSourceInternal); e.Fields.Name = "_ALARM"; Set(e, C::ReadOnly, 1);
                       Limits(e, "0", "1"); },
         "Digital Tags cannot have alarm by a range of values.", "chkAlarmValue", alarm},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        THostlinkTagEditor e = SerialEntry();
        c.edit(e);
        const auto failure = ValidateHostlinkTag(e.Fields, '.');
        EXPECT_EQ(failure ? failure->Message : "", c.message);
        // Field and page are compared only for expected failures, since the empty-message cases
        // leave them unset.
        if (failure && *c.message) {
            EXPECT_EQ(failure->Field, c.field);
            EXPECT_EQ(failure->Page, static_cast<int>(c.page));
        }
    }
}

// Every non-serial source locks unit, area, address and type and forces a type: single bit, or
// signed int for an analog input. Only the internal source enables the internal-name control, and
// it alone disables bit position. Choosing the serial source again unlocks the address part.
TEST(HostlinkTagEditorRules, SourcesLockTheAddressPartAndSetTheType)
{
    struct Case {
        int source, type;
        bool internal, bitPosition;
    };
    const Case cases[] = {{kSourceKavroInput, kTypeSingleBit, false, true},
                          {kSourceKavroOutput, kTypeSingleBit, false, true},
                          {kSourceInternal, kTypeSingleBit, true, false},
                          {kSourceAnalogInput, kTypeSignedInt, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        THostlinkTagEditor e = SerialEntry();
        Set(e, AlarmChoiceControl::Source, c.source);
        EXPECT_EQ(e.Fields.Type, c.type);
        EXPECT_FALSE(e.Enabled.UnitId || e.Enabled.Area || e.Enabled.Address || e.Enabled.Type);
        EXPECT_EQ(e.Enabled.Internal, c.internal);
        EXPECT_EQ(e.Enabled.BitPosition, c.bitPosition);
        EXPECT_TRUE(e.Enabled.WriteLimits) << "read access is never forced";
        Set(e, AlarmChoiceControl::Source, kSourceSerial);
        EXPECT_TRUE(e.Enabled.UnitId && e.Enabled.Area && e.Enabled.Address && e.Enabled.Type);
    }
}

// The alarm kinds exclude each other: picking the edge alarm clears the value alarm and the
// reverse. Unchecking the alarm clears both kinds and e-mail and disables their controls.
TEST(HostlinkTagEditorRules, AlarmKindsExcludeEachOtherAndFollowTheAlarmBox)
{
    THostlinkTagEditor e = SerialEntry();
    Set(e, AlarmChoiceControl::AlarmEnable, 1);
    EXPECT_TRUE(e.Enabled.AlarmKinds && e.Enabled.AlarmLimits && e.Enabled.AlarmEdges && e.Enabled.SendEmail);
    Set(e, AlarmChoiceControl::AlarmValue, 1);
    Set(e, AlarmChoiceControl::AlarmEdge, 1);
    EXPECT_FALSE(e.Fields.AlarmValue);
    EXPECT_TRUE(e.Fields.AlarmEdge);
    Set(e, AlarmChoiceControl::AlarmValue, 1);
    EXPECT_FALSE(e.Fields.AlarmEdge);
    e.Fields.SendEmail = true;
    Set(e, AlarmChoiceControl::AlarmEnable, 0);
    EXPECT_FALSE(e.Fields.AlarmValue || e.Fields.AlarmEdge || e.Fields.SendEmail);
    EXPECT_FALSE(e.Enabled.AlarmKinds || e.Enabled.AlarmLimits || e.Enabled.AlarmEdges || e.Enabled.SendEmail);

    Set(e, AlarmChoiceControl::WriteLimits, 1);
    EXPECT_TRUE(e.Enabled.WriteLimitFields);
    // Read-only clears the write-limit box and disables it and its fields.
    Set(e, AlarmChoiceControl::ReadOnly, 1);
    EXPECT_FALSE(e.Fields.WriteLimits || e.Enabled.WriteLimits || e.Enabled.WriteLimitFields);
    // After read-only, the type can still change, and picking word bit opens bit position.
    Set(e, AlarmChoiceControl::Type, kTypeWordBit);
    EXPECT_TRUE(e.Enabled.BitPosition);
    EXPECT_TRUE(e.Enabled.Type) << "the scale and type stay unlocked";
}

// The serial entry keeps its area and address as RegisterTable and Address with the integer kind.
TEST(HostlinkTagEditorRecord, BuildsTheAddressPartPerSource)
{
    THostlinkTagEditor e = SerialEntry();
    THostlinkTagConfig tag = Built(e.Fields);
    EXPECT_EQ(tag.RegisterTable, 5);
    EXPECT_EQ(tag.Address, 100);
    EXPECT_EQ(tag.Kind, kKindInteger);

    Set(e, AlarmChoiceControl::Source, kSourceKavroOutput);
    e.Fields.BitPosition = "3";
    // For an output source the record drops write limits even though the box is checked. It stays
    // writable, is built as single bit with the entered bit, and has unit 0, register table 0 and
    // the digital kind.
    WriteLimits(e, "0", "1");  // the box of an output tag may be checked
    tag = Built(e.Fields);
    EXPECT_FALSE(tag.WriteLimits);
    EXPECT_FALSE(tag.ReadOnly);
    EXPECT_EQ(tag.TagType, kTypeSingleBit);
    EXPECT_EQ(tag.BitPosition, 3);
    EXPECT_EQ(tag.UnitId, 0);
    EXPECT_EQ(tag.RegisterTable, 0) << "the area of a non-serial tag is 0";
    EXPECT_EQ(tag.Kind, kKindDigital);

    e = SerialEntry();
    Set(e, AlarmChoiceControl::Type, kTypeWordBit);
    e.Fields.BitPosition = "15";
    Set(e, AlarmChoiceControl::AlarmEnable, 1);
    Set(e, AlarmChoiceControl::AlarmEdge, 1);
    // A negative-edge alarm sets AlarmMax as digital and leaves AlarmMin clear.
    e.Fields.PositiveEdge = false;
    tag = Built(e.Fields);
    EXPECT_FALSE(tag.AlarmMin.AsDigital);
    EXPECT_TRUE(tag.AlarmMax.AsDigital);
    EXPECT_EQ(tag.BitPosition, 15);
}

// Validation skips the alarm limits of an analog input, so here the failure shows up only when
// building. The build has no tag but carries a failure naming txtHighestAlarm on the alarm page.
TEST(HostlinkTagEditorRecord, AnAnalogInputWithLimitsThatDoNotConvertFailsToBuild)
{
    THostlinkTagEditor e = SerialEntry();
    Set(e, AlarmChoiceControl::Source, kSourceAnalogInput);
    e.Fields.BitPosition = "1";
    Set(e, AlarmChoiceControl::ReadOnly, 1);
    Limits(e, "1", "y");
    ASSERT_FALSE(ValidateHostlinkTag(e.Fields, '.'));
    const THostlinkTagBuild build = BuildHostlinkTagRecord(e.Fields, '.');
    EXPECT_FALSE(build.Tag);
    ASSERT_TRUE(build.Failure);
    EXPECT_EQ(build.Failure->Message, "'y' is not a valid integer value");
    EXPECT_EQ(build.Failure->Field, "txtHighestAlarm");
    EXPECT_EQ(build.Failure->Page, static_cast<int>(TagEditorPage::Alarm));
}

TEST(HostlinkTagEditorEdit, ShowsTheRecordAgainAndRebuildsIt)
{
    // There are four entries: a plain integer at address 5, a scaled float with limits, alarm and
    // e-mail, a word bit with a negative edge alarm, and an analog input with a value alarm.
    std::vector<THostlinkTagEditor> entries;
    THostlinkTagEditor e = SerialEntry();
    e.Fields.Address = "5";
    entries.push_back(e);
    Set(e, AlarmChoiceControl::Type, kTypeFloat);
    WriteLimits(e, "-1.5", "2.25");
    Limits(e, "0.1", "9");
    e.Fields.SendEmail = true;
    Set(e, AlarmChoiceControl::Scale, kScaleLinear);
    e.Fields.FactorA = "0.5";
    e.Fields.FactorB = "-3";
    entries.push_back(e);
    e = SerialEntry();
    Set(e, AlarmChoiceControl::Type, kTypeWordBit);
    e.Fields.BitPosition = "7";
    Set(e, AlarmChoiceControl::AlarmEnable, 1);
    Set(e, AlarmChoiceControl::AlarmEdge, 1);
    e.Fields.PositiveEdge = false;
    entries.push_back(e);
    e = SerialEntry();
    Set(e, AlarmChoiceControl::Source, kSourceAnalogInput);
    e.Fields.BitPosition = "2";
    Set(e, AlarmChoiceControl::ReadOnly, 1);
    Limits(e, "-5", "5");
    entries.push_back(e);

    // Each entry is built, shown for editing, built again and compared, and must not be refused.
    // The alarm kind shown comes from Kind: digital records show an edge alarm, and any other kind
    // shows a value alarm.
    for (const THostlinkTagEditor& entry : entries) {
        const THostlinkTagConfig tag = Built(entry.Fields);
        const THostlinkTagEditor shown = HostlinkTagEditorForEdit(tag, '.');
        SCOPED_TRACE(tag.Name + " kind " + std::to_string(tag.Kind));
        EXPECT_EQ(Built(shown.Fields), tag);
        EXPECT_FALSE(HostlinkTagRefusal(tag, '.'));
        EXPECT_EQ(shown.Fields.AlarmEdge, tag.AlarmEnable && tag.Kind == kKindDigital);
        EXPECT_EQ(shown.Fields.AlarmValue, tag.AlarmEnable && tag.Kind != kKindDigital);
    }
    EXPECT_EQ(HostlinkTagEditorForEdit(Built(entries[0].Fields), '.').Fields.Address, "5");
}

// A hand-made record is refused by its first failing check. Fixing the unit exposes the single-bit
// type, and an unsigned int with the integer kind passes.
TEST(HostlinkTagEditorEdit, RefusalNamesTheFirstCheckTheRecordFails)
{
    THostlinkTagConfig tag;
    tag.Name = "T";
    tag.UnitId = 120;
    EXPECT_EQ(HostlinkTagRefusal(tag, '.')->Message, "Unit ID must be between 0 and 99.");
    tag.UnitId = 1;
    tag.TagType = kTypeSingleBit;
    EXPECT_EQ(HostlinkTagRefusal(tag, '.')->Message, "Hostlink Serial Tags cannot be of type \"Single Bit\".");
    tag.TagType = kTypeUnsignedInt;
    // Kind is set to integer here, because the alarm kind shown and checked later is taken from
    // it.
    tag.Kind = kKindInteger;
    EXPECT_FALSE(HostlinkTagRefusal(tag, '.'));
    tag.AlarmEnable = true;  // a digital alarm kind on an integer tag: its edge alarm
    tag.Kind = kKindDigital;
    EXPECT_EQ(HostlinkTagRefusal(tag, '.')->Message, "Only Digital Tags can have edge-triggered alarm.");
}

}  // namespace
}  // namespace qvs
