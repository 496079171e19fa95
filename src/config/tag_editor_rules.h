#pragma once

#include "number_text.h"
#include "qprot_errors.h"
#include "tag_records.h"

#include <cstdint>
#include <optional>
#include <string>

// What the three tag editors (Modbus, Hostlink, DF1) share: the fields of the value, alarm and
// scale pages, the checks on them, the conversions of the record builder, and the field rules of
// the two editors in which the user chooses the alarm kind (Hostlink, DF1). The address part of
// each flavour lives in its own module (modbus_, hostlink_, df1_tag_editor_rules.h).
namespace qvs {

// The editors' pages, in tab order.
enum class TagEditorPage { Configuration = 0, Value = 1, Alarm = 2, Scale = 3 };
using ModbusTagPage = TagEditorPage;

// A refused entry: the message of the error box, and where to take the user.
struct TTagEditorFailure {
    std::string Message;
    int Page = 0;
    std::string Field;  // the control's name

    bool operator==(const TTagEditorFailure&) const = default;
};

// The fields every editor has, as on screen: list positions, check boxes, texts as typed.
struct TTagEntryFields {
    std::string Name;
    int Source = kSourceSerial;
    std::string BitPosition;
    bool ReadOnly = false;
    bool WriteLimits = false;
    std::string MinWrite;
    std::string MaxWrite;
    bool AlarmEnable = false;
    bool PositiveEdge = true;  // false: negative edge
    std::string LowestAlarm;
    std::string HighestAlarm;
    bool SendEmail = false;
    int Scale = kScaleNone;
    std::string FactorA;
    std::string FactorB;
    // The alarm kind, where the user chooses it (Hostlink, DF1); the Modbus editor takes it from
    // the type (TModbusTagEditor::AlarmMode) and leaves both false.
    bool AlarmValue = false;  // "Alarm by Value (Integer and Floats)"
    bool AlarmEdge = false;   // "Alarm by edge (Digital)"

    bool operator==(const TTagEntryFields&) const = default;
};

// Which of the controls every editor has take input. Labels follow their controls.
struct TTagEntryEnables {
    bool Internal = false;  // btnInternal
    bool Type = true;
    bool BitPosition = false;
    bool ReadOnly = true;
    bool WriteLimits = true;
    bool WriteLimitFields = false;  // txtMinWrite, txtMaxWrite
    bool AlarmKinds = false;        // chkAlarmValue, chkAlarmEdge (where the user chooses the kind)
    bool AlarmLimits = false;       // txtLowestAlarm, txtHighestAlarm
    bool AlarmEdges = false;        // rdoPositive, rdoNegative
    bool SendEmail = false;
    bool Scale = true;
    bool Factors = false;

    bool operator==(const TTagEntryEnables&) const = default;
};

// The controls whose change runs a rule (the other fields only hold what was typed); each
// flavour's rules answer those it has.
enum class TagControl {
    Source,
    Type,
    RegisterTable,  // Modbus
    ReadOnly,
    WriteLimits,
    AlarmEnable,
    AlarmValue,  // the kind boxes of Hostlink and DF1
    AlarmEdge,
    Scale,
    AlarmPage,  // the "Alarm" page was opened
    ScalePage,  // the "Scale" page was opened
};

// What OK finds: the first failure, and (Modbus) whether the address is stored in another form
// than typed, which is shown as a warning before any failure.
struct TTagEditorCheck {
    bool AddressWarning = false;
    std::optional<TTagEditorFailure> Failure;
};

// The record of a validated entry, or the failure of a text the checks do not look at (the
// limits and factors of an analog input) that did not convert.
template <class Record>
struct TTagEditorBuild {
    std::optional<Record> Tag;
    std::optional<TTagEditorFailure> Failure;
};

// Every flavour's editor offers its rules in one shape, which the one tag-editor dialog reads:
//
//   struct Rules {
//       using Editor;  // .Fields (a TTagEntryFields), .Enabled (a TTagEntryEnables),
//                      // .EdgesVisible() and .LimitsVisible() of the alarm page
//       using Tag;     // the flavour's record
//       static Editor ForAdd();                                  // the cleared entry, rules applied
//       static Editor ForEdit(const Tag& tag, char separator);   // the entry of a record
//       static void Apply(Editor& e, TagControl control);        // the rule of a changed control
//       static TTagEditorCheck Check(const Editor& e, char separator);   // the checks of OK
//       static TTagEditorBuild<Tag> Build(const Editor& e, char separator);
//   };
//
// TModbusTagRules (modbus_tag_editor_rules.h), TChoiceTagRules<Traits> (choice_tag_editor_rules.h).

// How the entry on screen counts, as its flavour classifies it.
struct TTagEntryClass {
    bool Digital = false;
    bool Integer = false;
    int32_t Lowest = 0;  // the value range of an integer entry; both 0 otherwise
    int32_t Highest = 0;

