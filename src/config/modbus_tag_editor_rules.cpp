/*
 * Keeps the Modbus tag editor's fields and enable flags consistent, checks an entry on OK and
 * builds its record. Each rule takes the whole editor and sets field values and enables; the
 * larger rules (source, type, register table) call smaller ones in an order where a later call can
 * undo an earlier enable, so changing that order changes what the user may edit. The add and edit
 * constructors run the rules over freshly filled fields, ApplyModbusTagChange runs the rule of one
 * changed control, ValidateModbusTag picks its checks by source, and BuildModbusTagRecord fills
 * the address part before the shared BuildTagRecord does the rest.
 */
#include "modbus_tag_editor_rules.h"

#include "float_text.h"
#include "internal_tags.h"
#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "text_format.h"

#include <cstdio>
#include <limits>

namespace qvs {

namespace {

constexpr TagEditorPage kConfigurationPage = TagEditorPage::Configuration;
constexpr TagEditorPage kValuePage = TagEditorPage::Value;
constexpr TagEditorPage kScalePage = TagEditorPage::Scale;

// Bit tables hold single bits; register tables hold words, so each table kind allows a different
// set of types.
bool IsBitTable(int table) { return table == kInputStatus || table == kCoilStatus; }
bool IsRegisterTable(int table) { return table == kHoldingRegister || table == kInputRegister; }

// --- The field rules, named as the dialog's handlers are ---------------------------------------

void ScaleRule(TModbusTagEditor& e) { e.Enabled.Factors = e.Fields.Scale != kScaleNone; }

// Only enables the limit fields; their texts are kept when the box is cleared.
void WriteLimitRule(TModbusTagEditor& e) { e.Enabled.WriteLimitFields = e.Fields.WriteLimits; }

// A read-only or digital tag can have no writing limits, so the box is cleared and locked;
// otherwise only unlocked, and its previous check is not restored.
void ReadOnlyRule(TModbusTagEditor& e)
{
    if (e.Fields.ReadOnly || IsDigital(e.Fields)) {
        e.Fields.WriteLimits = false;
        e.Enabled.WriteLimits = false;
    } else {
        e.Enabled.WriteLimits = true;
    }
}

// Clearing the alarm box also clears "send e-mail", so a disabled alarm never keeps a stale e-mail
// choice.
void AlarmRule(TModbusTagEditor& e)
{
    TModbusTagFields& f = e.Fields;
    e.Enabled.SendEmail = f.AlarmEnable;
    if (!f.AlarmEnable) f.SendEmail = false;
    // Only the controls of the current mode are shown, so both follow the alarm box.
    e.Enabled.AlarmEdges = f.AlarmEnable;
    e.Enabled.AlarmLimits = f.AlarmEnable;
}

// A digital tag gets an edge alarm, no writing limits and no scaling; an analog one gets a value
// alarm with scale and limits unlocked. The scale and alarm rules run last because Scale and the
// alarm enable may have just changed. The analog branch unlocks writing limits even for a
// read-only tag, so callers follow it with ReadOnlyRule.
void DigitalRule(TModbusTagEditor& e)
{
    if (IsDigital(e.Fields)) {
        e.AlarmMode = TAlarmMode::Edge;
        e.Fields.WriteLimits = false;
        e.Enabled.WriteLimits = false;
        e.Fields.Scale = kScaleNone;
        e.Enabled.Scale = false;
    } else {
        e.AlarmMode = TAlarmMode::Value;
        e.Enabled.Scale = true;
        e.Enabled.WriteLimits = true;
    }
    ScaleRule(e);
    AlarmRule(e);
}

// When the source or table forces read access, ReadOnly is checked and locked; otherwise it is
// unlocked and cleared, so a writable table starts unchecked. ReadOnlyRule then re-locks the
// limits for a digital but writable tag.
void ReadAccessRule(TModbusTagEditor& e)
{
    if (IsReadOnly(e.Fields)) {
        e.Fields.ReadOnly = true;
        e.Enabled.ReadOnly = false;
        e.Fields.WriteLimits = false;
        e.Enabled.WriteLimits = false;
    } else {
        e.Enabled.ReadOnly = true;
        e.Fields.ReadOnly = false;
        e.Enabled.WriteLimits = true;
    }
    ReadOnlyRule(e);
    WriteLimitRule(e);
}

// What the type decides about the bit position and the 32-bit box.
void TypeControls(TModbusTagEditor& e)
{
    switch (e.Fields.Type) {
    case kModbusWordBit:
        e.Enabled.BitPosition = true;
        break;
    case kModbusLong:
    case kModbusFloat:
        e.Enabled.BitPosition = false;
        e.Enabled.Enron = true;
        break;
    default:
        e.Enabled.BitPosition = false;
        e.Enabled.Enron = false;
        e.Fields.Enron = false;
        break;
    }
}

// DigitalRule runs first because the type decides whether the tag is digital.
void TypeRule(TModbusTagEditor& e)
{
    DigitalRule(e);
    TypeControls(e);
    // The digital rule re-enables "Tag has writing limits" for an analog type; a read-only tag
    // keeps it locked.
    ReadOnlyRule(e);
    WriteLimitRule(e);
}

// DigitalRule and ReadAccessRule run first because both depend on the source. IsDigital does not
// look at the type for non-serial sources, so setting the type afterwards does not change their
// outcome. Example: analog input is never digital, so the value alarm and scaling stay available
// while the type is fixed to signed integer.
void SourceRule(TModbusTagEditor& e)
{
    DigitalRule(e);
    ReadAccessRule(e);
    TModbusTagFields& f = e.Fields;
    TModbusTagEnables& en = e.Enabled;
    switch (f.Source) {
    case kSourceSerial:
        en.Internal = false;
        en.UnitId = true;
        en.Type = !IsBitTable(f.RegisterTable);  // a bit table keeps its type locked
        en.RegisterTable = true;
        en.Address = true;
        en.BitPosition = f.Type == kModbusWordBit;
        break;
    case kSourceKavroInput:
    case kSourceKavroOutput:
    case kSourceAnalogInput:
        en.Internal = false;
        en.UnitId = en.Address = en.Type = en.RegisterTable = false;
        f.Type = f.Source == kSourceAnalogInput ? kModbusSignedInt : kModbusSingleBit;
        en.BitPosition = true;
        break;
    case kSourceInternal:
    default:
        en.Internal = true;
        en.UnitId = en.Address = en.Type = en.RegisterTable = en.BitPosition = false;
        f.Type = kModbusSingleBit;
        break;
    }
    if (f.Source != kSourceSerial) {
        // The type set here is not one that offers the 32-bit register.
        en.Enron = false;
        f.Enron = false;
    }
}

// Every table change resets the type (single bit for a bit table, unsigned integer otherwise), and
// TypeControls then clears the 32-bit box, since neither type offers it.
void RegisterTableRule(TModbusTagEditor& e)
{
    if (IsBitTable(e.Fields.RegisterTable)) {
        e.Fields.Type = kModbusSingleBit;
        e.Enabled.Type = false;
    } else {
        e.Fields.Type = kModbusUnsignedInt;
        e.Enabled.Type = true;
    }
    TypeControls(e);
    DigitalRule(e);
    ReadAccessRule(e);
}

// Used when filling from a record, so the stored type survives; the type control is still locked
// for a bit table.
void RegisterTableRuleKeepingType(TModbusTagEditor& e)
{
    DigitalRule(e);
    ReadAccessRule(e);
    e.Enabled.Type = !IsBitTable(e.Fields.RegisterTable);
}

std::string Decimal(long long value) { return std::to_string(value); }

// An address below 10000 gets at least four zero-padded digits, a larger one at least five: 42
// becomes "0042", 12345 stays "12345". AddressChecks then reads the four-digit form against 1 to
// 9999.
std::string AddressText(int32_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, address < 10000 ? "%.4d" : "%.5d", address);
    return text;
}

using tag_checks::Fail;
using tag_checks::IntegerOf;

TTagEntryClass Classify(const TModbusTagFields& f)
{
    return TTagEntryClass{IsDigital(f), IsInteger(f), GetLowestValueInt(f), GetHighestValueInt(f)};
}

// The Modbus address part: unit, table and type, the address in its digit formats.
std::optional<TTagEditorFailure> AddressChecks(const TModbusTagFields& f, bool& addressWarning)
{
    const auto unitId = IntegerOf(f.UnitId);
    if (!unitId) return Fail(config_texts::kUnitIdMustBeProvided, kConfigurationPage, "txtUnitID");
    if (*unitId < 1 || *unitId > 255) return Fail(config_texts::kUnitIdRange, kConfigurationPage, "txtUnitID");
    if (IsBitTable(f.RegisterTable) && f.Type != kModbusSingleBit)
        return Fail(config_texts::kCoilsMustBeSingleBit, kConfigurationPage, "cboType");
    if (IsRegisterTable(f.RegisterTable) && f.Type == kModbusSingleBit)
        return Fail(config_texts::kRegistersCannotBeSingleBit, kConfigurationPage, "cboType");

    const auto address = IntegerOf(f.Address);
    if (!address) return Fail(config_texts::kAddressMustBeProvided, kConfigurationPage, "txtAddress");
    const std::size_t length = f.Address.size();
    if (length < 3) return Fail(config_texts::kAddressMustBeComplete, kConfigurationPage, "txtAddress");
    struct Format {
        std::size_t Length;
        int32_t Highest;
        const char* Digits;
        const char* Lowest;
        const char* HighestText;
    };
    static constexpr Format kFormats[] = {{3, 999, "4", "001", "999"},
                                          {4, 9999, "5", "0001", "9999"},
                                          {5, 65536, "6", "00001", "65536"}};
    for (const Format& format : kFormats) {
        if (length == format.Length && (*address < 1 || *address > format.Highest))
            return Fail(FormatText(config_texts::kAddressRange, {format.Digits, format.Lowest, format.HighestText}),
                        kConfigurationPage, "txtAddress");
    }
    if (length == 3 || (length == 5 && *address < 10000)) addressWarning = true;
    return std::nullopt;
}

// Stops at the first failure, in this order: address, bit position, read access of the input
// tables, then the value, alarm, scale and integer checks. Only this path can set the address
// warning.
std::optional<TTagEditorFailure> SerialChecks(const TModbusTagFields& f, char separator, bool& addressWarning)
{
    if (auto failure = AddressChecks(f, addressWarning)) return failure;
    if (f.Type == kModbusWordBit)
        if (auto failure = tag_checks::WordBitPosition(f)) return failure;
    if ((f.RegisterTable == kInputRegister || f.RegisterTable == kInputStatus) && !f.ReadOnly)
        return Fail(config_texts::kTagMustBeReadOnly, kValuePage, "chkReadOnly");

    const TTagEntryClass c = Classify(f);
    if (auto failure = tag_checks::DigitalWriteLimits(f, f.Type == kModbusWordBit || f.Type == kModbusSingleBit))
        return failure;
    if (auto failure = tag_checks::WriteRange(f, c, separator)) return failure;
    if (auto failure = tag_checks::AlarmRange(f, c, f.AlarmEnable && !c.Digital, separator)) return failure;
    if (auto failure = tag_checks::ScaleChecks(f, c.Digital, separator)) return failure;
    return tag_checks::IntegerLimits(f, c, f.AlarmEnable);
}

// Internal tags are digital, so any scale choice is refused.
std::optional<TTagEditorFailure> InternalChecks(const TModbusTagFields& f)
{
    if (auto failure = tag_checks::Internal(f)) return failure;
    if (f.Scale != kScaleNone) return Fail(config_texts::kDigitalNotScalable, kScalePage, "cboScale");
    return std::nullopt;
}

}  // namespace

