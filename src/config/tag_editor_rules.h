#pragma once

#include "number_text.h"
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

    bool operator==(const TTagEntryFields&) const = default;
};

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

// A limit of a record as the edit mode shows it: empty for a digital kind, else the integer or
// the float text.
std::string LimitText(uint8_t kind, const TTagValue& value, char separator);

// --- The editors with a choice of alarm kind (Hostlink, DF1) ---------------------------------

struct TAlarmChoiceFields : TTagEntryFields {
    int Type = kTypeUnsignedInt;  // Hostlink/DF1 type list
    bool AlarmValue = false;      // "Alarm by Value (Integer and Floats)"
    bool AlarmEdge = false;       // "Alarm by edge (Digital)"

    bool operator==(const TAlarmChoiceFields&) const = default;
};

// Which controls take input. Labels follow their controls; the scale list is always enabled.
struct TAlarmChoiceEnables {
    bool Internal = false;  // btnInternal
    bool Type = true;
    bool BitPosition = false;
    bool WriteLimits = true;
    bool WriteLimitFields = false;
    bool SendEmail = false;
    bool AlarmKinds = false;   // chkAlarmValue, chkAlarmEdge
    bool AlarmLimits = false;  // txtLowestAlarm, txtHighestAlarm
    bool AlarmEdges = false;   // rdoPositive, rdoNegative
    bool Factors = false;

    bool operator==(const TAlarmChoiceEnables&) const = default;
};

// The controls whose change runs a rule in these editors.
enum class AlarmChoiceControl { Source, Type, ReadOnly, WriteLimits, AlarmEnable, AlarmValue, AlarmEdge, Scale };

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
void Apply(TAlarmChoiceFields& f, TAlarmChoiceEnables& en, AlarmChoiceControl control);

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