    bool FloatKind() const { return !Digital && !Integer; }
    uint8_t Kind() const { return Digital ? kKindDigital : Integer ? kKindInteger : kKindFloat; }
};

// --- Checks shared by the editors, each the first failure of its group ------------------------
namespace tag_checks {

std::optional<TTagEditorFailure> Fail(std::string message, TagEditorPage page, std::string field);
std::optional<int32_t> IntegerOf(const std::string& text);
bool IsIntegerText(const std::string& text);

// "Word bit": the bit position is given and lies in 0..15.
std::optional<TTagEditorFailure> WordBitPosition(const TTagEntryFields& f);
// A digital type ("Word bit", "Single bit") with write limits.
std::optional<TTagEditorFailure> DigitalWriteLimits(const TTagEntryFields& f, bool digitalType);
// Write limits that are numbers, the maximum above the minimum.
std::optional<TTagEditorFailure> WriteRange(const TTagEntryFields& f, const TTagEntryClass& c,
                                            char separator);
// Alarm limits that are numbers, the upper above the lower; only when `applies`.
std::optional<TTagEditorFailure> AlarmRange(const TTagEntryFields& f, const TTagEntryClass& c,
                                            bool applies, char separator);
// No scale on a digital tag; factors that are numbers.
std::optional<TTagEditorFailure> ScaleChecks(const TTagEntryFields& f, bool digital, char separator);
// An integer entry's write and alarm limits (alarm limits only when `alarmApplies`): integers,
// then within the type's range.
std::optional<TTagEditorFailure> IntegerLimits(const TTagEntryFields& f, const TTagEntryClass& c,
                                               bool alarmApplies);
// Kavro inputs and outputs (sources 1, 2, 4): bit position 0..7; an input is read only.
std::optional<TTagEditorFailure> InputOutput(const TTagEntryFields& f);
// An internal tag (source 3): one of the internal names, read only.
std::optional<TTagEditorFailure> Internal(const TTagEntryFields& f);

}  // namespace tag_checks

// --- The record builder's conversions -------------------------------------------------------

// Reads the texts of the entry into numbers, remembering the field being read, so that a text
// that does not convert is reported with its page and field.
class TEntryReader {
public:
    explicit TEntryReader(char separator) : m_separator(separator) {}
    int32_t Integer(const std::string& text, TagEditorPage page, const char* field);
    float Float(const std::string& text, TagEditorPage page, const char* field);
    // The failure for a conversion error thrown by the last read.
    TTagEditorFailure Failure(const std::string& message) const;

private:
    char m_separator;
    TagEditorPage m_page = TagEditorPage::Configuration;
    std::string m_field;
};

// The value, alarm, scale and kind parts of a record, the same in every flavour (the name, source,
// address part and its fields are the flavour's). Throws ConversionError through `reader`.
void BuildValueParts(const TTagEntryFields& f, const TTagEntryClass& c, TEntryReader& reader, TTagValueParts& tag);

// The record of a validated entry: its name and source, the flavour's part that `address` fills
// (reading through the reader, which throws ConversionError), and the value parts; or the failure
// of a text that does not convert.
template <class Record, class Address>
TTagEditorBuild<Record> BuildTagRecord(const TTagEntryFields& f, const TTagEntryClass& c, char separator,
                                       Address address)
{
    TTagEditorBuild<Record> build;
    Record tag;
    tag.Name = f.Name;
    tag.Source = static_cast<uint8_t>(f.Source);
    TEntryReader reader(separator);
    try {
        address(reader, tag);
        BuildValueParts(f, c, reader, tag);
        build.Tag = tag;
    } catch (const ConversionError& error) {
        build.Failure = reader.Failure(error.what());
    }
    return build;
}

// A limit of a record as the edit mode shows it: empty for a digital kind, else the integer or
// the float text.
std::string LimitText(uint8_t kind, const TTagValue& value, char separator);

// The value, alarm and scale fields of edit mode from the record, before any rule: the limits as
// texts of the record's kind, the edge of a digital tag's alarm, the factors of a scale. True
// when the alarm is an edge alarm.
bool FillValueFields(const TTagValueParts& tag, char separator, TTagEntryFields& f);

// --- The editors with a choice of alarm kind (Hostlink, DF1) ---------------------------------

struct TAlarmChoiceFields : TTagEntryFields {
    int Type = kTypeUnsignedInt;  // Hostlink/DF1 type list

    bool operator==(const TAlarmChoiceFields&) const = default;
};

// The read-only box and the scale list are always enabled here.
struct TAlarmChoiceEnables : TTagEntryEnables {
    bool operator==(const TAlarmChoiceEnables&) const = default;
};

using AlarmChoiceControl = TagControl;

namespace alarm_choice {

// Digital: sources 1, 2, 3, or a serial "Word bit"; integer: a serial type other than "Float"
// and "Word bit", or an analog input, without scale.
TTagEntryClass Classify(const TAlarmChoiceFields& f);

// The rules that do not touch the address part. Source changes are the flavour's.
void TypeRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void ReadOnlyRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void WriteLimitRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void AlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void ValueAlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void EdgeAlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
void ScaleRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
// The type and address-free part of a source change: type set for sources 1 to 4, internal
// button and bit position enables. Returns whether the address fields take input (source 0).
bool SourceRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
// Runs the rule of a control that is not the source.
void Apply(TAlarmChoiceFields& f, TAlarmChoiceEnables& en, TagControl control);

// The rules add mode applies after the source rule: type, read-only, write-limit, alarm,
// value-alarm, edge-alarm and scale.
void AddModeRules(TAlarmChoiceFields& f, TAlarmChoiceEnables& en);
// Edit mode after the address part and the type and source rules: value, alarm and scale pages
// from the record, with their rules.
void FillValuePagesForEdit(const TTagValueParts& tag, char separator, TAlarmChoiceFields& f, TAlarmChoiceEnables& en);

// The serial checks after the address part, in their order: digital type with write limits or
// with a value alarm, edge alarm on another type, write range, alarm kind chosen, alarm range,
// scale, integer limits.
std::optional<TTagEditorFailure> SerialValueChecks(const TAlarmChoiceFields& f, char separator);
// The checks of sources 1 to 4, after the name: I/O checks and internal checks.
std::optional<TTagEditorFailure> NonSerialChecks(const TAlarmChoiceFields& f);

}  // namespace alarm_choice

}  // namespace qvs
