#include "df1_tag_editor_rules.h"

#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"
#include "text_format.h"

namespace qvs {

namespace {

using tag_checks::Fail;
constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;

void SourceRule(TDF1TagEditor& e)
{
    const bool serial = alarm_choice::SourceRule(e.Fields, e.Enabled);
    e.Enabled.FileType = e.Enabled.FileNumber = e.Enabled.WordNumber = serial;
}

// The file numbers a file type takes: the one number of "Input (I)", "Output (O)" and
// "Status (S)"; the default number, or 9 and above, of "Binary (B)", "Integer (N)", "Float (F)".
struct TFileNumberRule {
    int32_t Number;
    bool OrAboveEight;
};
constexpr TFileNumberRule kFileNumberRules[] = {{1, false}, {0, false}, {2, false},
                                                {3, true},  {7, true},  {8, true}};

std::optional<TTagEditorFailure> FileNumberChecks(const TDF1TagFields& f)
{
    const auto number = tag_checks::IntegerOf(f.FileNumber);
    if (!number) return Fail(texts::kEnterFileNumber, kConfiguration, "txtFileNumber");
    if (*number < 0 || *number > 65535) return Fail(texts::kFileNumberRange, kConfiguration, "txtFileNumber");
    if (f.FileType < 0 || f.FileType >= static_cast<int>(std::size(kFileNumberRules))) return std::nullopt;
    const TFileNumberRule& rule = kFileNumberRules[f.FileType];
    const bool allowed = *number == rule.Number || (rule.OrAboveEight && *number > 8);
    if (allowed) return std::nullopt;
    return Fail(FormatText(rule.OrAboveEight ? texts::kFileNumberDefault : texts::kFileNumberFixed,
                           {GetDF1FileTypeText(f.FileType), std::to_string(rule.Number)}),
                kConfiguration, "txtFileNumber");
}

std::optional<TTagEditorFailure> SerialChecks(const TDF1TagFields& f, char separator)
{
    if (f.Type == kTypeSingleBit) return Fail(texts::kDF1SerialNotSingleBit, kConfiguration, "cboType");
    if (auto failure = FileNumberChecks(f)) return failure;
    const auto word = tag_checks::IntegerOf(f.WordNumber);
    if (!word) return Fail(texts::kEnterWordNumber, kConfiguration, "txtWordNumber");
    if (*word < 0 || *word > 65535) return Fail(texts::kWordNumberRange, kConfiguration, "txtWordNumber");
    if (f.Type == kTypeWordBit)
        if (auto failure = tag_checks::WordBitPosition(f)) return failure;
    return alarm_choice::SerialValueChecks(f, separator);
}

}  // namespace

TDF1TagEditor DF1TagEditorForAdd()
{
    TDF1TagEditor e;  // cleared, "DF1 Serial", "Input (I)", "Unsigned int", positive edge
    SourceRule(e);
    alarm_choice::AddModeRules(e.Fields, e.Enabled);
    return e;
}

TDF1TagEditor DF1TagEditorForEdit(const TDF1TagConfig& tag, char separator)
{
    TDF1TagEditor e;
    TDF1TagFields& f = e.Fields;
    f.Name = tag.Name;
    f.Source = tag.Source;
    f.FileType = tag.FileType;
    f.Type = tag.TagType;
    f.FileNumber = std::to_string(tag.FileNumber);
    f.WordNumber = std::to_string(tag.WordNumber);
    f.BitPosition = std::to_string(tag.BitPosition);
    alarm_choice::TypeRule(f, e.Enabled);
    SourceRule(e);
    alarm_choice::FillValuePagesForEdit(tag, separator, f, e.Enabled);
    return e;
}

void ApplyDF1TagChange(TDF1TagEditor& e, AlarmChoiceControl control)
{
    if (control == AlarmChoiceControl::Source)
        SourceRule(e);
    else
        alarm_choice::Apply(e.Fields, e.Enabled, control);
}

std::optional<TTagEditorFailure> ValidateDF1Tag(const TDF1TagFields& f, char separator)
{
    if (f.Name.empty()) return Fail(texts::kTagMustHaveName, kConfiguration, "txtTagName");
    if (f.Source == kSourceSerial) return SerialChecks(f, separator);
    return alarm_choice::NonSerialChecks(f);
}

TDF1TagBuild BuildDF1TagRecord(const TDF1TagFields& f, char separator)
{
    TDF1TagBuild build;
    TDF1TagConfig tag;
    TEntryReader reader(separator);
    try {
        switch (f.Source) {
        case kSourceSerial:
            tag.FileType = static_cast<uint8_t>(f.FileType);
            tag.TagType = static_cast<uint8_t>(f.Type);
            tag.FileNumber = reader.Integer(f.FileNumber, kConfiguration, "txtFileNumber");
            tag.WordNumber = reader.Integer(f.WordNumber, kConfiguration, "txtWordNumber");
            tag.BitPosition =
                f.Type == kTypeWordBit ? reader.Integer(f.BitPosition, kConfiguration, "txtBitPosition") : 0;
            break;
        case kSourceKavroInput:
        case kSourceKavroOutput:
        case kSourceAnalogInput:
            tag.FileType = f.Source == kSourceKavroOutput ? 1 : 0;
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

std::optional<TTagEditorFailure> DF1TagRefusal(const TDF1TagConfig& tag, char separator)
{
    const TDF1TagEditor editor = DF1TagEditorForEdit(tag, separator);
    if (auto failure = ValidateDF1Tag(editor.Fields, separator)) return failure;
    return BuildDF1TagRecord(editor.Fields, separator).Failure;
}

}  // namespace qvs
