/*
 * User-visible texts of the tag editors, of the callers that add and delete tags, of the
 * internal-tag picker and of the integer input dialog. Each is an inline constexpr C string, so
 * every translation unit shares one definition. Several are patterns with %d and %s slots, and
 * callers must pass arguments whose kind and order match those slots.
 */
#pragma once

// Texts of the tag editors, the internal-tag picker and the integer input dialog, exactly as the
// user sees them.
namespace qvs::config_texts {

// Modbus tag editor: captions.
inline constexpr const char* kEditModbusTag = "Edit Modbus Tag";
inline constexpr const char* kAddModbusTag = "Add Modbus Tag";

// Modbus tag editor: validation.
inline constexpr const char* kTagMustHaveName = "Tag must have a name.";
inline constexpr const char* kUnitIdMustBeProvided = "Modbus Unit ID must be provided.";
// The bounds exist only inside this text, so a change to the accepted Unit ID range needs this
// text changed with it.
inline constexpr const char* kUnitIdRange = "Unit ID must be between 1 and 255.";
inline constexpr const char* kCoilsMustBeSingleBit =
    "\"Coils\" and \"Input Status\" must be of type \"Single Bit\".";
inline constexpr const char* kRegistersCannotBeSingleBit =
    "\"Inputs Register\" and \"Holding Registers\" cannot be of type \"Single Bit\".";
inline constexpr const char* kAddressMustBeProvided = "Register Address must be provided.";
inline constexpr const char* kAddressMustBeComplete = "Register Address must be complete.";
// The slots, in order, are the digit count as an int and then the lowest and highest address as
// already formatted strings.
inline constexpr const char* kAddressRange = "In %d digit format, Address must be between %s and %s.";
inline constexpr const char* kAddressConverted =
    "The entered Address will be converted in its equivalent value expressed in the 5 digits Format.";
inline constexpr const char* kBitPositionMustBeProvided = "Bit Position must be provided for this type.";
// Both bounds are passed as strings, not ints, unlike kWriteLimitsRange and kAlarmRange.
inline constexpr const char* kBitPositionRange = "Bit Position must be between %s and %s.";
inline constexpr const char* kTagMustBeReadOnly = "Tag must be Read Only.";
inline constexpr const char* kDigitalNoWriteLimits = "Digital Tags cannot have writting limits.";
inline constexpr const char* kWritingLimitsNotValid = "Writing Limits are not valid";
inline constexpr const char* kAlarmRangeNotValid = "Alarm Range is not valid";
inline constexpr const char* kDigitalNotScalable = "Digital Tags cannot be scalable";
inline constexpr const char* kScaleFactorsNotValid = "Scale Factors are not valid";
inline constexpr const char* kWriteLimitsMustBeInteger = "Write Limits must be Integer for this type of Tag.";
inline constexpr const char* kAlarmMustBeInteger = "Alarm range values must be Integer for this type of Tag.";
// The two int slots are the lowest and highest value that the selected type allows; kAlarmRange
// below takes the same pair.
inline constexpr const char* kWriteLimitsRange = "Write Limits must be between %d and %d for the selected type.";
inline constexpr const char* kAlarmRange = "Alarm Range Values must be between %d and %d for the selected type.";
inline constexpr const char* kUnrecognizedInternalTag = "Unrecognized Internal Tag Name.";

// Hostlink tag editor.
inline constexpr const char* kEditHostlinkTag = "Edit Hostlink Tag";
inline constexpr const char* kAddHostlinkTag = "Add Hostlink Tag";
inline constexpr const char* kHostlinkUnitIdMustBeProvided = "Unit ID must be provided.";
// Hostlink accepts Unit ID 0, which the Modbus range text above excludes, so the two texts are not
// interchangeable.
inline constexpr const char* kHostlinkUnitIdRange = "Unit ID must be between 0 and 99.";
inline constexpr const char* kHostlinkSerialNotSingleBit =
    "Hostlink Serial Tags cannot be of type \"Single Bit\".";

// Hostlink and DF1 tag editors: the choice of alarm kind.
inline constexpr const char* kDigitalNoValueAlarm = "Digital Tags cannot have alarm by a range of values.";
inline constexpr const char* kOnlyDigitalEdgeAlarm = "Only Digital Tags can have edge-triggered alarm.";
inline constexpr const char* kSelectAlarmKind = "Select either Out of Range Value Alarm or Edge triggered Alarm.";

// DF1 tag editor.
inline constexpr const char* kEditDF1Tag = "Edit DF1 Tag";
inline constexpr const char* kAddDF1Tag = "Add DF1 Tag";
inline constexpr const char* kDF1SerialNotSingleBit = "DF1 Serial Tags cannot be of type \"Single Bit\".";
inline constexpr const char* kEnterFileNumber = "Enter a valid File Number.";
inline constexpr const char* kFileNumberRange = "File Number must be between 0 and 65535.";
// The slots are the file type's name and then the one file number it must have, both as strings.
inline constexpr const char* kFileNumberFixed = "File Number for Tags of File Type \"%s\" must be \"%s\"";
// The first slot is the same as in kFileNumberFixed, and the second is the file number as a
// string.
inline constexpr const char* kFileNumberDefault =
    "File Number for Tags of File Type \"%s\" must be %s or greater than 8.";
inline constexpr const char* kEnterWordNumber = "Enter a valid Word number.";
inline constexpr const char* kWordNumberRange = "Word Number must be between 0 and 65535.";

// The callers of the tag editors.
inline constexpr const char* kTagAlreadyExists = "The Tag %s already exists.";
// The 128 written here matches kMaxTags in tag_records.h; changing that limit means editing this
// text by hand.
inline constexpr const char* kTooManyTags = "Cannot add more than 128 Tags.";
// The one slot is the name of the tag to delete.
inline constexpr const char* kConfirmDeleteTag = "Are you sure to delete the Tag \"%s\"";

// What a tag is called wherever tags are listed.
inline constexpr const char* kTag = "Tag";
inline constexpr const char* kTagName = "Tag Name";
inline constexpr const char* kType = "Type";
inline constexpr const char* kAlarm = "Alarm";

// Internal-tag picker.
inline constexpr const char* kSelectInternalTag = "Select Internal Tag";
inline constexpr const char* kAvailableInternalTags = "Available Internal Tags";
// This is an alias of kTagName, so the picker's column header changes with every other list's
// tag-name header; give it its own literal to word it differently.
inline constexpr const char* kInternalTagName = kTagName;
// This is an alias of kType and follows every change to it.
inline constexpr const char* kInternalTagType = kType;
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kInternalDigital = "Digital";
// The quoted _COMMERROR, _ALARM and _ALARMNAK are internal tag names, so each must stay spelt
// exactly as the tag itself is named.
inline constexpr const char* kCommErrorDescription =
    "The Value of the Tag \"_COMMERROR\" becomes 1 when a Serial Communication error is detected.";
inline constexpr const char* kAlarmDescription =
    "The Value of the Tag \"_ALARM\" becomes 1 when any other Tag (except Internal Tags) are in "
    "Alarm State, acknowledged or not.";
inline constexpr const char* kAlarmNakDescription =
    "The Value of the Tag \"_ALARMNAK\" becomes 1 when any other Tag (except Internal Tags) are in "
    "Not Acknowledged Alarm State.";

// Integer input dialog.
inline constexpr const char* kEnterValue = "Enter Value";
// The \r\n puts the range on its own line, and the two int slots are the lowest and highest
// accepted value.
inline constexpr const char* kNotAValidValue = "Not a valid value.\r\nPlease enter a value between %d and %d.";

}  // namespace qvs::config_texts
