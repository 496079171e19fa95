#pragma once

#include "choice_tag_editor_rules.h"

#include <optional>
#include <string>

// The DF1 tag editor without its window (TfrmDF1Tags): its address part (file type, file number,
// word number) over the editor shared with Hostlink (choice_tag_editor_rules.h).
namespace qvs {

struct TDF1TagFields : TAlarmChoiceFields {
    int FileType = 0;  // "Input (I)" ... "Float (F)"
    std::string FileNumber;
    std::string WordNumber;

    bool operator==(const TDF1TagFields&) const = default;
};

struct TDF1TagEnables : TAlarmChoiceEnables {
    bool FileType = true;
    bool FileNumber = true;
    bool WordNumber = true;

    bool operator==(const TDF1TagEnables&) const = default;
};

struct TDF1TagTraits {
    using Fields = TDF1TagFields;
    using Enables = TDF1TagEnables;
    using Tag = TDF1TagConfig;
    static void EnableAddress(Enables& en, bool serial);
    static void ShowAddress(const Tag& tag, Fields& f);
    static std::optional<TTagEditorFailure> AddressChecks(const Fields& f);
    static void ReadAddress(const Fields& f, TEntryReader& reader, Tag& tag);
    static void NonSerialAddress(const Fields& f, Tag& tag);
};

using TDF1TagEditor = TChoiceTagEditor<TDF1TagTraits>;
using TDF1TagBuild = TChoiceTagBuild<TDF1TagConfig>;

inline TDF1TagEditor DF1TagEditorForAdd() { return alarm_choice::EditorForAdd<TDF1TagTraits>(); }
inline TDF1TagEditor DF1TagEditorForEdit(const TDF1TagConfig& tag,
                                                   char separator = SystemDecimalSeparator())
{
    return alarm_choice::EditorForEdit<TDF1TagTraits>(tag, separator);
}
inline void ApplyDF1TagChange(TDF1TagEditor& editor, AlarmChoiceControl control)
{
    alarm_choice::ApplyChange(editor, control);
}
inline std::optional<TTagEditorFailure> ValidateDF1Tag(const TDF1TagFields& fields,
                                                            char separator = SystemDecimalSeparator())
{
    return alarm_choice::Validate<TDF1TagTraits>(fields, separator);
}
inline TDF1TagBuild BuildDF1TagRecord(const TDF1TagFields& fields,
                                                char separator = SystemDecimalSeparator())
{
    return alarm_choice::BuildRecord<TDF1TagTraits>(fields, separator);
}
inline std::optional<TTagEditorFailure> DF1TagRefusal(const TDF1TagConfig& tag,
                                                           char separator = SystemDecimalSeparator())
{
    return alarm_choice::Refusal<TDF1TagTraits>(tag, separator);
}

}  // namespace qvs
