#pragma once

#include "tag_editor_rules.h"

#include <optional>
#include <string>

// The DF1 tag editor without its window (TfrmDF1Tags): its address part (file type, file number,
// word number) over the fields, rules and checks shared with the Hostlink editor.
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

struct TDF1TagEditor {
    TDF1TagFields Fields;
    TDF1TagEnables Enabled;

    bool operator==(const TDF1TagEditor&) const = default;
};

// The cleared entry of add mode, with its rules applied.
TDF1TagEditor DF1TagEditorForAdd();
// The entry of edit mode, filled from the record.
TDF1TagEditor DF1TagEditorForEdit(const TDF1TagConfig& tag, char separator = SystemDecimalSeparator());
// Runs the rule of the control the user changed; the fields already hold the new value.
void ApplyDF1TagChange(TDF1TagEditor& editor, AlarmChoiceControl control);

// The checks of OK, in their order: the first failure.
std::optional<TTagEditorFailure> ValidateDF1Tag(const TDF1TagFields& fields,
                                                     char separator = SystemDecimalSeparator());

struct TDF1TagBuild {
    std::optional<TDF1TagConfig> Tag;
    // A text the checks do not look at (limits and factors of an analog input) did not convert.
    std::optional<TTagEditorFailure> Failure;
};

// The record of a validated entry.
TDF1TagBuild BuildDF1TagRecord(const TDF1TagFields& fields, char separator = SystemDecimalSeparator());

// What the editor would refuse if the record were opened in it and OK pressed unchanged.
std::optional<TTagEditorFailure> DF1TagRefusal(const TDF1TagConfig& tag,
                                                    char separator = SystemDecimalSeparator());

}  // namespace qvs