// --- Classification ---------------------------------------------------------------------------

bool IsDigital(const TModbusTagFields& f)
{
    // Serial tags are digital on a bit table or as a word bit; analog input never; every other
    // source (Kavro input and output, internal) always.
    switch (f.Source) {
    case kSourceSerial:
        return IsBitTable(f.RegisterTable) || f.Type == kModbusWordBit;
    case kSourceAnalogInput:
        return false;
    default:
        return true;
    }
}

bool IsReadOnly(const TModbusTagFields& f)
{
    // Only the Kavro output source and the serial holding and coil tables leave read access to the
    // user.
    switch (f.Source) {
    case kSourceSerial:
        return f.RegisterTable == kInputRegister || f.RegisterTable == kInputStatus;
    case kSourceKavroOutput:
        return false;
    default:
        return true;
    }
}

// An entry is integer only when its value is read from registers without a float or bit type and
// without scaling; the limits below are 0 otherwise.
bool IsInteger(const TModbusTagFields& f)
{
    switch (f.Source) {
    case kSourceSerial:
        return IsRegisterTable(f.RegisterTable) && f.Type != kModbusFloat &&
               f.Type != kModbusFloatInverted && f.Type != kModbusWordBit && f.Scale == kScaleNone;
    case kSourceAnalogInput:
        return f.Scale == kScaleNone;
    default:
        return false;
    }
}

