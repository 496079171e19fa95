/*
 * Implements the checks, conversions and field rules that the tag editors share. The checks in
 * tag_checks each return the first failure of their group, or nothing, as a message plus the
 * editor page and the control name to focus. TEntryReader notes the page and field before each
 * parse, so when ParseInteger or ParseFloatText throws ConversionError the caller can say where
 * the bad text was. BuildValueParts turns the typed fields into a record's value, alarm and scale
 * parts, and FillValueFields turns a record back into fields for edit mode. The alarm_choice part
 * classifies an entry, sets which controls take input, and runs the serial and non-serial checks
 * in a fixed order.
 */
#include "tag_editor_rules.h"

#include "float_text.h"
#include "internal_tags.h"
#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "text_format.h"

#include <limits>

namespace qvs {

namespace tag_checks {

namespace {

// Short names for the pages, used only in the Fail calls of tag_checks.
constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;
constexpr TagEditorPage kValue = TagEditorPage::Value;
constexpr TagEditorPage kAlarm = TagEditorPage::Alarm;
constexpr TagEditorPage kScale = TagEditorPage::Scale;

// A number the record can hold: written with the user's separator and within float range.
std::optional<long double> NumberOf(const std::string& text, char separator)
{
    try {
        // The value returned is the long double from ParseDecimal, so the range comparisons see
        // the text at full precision. The ParseFloatText result is thrown away; the call is there
        // only for the ConversionError it may raise.
        const long double value = ParseDecimal(text, separator);
        ParseFloatText(text, separator);
        return value;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// Two limits that hold numbers with the upper above the lower; a float tag compares them also as
// the single-precision values it stores, so its record never holds equal limits.
bool IsRange(const std::string& low, const std::string& high, bool floatKind, char separator)
{
    const auto lowValue = NumberOf(low, separator);
    const auto highValue = NumberOf(high, separator);
    if (!lowValue || !highValue) return false;
    // Written as a negated "above" test, so equal limits fail: low "1" and high "1" give false.
    if (!(*highValue > *lowValue)) return false;
    // Example for a float tag: 16777216 and 16777217 differ as long double, but both become
    // 16777216.0f, so the range is refused.
    return !floatKind || static_cast<float>(*highValue) > static_cast<float>(*lowValue);
}

// The first limit that holds no number takes the focus, else the upper one.
std::string RangeField(const std::string& low, char separator, const char* lowField, const char* highField)
{
    // If the lower text parses, the upper field gets the focus even when the real fault is the
    // order. Low "5" and high "2" put the focus on highField.
    return NumberOf(low, separator) ? highField : lowField;
}

}  // namespace

std::optional<TTagEditorFailure> Fail(std::string message, TagEditorPage page, std::string field)
{
    // TTagEditorFailure holds the page as an int, its index in enum order: Configuration 0 up to
    // Scale 3.
    return TTagEditorFailure{std::move(message), static_cast<int>(page), std::move(field)};
}

std::optional<int32_t> IntegerOf(const std::string& text)
{
    try {
        // Only ConversionError is turned into nullopt; any other exception passes through to the
        // caller.
        return ParseInteger(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

bool IsIntegerText(const std::string& text) { return IntegerOf(text).has_value(); }

std::optional<TTagEditorFailure> WordBitPosition(const TTagEntryFields& f)
{
    const auto bit = IntegerOf(f.BitPosition);
    if (!bit) return Fail(config_texts::kBitPositionMustBeProvided, kConfiguration, "txtBitPosition");
    // A word bit addresses one of 16 bits. Both a missing number and one out of range focus
    // txtBitPosition.
    if (*bit < 0 || *bit > 15)
        return Fail(FormatText(config_texts::kBitPositionRange, {"0", "15"}), kConfiguration, "txtBitPosition");
    return std::nullopt;
}

std::optional<TTagEditorFailure> DigitalWriteLimits(const TTagEntryFields& f, bool digitalType)
{
    // The caller decides whether the type is digital; limits are refused only when the box is
    // checked.
    if (digitalType && f.WriteLimits) return Fail(config_texts::kDigitalNoWriteLimits, kValue, "chkWriteLimits");
    return std::nullopt;
}

std::optional<TTagEditorFailure> WriteRange(const TTagEntryFields& f, const TTagEntryClass& c, char separator)
{
    // Nothing is checked while the write-limit box is off, so texts left in the limit fields are
    // ignored.
    if (f.WriteLimits && !IsRange(f.MinWrite, f.MaxWrite, c.FloatKind(), separator))
        return Fail(config_texts::kWritingLimitsNotValid, kValue,
                    RangeField(f.MinWrite, separator, "txtMinWrite", "txtMaxWrite"));
    return std::nullopt;
}

std::optional<TTagEditorFailure> AlarmRange(const TTagEntryFields& f, const TTagEntryClass& c, bool applies,
                                            char separator)
{
    if (applies && !IsRange(f.LowestAlarm, f.HighestAlarm, c.FloatKind(), separator))
        return Fail(config_texts::kAlarmRangeNotValid, kAlarm,
                    RangeField(f.LowestAlarm, separator, "txtLowestAlarm", "txtHighestAlarm"));
    return std::nullopt;
}

std::optional<TTagEditorFailure> ScaleChecks(const TTagEntryFields& f, bool digital, char separator)
{
    if (digital && f.Scale != kScaleNone) return Fail(config_texts::kDigitalNotScalable, kScale, "cboScale");
    // The focus goes to factor A when it fails to parse, else to factor B.
    if (f.Scale != kScaleNone && (!NumberOf(f.FactorA, separator) || !NumberOf(f.FactorB, separator)))
        return Fail(config_texts::kScaleFactorsNotValid, kScale,
                    NumberOf(f.FactorA, separator) ? "txtFactorB" : "txtFactorA");
    return std::nullopt;
}

std::optional<TTagEditorFailure> IntegerLimits(const TTagEntryFields& f, const TTagEntryClass& c,
                                               bool alarmApplies)
{
    // Float entries only need the range checks of WriteRange and AlarmRange; digital entries have
    // no numeric limits.
    if (!c.Integer || c.Digital) return std::nullopt;
    // The integer-text tests come first because the range tests below parse the same texts with
    // the throwing ParseInteger.
    if (f.WriteLimits && (!IsIntegerText(f.MinWrite) || !IsIntegerText(f.MaxWrite)))
        return Fail(config_texts::kWriteLimitsMustBeInteger, kValue,
                    IsIntegerText(f.MinWrite) ? "txtMaxWrite" : "txtMinWrite");
    if (alarmApplies && (!IsIntegerText(f.LowestAlarm) || !IsIntegerText(f.HighestAlarm)))
        return Fail(config_texts::kAlarmMustBeInteger, kAlarm,
                    IsIntegerText(f.LowestAlarm) ? "txtHighestAlarm" : "txtLowestAlarm");
    auto outside = [&](const std::string& text) {
        // This cannot throw: the lambda is only called on texts that the tests above have already
        // accepted under the same flags.
        const int32_t value = ParseInteger(text);
        return value < c.Lowest || value > c.Highest;
    };
    const std::string lowest = std::to_string(c.Lowest);
    const std::string highest = std::to_string(c.Highest);
    // Example: a signed-int entry (-32768..32767) with MinWrite "40000" fails with the range text
    // showing "-32768" and "32767", and the focus goes to txtMinWrite.
    if (f.WriteLimits && (outside(f.MinWrite) || outside(f.MaxWrite)))
        return Fail(FormatText(config_texts::kWriteLimitsRange, {lowest, highest}), kValue,
                    outside(f.MinWrite) ? "txtMinWrite" : "txtMaxWrite");
    if (alarmApplies && (outside(f.LowestAlarm) || outside(f.HighestAlarm)))
        return Fail(FormatText(config_texts::kAlarmRange, {lowest, highest}), kAlarm,
                    outside(f.LowestAlarm) ? "txtLowestAlarm" : "txtHighestAlarm");
    return std::nullopt;
}

std::optional<TTagEditorFailure> InputOutput(const TTagEntryFields& f)
{
    const auto bit = IntegerOf(f.BitPosition);
    if (!bit) return Fail(config_texts::kBitPositionMustBeProvided, kConfiguration, "txtBitPosition");
    // Inputs and outputs use bit positions 0..7, unlike the 0..15 of a word bit.
    if (*bit < 0 || *bit > 7)
        return Fail(FormatText(config_texts::kBitPositionRange, {"0", "7"}), kConfiguration, "txtBitPosition");
    // A Kavro output may be writable; Kavro and analog inputs must be read only.
    if ((f.Source == kSourceKavroInput || f.Source == kSourceAnalogInput) && !f.ReadOnly)
        return Fail(config_texts::kTagMustBeReadOnly, kValue, "chkReadOnly");
    return std::nullopt;
}

std::optional<TTagEditorFailure> Internal(const TTagEntryFields& f)
{
    // The name is checked before the read-only box, so an unknown name is reported first.
    if (!IsInternalTagName(f.Name)) return Fail(config_texts::kUnrecognizedInternalTag, kConfiguration, "txtTagName");
    if (!f.ReadOnly) return Fail(config_texts::kTagMustBeReadOnly, kValue, "chkReadOnly");
    return std::nullopt;
}

}  // namespace tag_checks

// --- Conversions ------------------------------------------------------------------------------

int32_t TEntryReader::Integer(const std::string& text, TagEditorPage page, const char* field)
{
    // Each read overwrites the page and field, so Failure must be built right after the read that
    // threw, as the catch in BuildTagRecord does.
    m_page = page;
    m_field = field;
    return ParseInteger(text);
}

float TEntryReader::Float(const std::string& text, TagEditorPage page, const char* field)
{
    m_page = page;
    m_field = field;
    return ParseFloatText(text, m_separator);
}

TTagEditorFailure TEntryReader::Failure(const std::string& message) const
{
    return TTagEditorFailure{message, static_cast<int>(m_page), m_field};
}

void BuildValueParts(const TTagEntryFields& f, const TTagEntryClass& c, TEntryReader& reader, TTagValueParts& tag)
{
    // Serial tags take read-only and write limits from the fields. A Kavro output takes only
    // read-only. Every other source is forced read only, and its WriteLimits is left as the record
    // already held it.
    switch (f.Source) {
    case kSourceSerial:
        tag.ReadOnly = f.ReadOnly;
        tag.WriteLimits = f.WriteLimits;
        if (f.WriteLimits) {
            // A digital entry matches neither branch and stores no write limits;
            // DigitalWriteLimits refuses such entries before this runs.
            if (c.Integer) {
                tag.WriteMin.AsInteger = reader.Integer(f.MinWrite, TagEditorPage::Value, "txtMinWrite");
                tag.WriteMax.AsInteger = reader.Integer(f.MaxWrite, TagEditorPage::Value, "txtMaxWrite");
            } else if (!c.Digital) {
                tag.WriteMin.AsFloat = reader.Float(f.MinWrite, TagEditorPage::Value, "txtMinWrite");
                tag.WriteMax.AsFloat = reader.Float(f.MaxWrite, TagEditorPage::Value, "txtMaxWrite");
            }
        }
        break;
    case kSourceKavroOutput:
        tag.ReadOnly = f.ReadOnly;
        break;
    default:
        tag.ReadOnly = true;
        break;
    }

    tag.AlarmEnable = f.AlarmEnable;
    if (f.AlarmEnable) {
        tag.AlarmEmail = f.SendEmail;
        if (c.Digital) {
            // A digital alarm keeps its edge in the two limit values: a positive edge stores
            // AlarmMin true and AlarmMax false. FillValueFields reads it back through
            // IsPositiveEdge.
            tag.AlarmMin.AsDigital = f.PositiveEdge;
            tag.AlarmMax.AsDigital = !f.PositiveEdge;
        } else if (c.Integer) {
            tag.AlarmMin.AsInteger = reader.Integer(f.LowestAlarm, TagEditorPage::Alarm, "txtLowestAlarm");
            tag.AlarmMax.AsInteger = reader.Integer(f.HighestAlarm, TagEditorPage::Alarm, "txtHighestAlarm");
        } else {
            tag.AlarmMin.AsFloat = reader.Float(f.LowestAlarm, TagEditorPage::Alarm, "txtLowestAlarm");
            tag.AlarmMax.AsFloat = reader.Float(f.HighestAlarm, TagEditorPage::Alarm, "txtHighestAlarm");
        }
    }

    // For a digital entry the scale and factors of the record are not touched.
    if (!c.Digital) {
        tag.Scale = static_cast<uint8_t>(f.Scale);
        if (tag.Scale != kScaleNone) {
            tag.FactorA = reader.Float(f.FactorA, TagEditorPage::Scale, "txtFactorA");
            tag.FactorB = reader.Float(f.FactorB, TagEditorPage::Scale, "txtFactorB");
        }
    }
    // The kind is set last from the classification; LimitText and FillValueFields later choose
    // between AsInteger and AsFloat by it.
    tag.Kind = c.Kind();
}

std::string LimitText(uint8_t kind, const TTagValue& value, char separator)
{
    switch (kind) {
    case kKindInteger: return std::to_string(value.AsInteger);
    case kKindFloat: return FloatText(value.AsFloat, separator);
    // A digital kind, or any value not listed, gives empty text.
    default: return {};
    }
}

bool FillValueFields(const TTagValueParts& tag, char separator, TTagEntryFields& f)
{
    f.ReadOnly = tag.ReadOnly;
    f.WriteLimits = tag.WriteLimits;
    f.MinWrite = LimitText(tag.Kind, tag.WriteMin, separator);
    f.MaxWrite = LimitText(tag.Kind, tag.WriteMax, separator);
    f.AlarmEnable = tag.AlarmEnable;
    f.SendEmail = tag.AlarmEmail;
    // An edge alarm is an enabled alarm on a digital record; this is also the return value.
    const bool edge = tag.AlarmEnable && tag.Kind == kKindDigital;
    // The alarm texts are cleared first so that texts from an earlier entry in the same fields
    // don't stay behind.
    f.LowestAlarm.clear();
    f.HighestAlarm.clear();
    if (edge) {
        f.PositiveEdge = IsPositiveEdge(tag.AlarmMin, tag.AlarmMax);
    } else if (tag.AlarmEnable) {
        f.LowestAlarm = LimitText(tag.Kind, tag.AlarmMin, separator);
        f.HighestAlarm = LimitText(tag.Kind, tag.AlarmMax, separator);
    } else {
        // With the alarm off, the edge falls back to positive. In the value-alarm branch
        // PositiveEdge keeps whatever the fields held.
        f.PositiveEdge = true;
    }
    f.Scale = tag.Scale;
    // Without a scale the factor fields are left empty.
    f.FactorA = tag.Scale != kScaleNone ? FloatText(tag.FactorA, separator) : std::string();
    f.FactorB = tag.Scale != kScaleNone ? FloatText(tag.FactorB, separator) : std::string();
    return edge;
}

// --- Editors with a choice of alarm kind ------------------------------------------------------

namespace alarm_choice {

namespace {

bool IsDigitalType(int type) { return type == kTypeWordBit || type == kTypeSingleBit; }

}  // namespace

TTagEntryClass Classify(const TAlarmChoiceFields& f)
{
    TTagEntryClass c;
    switch (f.Source) {
    case kSourceSerial:
        // Serial: a word bit is digital, and the other non-float types are integer unless scaled.
        // A scaled signed int, for example, is neither digital nor integer, so it counts as float
        // kind.
        c.Digital = f.Type == kTypeWordBit;
        c.Integer = f.Type != kTypeFloat && f.Type != kTypeWordBit && f.Scale == kScaleNone;
        break;
    case kSourceAnalogInput:
        // An analog input is integer without a scale and float kind with one.
        c.Integer = f.Scale == kScaleNone;
        break;
    default:
        // Kavro inputs and outputs and internal tags are digital.
        c.Digital = true;
        break;
    }
    if (c.Integer) {
        switch (f.Type) {
        case kTypeUnsignedInt:
        // Unsigned and BCD keep Lowest at 0, giving 0..65535. An analog input has its type set to
        // signed int by SourceRule, so it gets -32768..32767.
        case kTypeBCD: c.Highest = 65535; break;
        case kTypeSignedInt:
            c.Lowest = -32768;
            c.Highest = 32767;
            break;
        case kTypeLong:
            c.Lowest = std::numeric_limits<int32_t>::min();
            c.Highest = std::numeric_limits<int32_t>::max();
            break;
        default: break;
        }
    }
    return c;
}

void TypeRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en) { en.BitPosition = f.Type == kTypeWordBit; }

void ReadOnlyRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    // A read-only tag loses its write limits and the box is disabled. Apply runs WriteLimitRule
    // next, so the limit fields are disabled too.
    if (f.ReadOnly) {
        f.WriteLimits = false;
        en.WriteLimits = false;
    } else {
        en.WriteLimits = true;
    }
}

void WriteLimitRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en) { en.WriteLimitFields = f.WriteLimits; }

void AlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    // Turning the alarm off clears email and both kinds. Turning it on chooses no kind;
    // SerialValueChecks then asks for one.
    if (!f.AlarmEnable) {
        f.SendEmail = false;
        f.AlarmValue = false;
        f.AlarmEdge = false;
    }
    en.SendEmail = en.AlarmKinds = en.AlarmLimits = en.AlarmEdges = f.AlarmEnable;
}

void ValueAlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables&)
{
    // The two kind boxes exclude each other: the box that was just checked clears the other.
    if (f.AlarmValue) f.AlarmEdge = false;
}

void EdgeAlarmRule(TAlarmChoiceFields& f, TAlarmChoiceEnables&)
{
    if (f.AlarmEdge) f.AlarmValue = false;
}

void ScaleRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en) { en.Factors = f.Scale != kScaleNone; }

bool SourceRule(TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    switch (f.Source) {
    // Only a serial source keeps the user's type and returns true. Kavro and analog sources fix
    // the type (signed int for analog, single bit otherwise) and enable the bit position. Every
    // other source enables the internal button and takes single bit.
    case kSourceSerial:
        en.Internal = false;
        en.Type = true;
        en.BitPosition = f.Type == kTypeWordBit;
        return true;
    case kSourceKavroInput:
    case kSourceKavroOutput:
    case kSourceAnalogInput:
        en.Internal = false;
        en.Type = false;
        f.Type = f.Source == kSourceAnalogInput ? kTypeSignedInt : kTypeSingleBit;
        en.BitPosition = true;
        return false;
    default:
        en.Internal = true;
        en.Type = en.BitPosition = false;
        f.Type = kTypeSingleBit;
        return false;
    }
}

void Apply(TAlarmChoiceFields& f, TAlarmChoiceEnables& en, TagControl control)
{
    switch (control) {
    case TagControl::Type: TypeRule(f, en); break;
    case TagControl::ReadOnly:
        ReadOnlyRule(f, en);
        WriteLimitRule(f, en);
        break;
    case TagControl::WriteLimits: WriteLimitRule(f, en); break;
    case TagControl::AlarmEnable: AlarmRule(f, en); break;
    case TagControl::AlarmValue: ValueAlarmRule(f, en); break;
    case TagControl::AlarmEdge: EdgeAlarmRule(f, en); break;
    case TagControl::Scale: ScaleRule(f, en); break;
    default: break;  // the source is the flavour's (it knows the address fields); no page rules
    }
}

namespace {

// The rules of the value, alarm and scale pages, in the order the editor applies them.
void ValuePageRules(TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    // The order matters. ReadOnlyRule clears WriteLimits before WriteLimitRule reads it. AlarmRule
    // clears the kinds before the kind rules run. With both kinds set, ValueAlarmRule runs first,
    // so the value alarm is kept and the edge alarm dropped.
    ReadOnlyRule(f, en);
    WriteLimitRule(f, en);
    AlarmRule(f, en);
    ValueAlarmRule(f, en);
    EdgeAlarmRule(f, en);
    ScaleRule(f, en);
}

}  // namespace

void AddModeRules(TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    // TypeRule sets the bit-position enable from the type that the source rule may have just
    // fixed.
    TypeRule(f, en);
    ValuePageRules(f, en);
}

void FillValuePagesForEdit(const TTagValueParts& tag, char separator, TAlarmChoiceFields& f, TAlarmChoiceEnables& en)
{
    const bool edge = FillValueFields(tag, separator, f);
    // A record with an enabled alarm that is not an edge alarm shows as a value alarm; a disabled
    // alarm leaves both kinds false.
    f.AlarmEdge = edge;
    f.AlarmValue = tag.AlarmEnable && !edge;
    ValuePageRules(f, en);
}

std::optional<TTagEditorFailure> SerialValueChecks(const TAlarmChoiceFields& f, char separator)
{
    using tag_checks::Fail;
    // The class comes from the fields as typed, so type and scale decide which integer range
    // applies. The checks below return the first failure in their listed order.
    const TTagEntryClass c = Classify(f);
    const bool digitalType = IsDigitalType(f.Type);
    if (auto failure = tag_checks::DigitalWriteLimits(f, digitalType)) return failure;
    if (digitalType && f.AlarmValue)
        return Fail(config_texts::kDigitalNoValueAlarm, TagEditorPage::Alarm, "chkAlarmValue");
    if (!digitalType && f.AlarmEdge) return Fail(config_texts::kOnlyDigitalEdgeAlarm, TagEditorPage::Alarm, "chkAlarmEdge");
    if (auto failure = tag_checks::WriteRange(f, c, separator)) return failure;
    // An enabled alarm needs one kind. The focus goes to the value box even though either box
    // would satisfy the check.
    if (f.AlarmEnable && !f.AlarmValue && !f.AlarmEdge)
        return Fail(config_texts::kSelectAlarmKind, TagEditorPage::Alarm, "chkAlarmValue");
    // Alarm limits, and below the integer limits of the alarm, are checked only for a value alarm;
    // an edge alarm has no limits.
    if (auto failure = tag_checks::AlarmRange(f, c, f.AlarmValue, separator)) return failure;
    if (auto failure = tag_checks::ScaleChecks(f, digitalType, separator)) return failure;
    return tag_checks::IntegerLimits(f, c, f.AlarmValue);
}

std::optional<TTagEditorFailure> NonSerialChecks(const TAlarmChoiceFields& f)
{
    using tag_checks::Fail;
    // An internal tag is checked for name and read-only first, then refused for a value alarm or a
    // scale.
    if (f.Source == kSourceInternal) {
        if (auto failure = tag_checks::Internal(f)) return failure;
        if (f.AlarmEnable && f.AlarmValue)
            return Fail(config_texts::kDigitalNoValueAlarm, TagEditorPage::Alarm, "chkAlarmValue");
        if (f.Scale != kScaleNone) return Fail(config_texts::kDigitalNotScalable, TagEditorPage::Scale, "cboScale");
        return std::nullopt;
    }
    if (auto failure = tag_checks::InputOutput(f)) return failure;
    // Of the input and output sources, only the analog input may have a value alarm or a scale.
    if (f.AlarmEnable && f.AlarmValue && f.Source != kSourceAnalogInput)
        return Fail(config_texts::kDigitalNoValueAlarm, TagEditorPage::Alarm, "chkAlarmValue");
    if (f.Scale != kScaleNone && f.Source != kSourceAnalogInput)
        return Fail(config_texts::kDigitalNotScalable, TagEditorPage::Scale, "cboScale");
    return std::nullopt;
}

}  // namespace alarm_choice

}  // namespace qvs
