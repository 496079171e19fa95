#include "hostlink_tag_editor_rules.h"

#include "qprot_errors.h"
#include "tag_editor_texts.h"

namespace qvs {

namespace {

using tag_checks::Fail;
constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;

void SourceRule(THostlinkTagEditor& e)
{
    const bool serial = alarm_choice::SourceRule(e.Fields, e.Enabled);
    e.Enabled.UnitId = e.Enabled.Area = e.Enabled.Address = serial;
}

std::optional<TTagEditorFailure> SerialChecks(const THostlinkTagFields& f, char separator)
{
    const auto unitId = tag_checks::IntegerOf(f.UnitId);
    if (!unitId) return Fail(texts::kHostlinkUnitIdMustBeProvided, kConfiguration, "txtUnitID");
    if (*unitId < 0 || *unitId > 99) return Fail(texts::kHostlinkUnitIdRange, kConfiguration, "txtUnitID");
    if (f.Type == kTypeSingleBit) return Fail(texts::kHostlinkSerialNotSingleBit, kConfiguration, "cboType");
    if (!tag_checks::IsIntegerText(f.Address))
        return Fail(texts::kAddressMustBeProvided, kConfiguration, "txtAddress");
    if (f.Type == kTypeWordBit)
        if (auto failure = tag_checks::WordBitPosition(f)) return failure;
    return alarm_choice::SerialValueChecks(f, separator);
}

}  // namespace

THostlinkTagEditor HostlinkTagEditorForAdd()
{
    THostlinkTagEditor e;  // cleared, "Hostlink Serial", "Unsigned int", "IR", positive edge
    SourceRule(e);
    alarm_choice::AddModeRules(e.Fields, e.Enabled);
    return e;
}

THostlinkTagEditor HostlinkTagEditorForEdit(const THostlinkTagConfig& tag, char separator)
{
    THostlinkTagEditor e;
    THostlinkTagFields& f = e.Fields;
    f.Name = tag.Name;
    f.Source = tag.Source;
    f.UnitId = std::to_string(tag.UnitId);
    f.Address = std::to_string(tag.Address);
    f.Type = tag.TagType;
    f.Area = tag.RegisterTable;
    f.BitPosition = std::to_string(tag.BitPosition);
    alarm_choice::TypeRule(f, e.Enabled);
    SourceRule(e);
    alarm_choice::FillValuePagesForEdit(tag, separator, f, e.Enabled);
    return e;
}

void ApplyHostlinkTagChange(THostlinkTagEditor& e, AlarmChoiceControl control)
{
    if (control == AlarmChoiceControl::Source)
        SourceRule(e);
    else
        alarm_choice::Apply(e.Fields, e.Enabled, control);
}

std::optional<TTagEditorFailure> ValidateHostlinkTag(const THostlinkTagFields& f, char separator)
{
    if (f.Name.empty()) return Fail(texts::kTagMustHaveName, kConfiguration, "txtTagName");
    if (f.Source == kSourceSerial) return SerialChecks(f, separator);
    return alarm_choice::NonSerialChecks(f);
}

THostlinkTagBuild BuildHostlinkTagRecord(const THostlinkTagFields& f, char separator)
{
    THostlinkTagBuild build;
    THostlinkTagConfig tag;
    TEntryReader reader(separator);
    try {
        switch (f.Source) {
        case kSourceSerial:
            tag.UnitId = reader.Integer(f.UnitId, kConfiguration, "txtUnitID");
            tag.TagType = static_cast<uint8_t>(f.Type);
            tag.RegisterTable = static_cast<uint8_t>(f.Area);
            tag.Address = reader.Integer(f.Address, kConfiguration, "txtAddress");
            tag.BitPosition =
                f.Type == kTypeWordBit ? reader.Integer(f.BitPosition, kConfiguration, "txtBitPosition") : 0;
            break;
        case kSourceKavroInput:
        case kSourceKavroOutput:
        case kSourceAnalogInput:
            tag.TagType = f.Source == kSourceAnalogInput ? kTypeSignedInt : kTypeSingleBit;
            tag.BitPosition = reader.Integer(f.BitPosition, kConfiguration, "txtBitPosition");
            break;
        default:
            tag.TagType = kTypeSingleBit;
            break;
        }
        BuildValueParts(f, alarm_choice::Classify(f), reader, tag);
        build.Tag = tag;
    } catch (const ConversionError& error) {
        build.Failure = reader.Failure(error.what());
    }
    return build;
}

std::optional<TTagEditorFailure> HostlinkTagRefusal(const THostlinkTagConfig& tag, char separator)
{
    const THostlinkTagEditor editor = HostlinkTagEditorForEdit(tag, separator);
    if (auto failure = ValidateHostlinkTag(editor.Fields, separator)) return failure;
    return BuildHostlinkTagRecord(editor.Fields, separator).Failure;
}

}  // namespace qvs
