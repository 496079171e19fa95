#pragma once

#include "config/config_window_texts.h"
#include "config/flavour_tags_dialog.h"
#include "hostlink_tag_editor_rules.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"

namespace qvs::app {

// The Hostlink tag editor's description: unit, type, memory area, word address and bit position
// on the first page; the user chooses the alarm kind.
struct THostlinkTagsLook {
    using Rules = TChoiceTagRules<THostlinkTagTraits>;
    using Row = TAddressRow<THostlinkTagFields, THostlinkTagEnables>;
    static constexpr TTagEditorLook Editor{.ObjectName = "frmHostlinkTags", .AddCaption = config_texts::kAddHostlinkTag,
                                           .EditCaption = config_texts::kEditHostlinkTag,
                                           .Sources = lists::kHostlinkSource, .Alarm = kAlarmKindChoice, .Height = 400};
    static constexpr Row Rows[] = {
        {.Field = "txtUnitID", .Label = "lblUnitID", .Caption = texts::choice_editor::kHostlinkUnitId, .Width = 2,
         .Text = &THostlinkTagFields::UnitId, .Enabled = &THostlinkTagEnables::UnitId},
        {.Field = "cboType", .Label = "lblType", .Caption = texts::modbus_editor::kType, .Items = lists::kType,
         .Position = &THostlinkTagFields::Type, .Rule = TagControl::Type, .Enabled = &THostlinkTagEnables::Type},
        {.Field = "cboHostlinkFunction", .Label = "lblHostlinkFunction",
         .Caption = texts::modbus_editor::kRegisterTable, .Items = lists::kHostlinkArea,
         .Position = &THostlinkTagFields::Area, .Enabled = &THostlinkTagEnables::Area},
        {.Field = "txtAddress", .Label = "lblAddress", .Caption = texts::modbus_editor::kAddress, .Width = 4,
         .Text = &THostlinkTagFields::Address, .Enabled = &THostlinkTagEnables::Address},
        {.Caption = texts::modbus_editor::kBitPosition},
    };
};

// A class of its own, so that the document windows can name it ahead.
class TfrmHostlinkTags : public TFlavourTagsDialog<THostlinkTagsLook> {
public:
    using TFlavourTagsDialog::TFlavourTagsDialog;
};

}  // namespace qvs::app