int32_t GetLowestValueInt(const TModbusTagFields& f)
{
    // Examples: signed integer gives -32768 to 32767, unsigned and BCD 0 to 65535, long the full
    // 32-bit range.
    if (!IsInteger(f)) return 0;
    switch (f.Type) {
    case kModbusSignedInt: return -32768;
    case kModbusLong:
    case kModbusLongInverted: return std::numeric_limits<int32_t>::min();
    default: return 0;
    }
}

int32_t GetHighestValueInt(const TModbusTagFields& f)
{
    if (!IsInteger(f)) return 0;
    switch (f.Type) {
    case kModbusUnsignedInt:
    case kModbusBCD: return 65535;
    case kModbusSignedInt: return 32767;
    case kModbusLong:
    case kModbusLongInverted: return std::numeric_limits<int32_t>::max();
    default: return 0;
    }
}

char ModbusTableDigit(int registerTable)
{
    switch (registerTable) {
    case kInputRegister: return '3';
    case kInputStatus: return '1';
    case kCoilStatus: return '0';
    // The holding register and any unknown table value share '4'.
    default: return '4';
    }
}

// --- Filling and rules ------------------------------------------------------------------------

TModbusTagEditor ModbusTagEditorForAdd()
{
    // Each rule is applied over the default fields so the enables match a serial holding-register
    // tag before the user edits anything.
    TModbusTagEditor e;  // every field cleared, positive edge, "Modbus Serial", "Holding Register"
    SourceRule(e);
    TypeRule(e);
    RegisterTableRule(e);
    ReadOnlyRule(e);
    WriteLimitRule(e);
    AlarmRule(e);
    ScaleRule(e);
    return e;
}

