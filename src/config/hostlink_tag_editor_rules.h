#pragma once

#include "tag_editor_rules.h"

#include <optional>
#include <string>

// The Hostlink tag editor without its window (TfrmHostlinkTags): its address part (unit, memory
// area, word address) over the fields, rules and checks shared with the DF1 editor.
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

struct THostlinkTagEditor {
    THostlinkTagFields Fields;
    THostlinkTagEnables Enabled;

    bool operator==(const THostlinkTagEditor&) const = default;
};

// The cleared entry of add mode, with its rules applied.
THostlinkTagEditor HostlinkTagEditorForAdd();
// The entry of edit mode, filled from the record.
THostlinkTagEditor HostlinkTagEditorForEdit(const THostlinkTagConfig& tag, char separator = SystemDecimalSeparator());
// Runs the rule of the control the user changed; the fields already hold the new value.
void ApplyHostlinkTagChange(THostlinkTagEditor& editor, AlarmChoiceControl control);

// The checks of OK, in their order: the first failure.
std::optional<TTagEditorFailure> ValidateHostlinkTag(const THostlinkTagFields& fields,
                                                     char separator = SystemDecimalSeparator());

struct THostlinkTagBuild {
    std::optional<THostlinkTagConfig> Tag;
    // A text the checks do not look at (limits and factors of an analog input) did not convert.
    std::optional<TTagEditorFailure> Failure;
};

// The record of a validated entry.
THostlinkTagBuild BuildHostlinkTagRecord(const THostlinkTagFields& fields, char separator = SystemDecimalSeparator());

// What the editor would refuse if the record were opened in it and OK pressed unchanged.
std::optional<TTagEditorFailure> HostlinkTagRefusal(const THostlinkTagConfig& tag,
                                                    char separator = SystemDecimalSeparator());

}  // namespace qvs
