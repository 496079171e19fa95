#pragma once

#include "base_texts.h"
#include "config_texts.h"
#include "protocol_texts.h"
#include "tag_editor_texts.h"

// Texts of the tag monitor and its tag-list download that reach the user, exactly as shown.
namespace qvs::monitor_texts {

// Tag-list download.
inline constexpr const char* kErrorObtainingTags = "Error while obtaining Tags.";
inline constexpr const char* kNoConfiguredTags = "No Configured Tags in connected Kavro.";
inline constexpr const char* kGettingTag = "Getting Tag %d of %d: %s";
inline constexpr const char* kDownloadStopped = "Download Stopped by user.";
inline constexpr const char* kDownloadDone = "Done.";
inline constexpr const char* kInitializingDownload = "Initializing Tag Configuration Download...";
inline constexpr const char* kGettingTagsTitle = "Getting Tags";
inline constexpr const char* kGettingTagsGroup = "Getting Tags from Connected Kavro";
inline constexpr const char* kProgressLabel = base_texts::kProgress;
inline constexpr const char* kButtonStop = "Stop";
inline constexpr const char* kButtonClose = base_texts::kClose;
// A tag without a name in the gateway's list.
inline constexpr const char* kUnnamedTag = "*";

// Tag kinds as the list's "Type" column shows them, by kind (digital, integer, real).
inline constexpr const char* kKindLabels[3] = {config_texts::kInternalDigital, "Integer", "Float"};

inline constexpr const char* kUnknown = "Unknown";

// Acquisition state (bits 0 to 3 of the status word), by code; 8 to 15 show nothing.
inline constexpr const char* kAcquisitionStates[8] = {
    kUnknown, "Idle", "Reading", "Writing", "Read Error", "Write Error", "Read Init Fail", "Write Init Fail"};
// Result (bits 4 to 7), appended to the state; 11 to 15 append nothing.
inline constexpr const char* kResultTexts[11] = {
    " - OK",          " - No Work",   " - Timeout",         " - Syntax Error",
    " - Comm Error",  " - Exception", " - Invalid Com",     " - Busy",
    " - Wrong Request", " - No implemented", " - No such Tag name"};
// Alarm (bits 8 to 11); 3 to 15 read "Unknown".
inline constexpr const char* kAlarmTexts[3] = {protocol_texts::kNo, "IN ALARM", "Acknowledged"};
inline constexpr const char* kAlarmUnknown = kUnknown;

// Mailbox STATUS and ERROR, by code; other codes show nothing.
inline constexpr const char* kMailboxStatuses[4] = {"Mailbox Disabled", "Sending mail...", "Mail sent",
                                                    "No Alarms to send"};
inline constexpr const char* kMailboxErrors[5] = {"Ok", "Could not Resolve SMTP Server (Check DNS)",
                                                  "Timeout while Sending", "Unknown response from SMTP Server",
                                                  "Connection Error"};
inline constexpr const char* kQueueSuffix = "/128";
inline constexpr const char* kNoMailTarget = "-";

// Monitor status, by monitor state; "%s" is the tag name.
inline constexpr const char* kMonitorStopped = "Stopped";
inline constexpr const char* kMonitorRunning = "Running - Tag: %s";
inline constexpr const char* kMonitorPaused = "PAUSED - Tag: %s";

// Messages of the scan.
inline constexpr const char* kTagWriteError = "Tag Write Error.\r\nReason: ";
inline constexpr const char* kAlarmAckNak = "Alarm ackwnoledge error.\r\nReason: ";
inline constexpr const char* kAlarmAckFailed = "Alarm acknowledge error.";
inline constexpr const char* kUnknownReason = kUnknown;
inline constexpr const char* kStopBeforeClosing = "Stop Monitoring before closing this window.";

// The monitor window.
inline constexpr const char* kMonitorTitle = "Tag Monitor";
inline constexpr const char* kChartTitle = "Value vs. Time (seconds)";
inline constexpr const char* kWriteValueTitle = "Write new Value";
inline constexpr const char* kNewTagValue = "New Tag Value";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";
using protocol_texts::kLabelDevice;
using protocol_texts::kLabelHostName;
using protocol_texts::kLabelMac;
inline constexpr const char* kLabelFirmware = protocol_texts::kLabelFirmwareVersion;
inline constexpr const char* kColumnTagName = config_texts::kTagName;
inline constexpr const char* kColumnType = config_texts::kType;
inline constexpr const char* kLabelValue = "Value";
inline constexpr const char* kLabelStatus = "Status";
inline constexpr const char* kLabelAlarm = config_texts::kAlarm;
inline constexpr const char* kLabelMonitorStatus = "Monitor Status";
inline constexpr const char* kLabelQueue = "Alarms in queue";
inline constexpr const char* kLabelMailStatus = "Sending Mailbox Status";
inline constexpr const char* kLabelSendingTo = "Sending To";
inline constexpr const char* kLabelRetry = "Current Retry";
inline constexpr const char* kLabelMailError = "Last Mailbox Error";
inline constexpr const char* kGroupDevice = protocol_texts::kGroupDeviceInformation;
inline constexpr const char* kGroupTags = config_texts::kPageTags;
inline constexpr const char* kGroupTag = config_texts::kTag;
inline constexpr const char* kGroupMailbox = "E-Mail Mailbox";
inline constexpr const char* kButtonPlay = "Play";
inline constexpr const char* kButtonPause = "Pause";
inline constexpr const char* kButtonWrite = "Write...";
inline constexpr const char* kButtonAck = "Alarm Ack";
inline constexpr const char* kButtonOk = base_texts::kOk;
inline constexpr const char* kButtonCancel = base_texts::kCancel;

// Recording the values to a CSV file.
inline constexpr const char* kButtonRecord = "Record...";
inline constexpr const char* kRecordFilter = "CSV files (*.csv);;All files (*)";
inline constexpr const char* kRecordingTo = "Recording to %s";
inline constexpr const char* kCsvHeader = "time,tag,value,status,alarm";
inline constexpr const char* kCsvNoReading = "No reading";
inline constexpr const char* kCannotRecord = "Cannot write the file %s";

// Watching several tags: a row's status when its gateway gives no answer or its tag is gone,
// and the value of a reply that does not read as the tag's kind.
inline constexpr const char* kWatchNoResponse = "no response";
inline constexpr const char* kWatchTagMissing = "tag not found on the gateway";
inline constexpr const char* kWatchNoValue = kNoMailTarget;

// Why a watch file cannot be read.
inline constexpr const char* kWatchNotAList = "not a watch list: the file does not begin with [WATCH]";
inline constexpr const char* kWatchUnknownSection = "unknown section %s";
inline constexpr const char* kWatchSectionTwice = "section %s appears twice";
inline constexpr const char* kWatchNotKeyValue = "not KEY=VALUE";
inline constexpr const char* kWatchUnknownKey = "unknown key %s in %s";
inline constexpr const char* kWatchKeyTwice = "%s given twice";
inline constexpr const char* kWatchMissingKey = "%s has no %s";
inline constexpr const char* kWatchBadVersion = "version %s is not one this program reads";
inline constexpr const char* kWatchBadNumber = "%s is not a number from %d to %d";
inline constexpr const char* kWatchBadKind = "KIND is not Digital, Integer or Float";
inline constexpr const char* kWatchBadAxis = "AXIS is not Left or Right";
inline constexpr const char* kWatchBadColour = "COLOUR is not of the form #RRGGBB";
inline constexpr const char* kWatchBadFlag = "CHART is not 1 or 0";
inline constexpr const char* kWatchBadEscape = "unknown escape \\%s";
inline constexpr const char* kWatchNoSuchGateway = "GATEWAY %s names no [GATEWAYn] of the file";
inline constexpr const char* kWatchEmptyAddress = "IP is empty";
inline constexpr const char* kWatchTooManyRows = "more than %d rows";
inline constexpr const char* kWatchCannotRead = "cannot read %s";
inline constexpr const char* kWatchTooLarge = "%s is larger than a watch list can be";

}  // namespace qvs::monitor_texts