// The identity fields are filled first and the table, type and source rules run before the value
// fields, because the rules reset ReadOnly and may clear values. RegisterTableRuleKeepingType is
// used so the stored type is not replaced; SourceRule may still set the type and clear the 32-bit
// flag for a non-serial source.
TModbusTagEditor ModbusTagEditorForEdit(const TModbusTagConfig& tag, char separator)
{
    TModbusTagEditor e;
    TModbusTagFields& f = e.Fields;

    f.Name = tag.Name;
    f.Source = tag.Source;
    f.UnitId = Decimal(tag.UnitId);
    f.RegisterTable = tag.RegisterTable;
    f.Type = tag.TagType;
    f.Address = AddressText(tag.Address);
    f.BitPosition = Decimal(tag.BitPosition);
    f.Enron = tag.Enron;

    RegisterTableRuleKeepingType(e);
    TypeRule(e);
    SourceRule(e);

    // Returns whether the stored alarm is an edge alarm; it decides the alarm mode only when the
    // alarm is enabled, otherwise the mode set by DigitalRule stays.
    const bool edge = FillValueFields(tag, separator, f);
    e.Enabled.ReadOnly = !IsReadOnly(f);
    ReadOnlyRule(e);
    WriteLimitRule(e);
    if (f.AlarmEnable) e.AlarmMode = edge ? TAlarmMode::Edge : TAlarmMode::Value;
    AlarmRule(e);
    ScaleRule(e);
    return e;
}

