#pragma once

#include "choice_tag_editor_rules.h"

#include <optional>
#include <string>

// The Hostlink tag editor without its window (TfrmHostlinkTags): its address part (unit, memory
// area, word address) over the editor shared with DF1 (choice_tag_editor_rules.h).
namespace qvs {

struct THostlinkTagFields : TAlarmChoiceFields {
    std::string UnitId;
    int Area = 0;  // "IR", "SR", "LR", "HR", "TCPV", "DM"
    std::string Address;

    bool operator==(const THostlinkTagFields&) const = default;
};

struct THostlinkTagEnables : TAlarmChoiceEnables {
    bool UnitId = true;
    bool Area = true;  // cboHostlinkFunction
    bool Address = true;

    bool operator==(const THostlinkTagEnables&) const = default;
};

struct THostlinkTagTraits {
    using Fields = THostlinkTagFields;
    using Enables = THostlinkTagEnables;
    using Tag = THostlinkTagConfig;
    static void EnableAddress(Enables& en, bool serial);
    static void ShowAddress(const Tag& tag, Fields& f);
    static std::optional<TTagEditorFailure> AddressChecks(const Fields& f);
    static void ReadAddress(const Fields& f, TEntryReader& reader, Tag& tag);
    static void NonSerialAddress(const Fields&, Tag&) {}
};

using THostlinkTagEditor = TChoiceTagEditor<THostlinkTagTraits>;
using THostlinkTagBuild = TChoiceTagBuild<THostlinkTagConfig>;

inline THostlinkTagEditor HostlinkTagEditorForAdd() { return alarm_choice::EditorForAdd<THostlinkTagTraits>(); }
inline THostlinkTagEditor HostlinkTagEditorForEdit(const THostlinkTagConfig& tag,
                                                   char separator = SystemDecimalSeparator())
{
    return alarm_choice::EditorForEdit<THostlinkTagTraits>(tag, separator);
}
inline void ApplyHostlinkTagChange(THostlinkTagEditor& editor, AlarmChoiceControl control)
{
    alarm_choice::ApplyChange(editor, control);
}
inline std::optional<TTagEditorFailure> ValidateHostlinkTag(const THostlinkTagFields& fields,
                                                            char separator = SystemDecimalSeparator())
{
    return alarm_choice::Validate<THostlinkTagTraits>(fields, separator);
}
inline THostlinkTagBuild BuildHostlinkTagRecord(const THostlinkTagFields& fields,
                                                char separator = SystemDecimalSeparator())
{
    return alarm_choice::BuildRecord<THostlinkTagTraits>(fields, separator);
}
inline std::optional<TTagEditorFailure> HostlinkTagRefusal(const THostlinkTagConfig& tag,
                                                           char separator = SystemDecimalSeparator())
{
    return alarm_choice::Refusal<THostlinkTagTraits>(tag, separator);
}

}  // namespace qvs
