#pragma once

#include "config/choice_tags_dialog.h"
#include "config/config_window_texts.h"
#include "df1_tag_editor_rules.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"

namespace qvs::app {

// The DF1 tag editor's description: file type, file number and word number on the first page.
struct TDF1TagsLook {
    using Rules = TDF1TagTraits;
    using Row = TAddressRow<TDF1TagFields, TDF1TagEnables>;
    static constexpr const char* ObjectName = "frmDF1Tags";
    static constexpr const char* AddCaption = texts::kAddDF1Tag;
    static constexpr const char* EditCaption = texts::kEditDF1Tag;
    static constexpr const char* BitPosition = texts::choice_editor::kDF1BitPosition;
    static constexpr TextList Sources = lists::kDF1Source;
    static constexpr Row Rows[] = {
        {},  // the type list
        {.Field = "cboFileType", .Label = "lblFileType", .Caption = texts::choice_editor::kFileType,
         .Items = lists::kDF1FileType, .Position = &TDF1TagFields::FileType, .Enabled = &TDF1TagEnables::FileType},
        {.Field = "txtFileNumber", .Label = "lblFileNumber", .Caption = texts::choice_editor::kFileNumber, .Width = 5,
         .Text = &TDF1TagFields::FileNumber, .Enabled = &TDF1TagEnables::FileNumber},
        {.Field = "txtWordNumber", .Label = "lblWordNumber", .Caption = texts::choice_editor::kWordNumber, .Width = 5,
         .Text = &TDF1TagFields::WordNumber, .Enabled = &TDF1TagEnables::WordNumber},
    };
};

// A class of its own, so that the document windows can name it ahead.
class TfrmDF1Tags : public TChoiceTagsDialog<TDF1TagsLook> {
public:
    using TChoiceTagsDialog::TChoiceTagsDialog;
};

}  // namespace qvs::app
