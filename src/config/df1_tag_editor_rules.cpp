/*
 * Supplies the DF1 address part of the tag editor. It covers which address fields a serial tag
 * enables, how a tag's file type, file number and word number fill the fields, the checks run on
 * accept, and how the fields are read back into a tag. Checks stop at the first failure, and each
 * failure names the Configuration page and the control to correct.
 */
#include "df1_tag_editor_rules.h"

#include "tag_editor_texts.h"
#include "tag_lists.h"
#include "text_format.h"

namespace qvs {

namespace {

using tag_checks::Fail;
constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;

// The file numbers a file type takes: the one number of "Input (I)", "Output (O)" and
// "Status (S)"; the default number, or 9 and above, of "Binary (B)", "Integer (N)", "Float (F)".
struct TFileNumberRule {
    int32_t Number;
    bool OrAboveEight;
};
// Indexed by FileType. For example, type 4 accepts 7, or any number from 9 up, but refuses 8; type
// 0 accepts only 1.
constexpr TFileNumberRule kFileNumberRules[] = {{1, false}, {0, false}, {2, false},
                                                {3, true},  {7, true},  {8, true}};

std::optional<TTagEditorFailure> FileNumberChecks(const TDF1TagFields& f)
{
    const auto number = tag_checks::IntegerOf(f.FileNumber);
    if (!number) return Fail(config_texts::kEnterFileNumber, kConfiguration, "txtFileNumber");
    if (*number < 0 || *number > 65535) return Fail(config_texts::kFileNumberRange, kConfiguration, "txtFileNumber");
    // A file type outside the table passes, once the number is within 0..65535.
    if (f.FileType < 0 || f.FileType >= static_cast<int>(std::size(kFileNumberRules))) return std::nullopt;
    const TFileNumberRule& rule = kFileNumberRules[f.FileType];
    const bool allowed = *number == rule.Number || (rule.OrAboveEight && *number > 8);
    if (allowed) return std::nullopt;
    // The template depends on whether numbers above 8 are allowed, and it is filled with the
    // type's text and the rule's number.
    return Fail(FormatText(rule.OrAboveEight ? config_texts::kFileNumberDefault : config_texts::kFileNumberFixed,
                           {GetDF1FileTypeText(f.FileType), std::to_string(rule.Number)}),
                kConfiguration, "txtFileNumber");
}

}  // namespace

void TDF1TagTraits::EnableAddress(Enables& en, bool serial) { en.FileType = en.FileNumber = en.WordNumber = serial; }

void TDF1TagTraits::ShowAddress(const Tag& tag, Fields& f)
{
    f.FileType = tag.FileType;
    f.FileNumber = std::to_string(tag.FileNumber);
    f.WordNumber = std::to_string(tag.WordNumber);
}

std::optional<TTagEditorFailure> TDF1TagTraits::AddressChecks(const Fields& f)
{
    // A single-bit tag is refused before any address field is checked.
    if (f.Type == kTypeSingleBit) return Fail(config_texts::kDF1SerialNotSingleBit, kConfiguration, "cboType");
    if (auto failure = FileNumberChecks(f)) return failure;
    const auto word = tag_checks::IntegerOf(f.WordNumber);
    if (!word) return Fail(config_texts::kEnterWordNumber, kConfiguration, "txtWordNumber");
    if (*word < 0 || *word > 65535) return Fail(config_texts::kWordNumberRange, kConfiguration, "txtWordNumber");
    return std::nullopt;
}

void TDF1TagTraits::ReadAddress(const Fields& f, TEntryReader& reader, Tag& tag)
{
    tag.FileType = static_cast<uint8_t>(f.FileType);
    tag.FileNumber = reader.Integer(f.FileNumber, kConfiguration, "txtFileNumber");
    tag.WordNumber = reader.Integer(f.WordNumber, kConfiguration, "txtWordNumber");
}

// A gateway input or output is read from the input or output file.
void TDF1TagTraits::NonSerialAddress(const Fields& f, Tag& tag)
{
    // An output source reads from file type 1 and every other source from type 0; the file and
    // word numbers are left as they were.
    tag.FileType = f.Source == kSourceKavroOutput ? 1 : 0;
}

}  // namespace qvs