// The fields already hold the new value; only the rules of the changed control run. Controls
// without a case change nothing here.
void ApplyModbusTagChange(TModbusTagEditor& e, TagControl control)
{
    switch (control) {
    case TagControl::Source: SourceRule(e); break;
    case TagControl::Type: TypeRule(e); break;
    case TagControl::RegisterTable: RegisterTableRule(e); break;
    case TagControl::ReadOnly:
        ReadOnlyRule(e);
        WriteLimitRule(e);
        break;
    case TagControl::WriteLimits: WriteLimitRule(e); break;
    case TagControl::AlarmEnable: AlarmRule(e); break;
    case TagControl::Scale: ScaleRule(e); break;
    case TagControl::AlarmPage: AlarmRule(e); break;
    // In edge mode scaling is cleared and locked after ScaleRule, so the factor fields are locked
    // as well; in value mode only the scale control is unlocked.
    case TagControl::ScalePage:
        if (e.AlarmMode == TAlarmMode::Edge) {
            e.Fields.Scale = kScaleNone;
            ScaleRule(e);
            e.Enabled.Scale = false;
        } else {
            e.Enabled.Scale = true;
        }
        break;
    default: break;  // the alarm kind follows the type here
    }
}

// --- Validation and the record ----------------------------------------------------------------

TModbusTagCheck ValidateModbusTag(const TModbusTagFields& f, char separator)
{
    // A missing name is refused before any other check.
    TModbusTagCheck check;
    if (f.Name.empty()) {
        check.Failure = *Fail(config_texts::kTagMustHaveName, kConfigurationPage, "txtTagName");
        return check;
    }
    switch (f.Source) {
    case kSourceSerial:
        check.Failure = SerialChecks(f, separator, check.AddressWarning);
        break;
    case kSourceInternal:
        check.Failure = InternalChecks(f);
        break;
    default:
        check.Failure = tag_checks::InputOutput(f);
        break;
    }
    return check;
}

// The lambda writes the source-dependent part; the table and type of non-serial sources are fixed
// to what the editor shows for them (Kavro input on input status, output on coil status, internal
// without a bit position, analog input as signed integer on input registers).
TModbusTagBuild BuildModbusTagRecord(const TModbusTagFields& f, char separator)
{
    auto address = [&f](TEntryReader& reader, TModbusTagConfig& tag) {
        switch (f.Source) {
        case kSourceSerial:
            tag.UnitId = reader.Integer(f.UnitId, TagEditorPage::Configuration, "txtUnitID");
            tag.TagType = static_cast<uint8_t>(f.Type);
            tag.RegisterTable = static_cast<uint8_t>(f.RegisterTable);
            tag.Address = reader.Integer(f.Address, TagEditorPage::Configuration, "txtAddress");
            tag.BitPosition = f.Type == kModbusWordBit
                                  ? reader.Integer(f.BitPosition, TagEditorPage::Configuration, "txtBitPosition")
                                  : 0;
            tag.Enron = f.Enron;
            break;
        case kSourceKavroInput:
        case kSourceKavroOutput:
            tag.TagType = kModbusSingleBit;
            tag.RegisterTable = f.Source == kSourceKavroInput ? kInputStatus : kCoilStatus;
            tag.BitPosition = reader.Integer(f.BitPosition, TagEditorPage::Configuration, "txtBitPosition");
            break;
        case kSourceInternal:
            tag.TagType = kModbusSingleBit;
            tag.RegisterTable = kInputStatus;
            break;
        case kSourceAnalogInput:
            tag.TagType = kModbusSignedInt;
            tag.RegisterTable = kInputRegister;
            tag.BitPosition = reader.Integer(f.BitPosition, TagEditorPage::Configuration, "txtBitPosition");
            break;
        default:
            break;
        }
    };
    return BuildTagRecord<TModbusTagConfig>(f, Classify(f), separator, address);
}

// Replays opening the record in the editor and pressing OK unchanged: validation first, then the
// build, which can still refuse a text that does not convert.
std::optional<TTagEditorFailure> ModbusTagRefusal(const TModbusTagConfig& tag, char separator)
{
    const TModbusTagEditor editor = ModbusTagEditorForEdit(tag, separator);
    TModbusTagCheck check = ValidateModbusTag(editor.Fields, separator);
    if (check.Failure) return check.Failure;
    return BuildModbusTagRecord(editor.Fields, separator).Failure;
}

}  // namespace qvs
