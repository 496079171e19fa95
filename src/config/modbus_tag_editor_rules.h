#pragma once

#include "tag_editor_rules.h"

#include <cstdint>
#include <optional>
#include <string>

// The Modbus tag editor without its window: the values of its fields, the rules that keep them
// consistent while the user edits, the checks run on OK and the record built from a valid entry.
// The dialog (TfrmModbusTags) shows a TModbusTagEditor and hands every change of a control to
// ApplyModbusTagChange. What all editors share is in tag_editor_rules.h.
namespace qvs {

// Edge: the tag is digital, its alarm fires on an edge. Value: it has two alarm limits.
enum class TAlarmMode { Edge, Value };

// What the fields hold, as on screen: list positions, check boxes, texts as typed.
struct TModbusTagFields : TTagEntryFields {
    std::string UnitId;
    int Type = kModbusUnsignedInt;
    int RegisterTable = kHoldingRegister;
    std::string Address;  // the five positions after the table digit, trailing blanks removed
    bool Enron = false;

    bool operator==(const TModbusTagFields&) const = default;
};

// Which controls take input. Labels follow their controls.
struct TModbusTagEnables : TTagEntryEnables {
    bool UnitId = true;
    bool RegisterTable = true;
    bool Address = true;
    bool Enron = false;

    bool operator==(const TModbusTagEnables&) const = default;
};

struct TModbusTagEditor {
    TModbusTagFields Fields;
    TModbusTagEnables Enabled;
    TAlarmMode AlarmMode = TAlarmMode::Value;

    // The alarm page shows the edge choices in edge mode and the limit fields in value mode.
    bool EdgesVisible() const { return AlarmMode == TAlarmMode::Edge; }
    bool LimitsVisible() const { return AlarmMode == TAlarmMode::Value; }

    bool operator==(const TModbusTagEditor&) const = default;
};

using ModbusTagControl = TagControl;

// --- Classification of the entry ------------------------------------------------------------
bool IsDigital(const TModbusTagFields& fields);
// Read access is forced by the source or the register table.
bool IsReadOnly(const TModbusTagFields& fields);
bool IsInteger(const TModbusTagFields& fields);
// The value range of an integer entry by type; both 0 when it is not integer.
int32_t GetLowestValueInt(const TModbusTagFields& fields);
int32_t GetHighestValueInt(const TModbusTagFields& fields);

// The fixed first character of the address field: "4", "3", "1" or "0".
char ModbusTableDigit(int registerTable);

// --- Filling and rules ------------------------------------------------------------------------
// The cleared entry of add mode, with its rules applied.
TModbusTagEditor ModbusTagEditorForAdd();
// The entry of edit mode, filled from the record (floats with up to 15 significant digits and
// `separator`).
TModbusTagEditor ModbusTagEditorForEdit(const TModbusTagConfig& tag,
                                        char separator = SystemDecimalSeparator());
// Runs the rule of the control the user changed; the fields already hold the new value.
void ApplyModbusTagChange(TModbusTagEditor& editor, TagControl control);

// --- Validation and the record ----------------------------------------------------------------
// AddressWarning: the address will be stored in its five-digit form.
using TModbusTagCheck = TTagEditorCheck;

// The checks of OK, in their order; numbers are read with `separator`.
TModbusTagCheck ValidateModbusTag(const TModbusTagFields& fields,
                                  char separator = SystemDecimalSeparator());

using TModbusTagBuild = TTagEditorBuild<TModbusTagConfig>;

// The record of a validated entry.
TModbusTagBuild BuildModbusTagRecord(const TModbusTagFields& fields,
                                     char separator = SystemDecimalSeparator());

// What the editor would refuse if the record were opened in it and OK pressed unchanged: the
// first failing check or a text that does not convert; none when it would accept it.
std::optional<TTagEditorFailure> ModbusTagRefusal(const TModbusTagConfig& tag,
                                                  char separator = SystemDecimalSeparator());

// The Modbus editor in the shape of every flavour's (tag_editor_rules.h).
struct TModbusTagRules {
    using Editor = TModbusTagEditor;
    using Tag = TModbusTagConfig;
    static Editor ForAdd() { return ModbusTagEditorForAdd(); }
    static Editor ForEdit(const Tag& tag, char separator) { return ModbusTagEditorForEdit(tag, separator); }
    static void Apply(Editor& e, TagControl control) { ApplyModbusTagChange(e, control); }
    static TTagEditorCheck Check(const Editor& e, char separator) { return ValidateModbusTag(e.Fields, separator); }
    static TModbusTagBuild Build(const Editor& e, char separator) { return BuildModbusTagRecord(e.Fields, separator); }
};

}  // namespace qvs
