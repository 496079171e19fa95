#pragma once

#include "config/config_window_texts.h"
#include "config/flavour_tags_dialog.h"
#include "df1_tag_editor_rules.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"

namespace qvs::app {

// The DF1 tag editor's description: type, file type, file number, word number and bit position
// on the first page; the user chooses the alarm kind.
struct TDF1TagsLook {
    using Rules = TChoiceTagRules<TDF1TagTraits>;
    using Row = TAddressRow<TDF1TagFields, TDF1TagEnables>;
    static constexpr TTagEditorLook Editor{.ObjectName = "frmDF1Tags", .AddCaption = config_texts::kAddDF1Tag,
                                           .EditCaption = config_texts::kEditDF1Tag, .Sources = lists::kDF1Source,
                                           .Alarm = kAlarmKindChoice, .Height = 400};
    static constexpr Row Rows[] = {
        {.Field = "cboType", .Label = "lblType", .Caption = texts::modbus_editor::kType, .Items = lists::kType,
         .Position = &TDF1TagFields::Type, .Rule = TagControl::Type, .Enabled = &TDF1TagEnables::Type},
        {.Field = "cboFileType", .Label = "lblFileType", .Caption = texts::choice_editor::kFileType,
         .Items = lists::kDF1FileType, .Position = &TDF1TagFields::FileType, .Enabled = &TDF1TagEnables::FileType},
        {.Field = "txtFileNumber", .Label = "lblFileNumber", .Caption = texts::choice_editor::kFileNumber, .Width = 5,
         .Text = &TDF1TagFields::FileNumber, .Enabled = &TDF1TagEnables::FileNumber},
        {.Field = "txtWordNumber", .Label = "lblWordNumber", .Caption = texts::choice_editor::kWordNumber, .Width = 5,
         .Text = &TDF1TagFields::WordNumber, .Enabled = &TDF1TagEnables::WordNumber},
        {.Caption = texts::choice_editor::kDF1BitPosition},
    };
};

// A class of its own, so that the document windows can name it ahead.
class TfrmDF1Tags : public TFlavourTagsDialog<TDF1TagsLook> {
public:
    using TFlavourTagsDialog::TFlavourTagsDialog;
};

}  // namespace qvs::app
