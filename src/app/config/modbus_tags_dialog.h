#pragma once

#include "config/config_window_texts.h"
#include "config/flavour_tags_dialog.h"
#include "modbus_tag_editor_rules.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"

namespace qvs::app {

// The Modbus tag editor's description: unit, type, register table, the address after the
// table's digit, the bit position and the 32-bit register box on the first page; the alarm kind
// follows the type.
struct TModbusTagsLook {
    using Rules = TModbusTagRules;
    using Row = TAddressRow<TModbusTagFields, TModbusTagEnables>;
    static char TableDigit(const TModbusTagFields& f) { return ModbusTableDigit(f.RegisterTable); }

    static constexpr TTagEditorLook Editor{
        .ObjectName = "frmModbusTags", .AddCaption = config_texts::kAddModbusTag, .EditCaption = config_texts::kEditModbusTag,
        .Sources = lists::kModbusSource,
        .Alarm = {.Lowest = texts::modbus_editor::kLowerLimit, .Highest = texts::modbus_editor::kUpperLimit,
                  .Positive = texts::modbus_editor::kPositiveEdge, .Negative = texts::modbus_editor::kNegativeEdge,
                  .SendEmail = texts::modbus_editor::kSendEmail},
        .Height = 380};
    static constexpr Row Rows[] = {
        {.Field = "txtUnitID", .Label = "lblUnitID", .Caption = texts::modbus_editor::kUnitId, .Width = 3,
         .Text = &TModbusTagFields::UnitId, .Enabled = &TModbusTagEnables::UnitId},
        {.Field = "cboType", .Label = "lblType", .Caption = texts::modbus_editor::kType, .Items = lists::kModbusType,
         .Position = &TModbusTagFields::Type, .Rule = TagControl::Type, .Enabled = &TModbusTagEnables::Type},
        {.Field = "cboModbusFunction", .Label = "lblModbusFunction", .Caption = texts::modbus_editor::kRegisterTable,
         .Items = lists::kModbusRegisterTable, .Position = &TModbusTagFields::RegisterTable,
         .Rule = TagControl::RegisterTable, .Enabled = &TModbusTagEnables::RegisterTable},
        {.Field = "txtAddress", .Label = "lblAddress", .Caption = texts::modbus_editor::kAddress,
         .Text = &TModbusTagFields::Address, .Lead = &TableDigit, .Enabled = &TModbusTagEnables::Address},
        {.Caption = texts::modbus_editor::kBitPosition},
        {.Field = "chk32Bit", .Caption = texts::modbus_editor::kEnron, .Check = &TModbusTagFields::Enron,
         .Enabled = &TModbusTagEnables::Enron},
    };
};

// A class of its own, so that the document windows can name it ahead.
class TfrmModbusTags : public TFlavourTagsDialog<TModbusTagsLook> {
public:
    using TFlavourTagsDialog::TFlavourTagsDialog;
    TAlarmMode AlarmMode() const { return State().AlarmMode; }
};

}  // namespace qvs::app
