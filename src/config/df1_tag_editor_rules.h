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

// The flavour's names for the shared editor (numbers are read and shown with the separator given).
inline constexpr auto& DF1TagEditorForAdd = alarm_choice::EditorForAdd<TDF1TagTraits>;
inline constexpr auto& DF1TagEditorForEdit = alarm_choice::EditorForEdit<TDF1TagTraits>;
inline constexpr auto& ApplyDF1TagChange = alarm_choice::ApplyChange<TDF1TagTraits>;
inline constexpr auto& ValidateDF1Tag = alarm_choice::Validate<TDF1TagTraits>;
inline constexpr auto& BuildDF1TagRecord = alarm_choice::BuildRecord<TDF1TagTraits>;
inline constexpr auto& DF1TagRefusal = alarm_choice::Refusal<TDF1TagTraits>;

}  // namespace qvs
