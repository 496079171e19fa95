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

// The flavour's names for the shared editor (numbers are read and shown with the separator given).
inline constexpr auto& HostlinkTagEditorForAdd = alarm_choice::EditorForAdd<THostlinkTagTraits>;
inline constexpr auto& HostlinkTagEditorForEdit = alarm_choice::EditorForEdit<THostlinkTagTraits>;
inline constexpr auto& ApplyHostlinkTagChange = alarm_choice::ApplyChange<THostlinkTagTraits>;
inline constexpr auto& ValidateHostlinkTag = alarm_choice::Validate<THostlinkTagTraits>;
inline constexpr auto& BuildHostlinkTagRecord = alarm_choice::BuildRecord<THostlinkTagTraits>;
inline constexpr auto& HostlinkTagRefusal = alarm_choice::Refusal<THostlinkTagTraits>;

}  // namespace qvs
