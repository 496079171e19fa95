#pragma once

#include "config/choice_tags_dialog.h"
#include "config/config_window_texts.h"
#include "hostlink_tag_editor_rules.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"

namespace qvs::app {

// The Hostlink tag editor's description: unit, memory area and word address on the first page.
struct THostlinkTagsLook {
    using Rules = THostlinkTagTraits;
    using Row = TAddressRow<THostlinkTagFields, THostlinkTagEnables>;
    static constexpr const char* ObjectName = "frmHostlinkTags";
    static constexpr const char* AddCaption = texts::kAddHostlinkTag;
    static constexpr const char* EditCaption = texts::kEditHostlinkTag;
    static constexpr const char* BitPosition = texts::modbus_editor::kBitPosition;
    static constexpr TextList Sources = lists::kHostlinkSource;
    static constexpr Row Rows[] = {
        {.Field = "txtUnitID", .Label = "lblUnitID", .Caption = texts::choice_editor::kHostlinkUnitId, .Width = 2,
         .Text = &THostlinkTagFields::UnitId, .Enabled = &THostlinkTagEnables::UnitId},
        {},  // the type list
        {.Field = "cboHostlinkFunction", .Label = "lblHostlinkFunction",
         .Caption = texts::modbus_editor::kRegisterTable, .Items = lists::kHostlinkArea,
         .Position = &THostlinkTagFields::Area, .Enabled = &THostlinkTagEnables::Area},
        {.Field = "txtAddress", .Label = "lblAddress", .Caption = texts::modbus_editor::kAddress, .Width = 4,
         .Text = &THostlinkTagFields::Address, .Enabled = &THostlinkTagEnables::Address},
    };
};

// A class of its own, so that the document windows can name it ahead.
class TfrmHostlinkTags : public TChoiceTagsDialog<THostlinkTagsLook> {
public:
    using TChoiceTagsDialog::TChoiceTagsDialog;
};

}  // namespace qvs::app
