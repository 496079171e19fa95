/*
 * Holds the caption and label strings of the configuration windows as constexpr pointers, one
 * nested namespace per window or concern. Many entries are aliases: using-declarations pull a text
 * from config_texts or texts, and some constants are set to another constant, so one wording feeds
 * several places and editing it changes them all. The choice_editor and config_document namespaces
 * hold only what the Hostlink and DF1 windows word differently. A few texts carry a %s and are
 * format strings that need one string argument.
 */
#pragma once

#include "common/app_texts.h"

#include "config_texts.h"

// Captions and labels of the configuration windows: the tag editors and the configuration
// documents with their e-mail address dialog. The Modbus texts are those of every flavour unless
// a flavour's own namespace has the text.
namespace qvs::app::texts {

namespace modbus_editor {
// The tag editor's page captions. Each page's group caption is given further down.
inline constexpr const char* kPageConfiguration = "Tag Configuration";
inline constexpr const char* kPageValue = "Tag Value";
using config_texts::kAlarm;
// Shares the alarm wording with config_texts, so editing kAlarm there renames this page too.
inline constexpr const char* kPageAlarm = kAlarm;
inline constexpr const char* kPageScale = "Scale";
// The configuration and value groups reuse their page captions, while the alarm and scale groups
// have wording of their own.
inline constexpr const char* kGroupConfiguration = kPageConfiguration;
inline constexpr const char* kGroupValue = kPageValue;
inline constexpr const char* kGroupAlarm = "Tag Alarm";
inline constexpr const char* kGroupScale = "Tag Scale";
inline constexpr const char* kSource = "Source";
using config_texts::kTagName;
// The same pointer also serves as modbus_document::kEllipsis, so a change here shows in both
// windows.
inline constexpr const char* kInternal = "...";
inline constexpr const char* kUnitId = "Modbus Unit ID (Slave)";
inline constexpr const char* kType = "Tag Type";
inline constexpr const char* kRegisterTable = "Register Table";
inline constexpr const char* kAddress = "Register Address";
inline constexpr const char* kBitPosition = "Position (Bit)";
inline constexpr const char* kEnron = "32-Bit Register (Enron)";
inline constexpr const char* kReadOnly = "Tag is Read Only";
inline constexpr const char* kWriteLimits = "Tag has writing limits";
inline constexpr const char* kMinWrite = "Minimum write value";
inline constexpr const char* kMaxWrite = "Maximum write value";
inline constexpr const char* kAlarmEnable = "Alarm Enable";
// choice_editor has longer wordings under the same two names; which one a window shows depends
// only on the namespace it qualifies them with.
inline constexpr const char* kPositiveEdge = "Positive edge (0 -> 1)";
inline constexpr const char* kNegativeEdge = "Negative edge (1 -> 0)";
inline constexpr const char* kLowerLimit = "Lower Limit";
inline constexpr const char* kUpperLimit = "Upper Limit";
inline constexpr const char* kAction = "Action";
inline constexpr const char* kSendEmail = "Send an e-mail";
inline constexpr const char* kScale = "Scale function";
// Labels of the scale function's two factors.
inline constexpr const char* kFactorA = "A";
inline constexpr const char* kFactorB = "B";
}  // namespace modbus_editor

namespace modbus_document {
using qvs::config_texts::kPageSerialPort;
using qvs::config_texts::kPageEMails;
using qvs::config_texts::kPageTags;
// Adjacent string literals below join into one string at compile time, so each note stays one
// text.
inline constexpr const char* kSerialGroup = "Kavro's Serial COM Parameters";
inline constexpr const char* kSerialNote =
    "The COM Type parameter only has effect on Kavro-1C43. The Modbus Packet Timeout has effect "
    "only in RTU Mode.";
// An alias under a shorter name, pointing at the config_texts string itself.
inline constexpr const char* kComType = qvs::config_texts::kSerialComType;
inline constexpr const char* kBaudRate = "Baud Rate (bps)";
using qvs::config_texts::kParity;
inline constexpr const char* kFormat = "Modbus Format";
inline constexpr const char* kScanTime = "Scan Time (ms)";
inline constexpr const char* kFast = "Fast";
inline constexpr const char* kSlow = "Slow";
inline constexpr const char* kMessageTimeout = "Message Timeout (ms)";
inline constexpr const char* kShort = "Short";
inline constexpr const char* kLong = "Long";
// Not a text of its own: it is modbus_editor::kInternal under another name.
inline constexpr const char* kEllipsis = modbus_editor::kInternal;
inline constexpr const char* kPacketTimeout = "Modbus Packet Timeout (RTU Mode)";
inline constexpr const char* kPacketTimeoutUnit = "(In bytes unit)";
inline constexpr const char* kSmtpGroup = "SMTP configuration";
inline constexpr const char* kEnableRelaying = "Enable relaying";
inline constexpr const char* kSmtpServer = "SMTP server";
inline constexpr const char* kAuth = "Server requires authentication";
// kUser renames texts::kUsername, while kPassword keeps its name through the using-declaration
// below.
inline constexpr const char* kUser = texts::kUsername;
using texts::kPassword;
inline constexpr const char* kConfirmPassword = "Confirm Password";
inline constexpr const char* kDeliveryTimeout = "Delivery timeout (seconds)";
inline constexpr const char* kRetries = "Retries (times)";
inline constexpr const char* kRetryEvery = "Retry every (seconds)";
inline constexpr const char* kSuggestedTimeout = "Sugested: 20";
inline constexpr const char* kSuggestedRetries = "Sugested: 5";
inline constexpr const char* kSuggestedInterval = "Sugested: 10";
inline constexpr const char* kSender = "Source e-mail address";
inline constexpr const char* kRecipientsGroup = "Destination e-mail addresses";
inline constexpr const char* kRecipientsNote =
    "When sending an E-Mail Message, it will be simultaneously send to the E-Mail addresses "
    "below. You can enter up to 5 addresses.";
inline constexpr const char* kRecipients = "Recipients";
inline constexpr const char* kAdd = "Add...";
inline constexpr const char* kEdit = "Edit...";
inline constexpr const char* kDelete = "Delete";
// The default extension is given without a dot and must match the pattern in the filter.
inline constexpr const char* kFileFilter = "Kavro Configuration File (*.kvr)";
inline constexpr const char* kDefaultExtension = "kvr";
// The tag list as CSV (tag list context menu).
inline constexpr const char* kExportTagsCsv = "Export Tags to CSV...";
inline constexpr const char* kImportTagsCsv = "Import Tags from CSV...";
// Qt filter syntax: ";;" separates the two entries, CSV files first.
inline constexpr const char* kCsvFilter = "CSV File (*.csv);;All Files (*.*)";
inline constexpr const char* kCsvExtension = "csv";
// The question itself says what Yes and No mean, so the code asking it must treat Yes as replace
// and No as append. The line break inside is \r\n.
inline constexpr const char* kCsvReplaceOrAppend =
    "Replace the Tags of this configuration with the Tags of the file?\r\n"
    "Yes replaces them, No adds the file's Tags after them.";
// Both texts hold one %s and need one string argument when formatted.
inline constexpr const char* kCsvRefused = "No Tags have been imported:\r\n%s";
inline constexpr const char* kCsvCannotRead = "Cannot read file %s";
using qvs::config_texts::kSendQuestion;
}  // namespace modbus_document

namespace choice_editor {
// The Hostlink and DF1 tag editors, where they differ from the Modbus one.
inline constexpr const char* kHostlinkUnitId = "Hostlink Unit ID (Slave)";
// The DF1 address captions that take the place of the Modbus register table and address.
inline constexpr const char* kFileType = "File Type";
inline constexpr const char* kFileNumber = "File Number";
inline constexpr const char* kWordNumber = "Word Number";
// Differs from the Modbus kBitPosition only in the case of "bit", so it stays a separate constant.
inline constexpr const char* kDF1BitPosition = "Position (bit)";
// Captions of the two alarm kinds the user chooses between.
inline constexpr const char* kAlarmValue = "Alarm by Value (Integer and Floats)";
inline constexpr const char* kAlarmEdge = "Alarm by edge (Digital)";
inline constexpr const char* kLowestValue = "Lowest Value";
inline constexpr const char* kHighestValue = "Highest Value";
// Same names as the modbus_editor edge texts, but with longer wording.
inline constexpr const char* kPositiveEdge = "Alarm on Positive edge (0 -> 1)";
inline constexpr const char* kNegativeEdge = "Alarm on Negative edge (1 -> 0)";
inline constexpr const char* kSendEmail = "Send E-Mail on Alarm";
}  // namespace choice_editor

namespace config_document {
// The Hostlink and DF1 documents, where they differ from the Modbus one.
inline constexpr const char* kSerialNote = "The COM Type parameter only has effect on Kavro-1C43.";
// Differs from the Modbus kEnableRelaying only by its trailing space, so it is a separate
// constant.
inline constexpr const char* kHostlinkEnableRelaying = "Enable relaying ";
inline constexpr const char* kHostlinkRetries = "Retries (Times)";
// Adds the unit to the suggested delivery timeout that the Modbus text gives without one.
inline constexpr const char* kDF1SuggestedTimeout = "Sugested: 20 secs";
using qvs::config_texts::kDataBits;
using qvs::config_texts::kErrorDetection;
}  // namespace config_document

namespace config_steps {
// The changes of a configuration document as undo and redo name them ("Undo Add Tag").
inline constexpr const char* kSerialPort = "Change Serial Port Settings";
// Step names for the serial port, e-mail and recipient list changes.
inline constexpr const char* kEmail = "Change E-Mail Settings";
inline constexpr const char* kAddRecipient = "Add Recipient";
inline constexpr const char* kEditRecipient = "Edit Recipient";
inline constexpr const char* kDeleteRecipient = "Delete Recipient";
inline constexpr const char* kMoveRecipient = "Move Recipient";
inline constexpr const char* kRecipients = "Change Recipients";
// Step names for the tag list changes, including importing tags.
inline constexpr const char* kAddTag = "Add Tag";
inline constexpr const char* kEditTag = "Edit Tag";
inline constexpr const char* kDuplicateTag = "Duplicate Tag";
inline constexpr const char* kRemoveTag = "Remove Tag";
inline constexpr const char* kImportTags = "Import Tags";
inline constexpr const char* kTags = "Change Tags";
using texts::kGetFromKavro;
// The step name for opening a configuration.
inline constexpr const char* kTakeRecord = "Open Configuration";
}  // namespace config_steps

namespace email_dialog {
// The caption and field label of TfrmEmail.
inline constexpr const char* kCaption = "E-Mail Address";
inline constexpr const char* kLabel = "E-Mail";
}  // namespace email_dialog

}  // namespace qvs::app::texts
