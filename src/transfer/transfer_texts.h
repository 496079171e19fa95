#pragma once

#include "base_texts.h"
#include "protocol_texts.h"

// Texts of the configuration transfer that reach the user, exactly as shown.
namespace qvs::transfer_texts {

// The flavour word of the texts below, by flavour number (Modbus, Hostlink, DF1).
inline constexpr const char* kFlavourWords[] = {"Modbus", "Hostlink", "DF1"};

// Status line, one per step; "%s" is the flavour word ("Modbus", "Hostlink", "DF1").
inline constexpr const char* kStatusInitializing = base_texts::kInitializing;
inline constexpr const char* kStatusStopping = "Stopping Kavro %s machine...";
inline constexpr const char* kStatusSendingCom = "Sending COM Configuration...";
inline constexpr const char* kStatusSendingEmail = "Sending E-Mail Configuration...";
inline constexpr const char* kStatusSendingRecipients = "Sending E-Mail Recipients List...";
inline constexpr const char* kStatusEnablingTagAdmin = "Enabling Tag Administration...";
inline constexpr const char* kStatusDeletingTags = "Deleting existing Tags...";
inline constexpr const char* kStatusSendingTag = "Sending Tag Configuration...";
inline constexpr const char* kStatusDisablingTagAdmin = "Disabling Tag Administration...";
inline constexpr const char* kStatusResetting = protocol_texts::kResettingDevice;
inline constexpr const char* kStatusGettingTagCount = "Getting Tag Count...";
inline constexpr const char* kStatusGettingCom = "Getting COM Configuration...";
inline constexpr const char* kStatusGettingEmail = "Getting E-Mail Configuration...";
inline constexpr const char* kStatusGettingRecipients = "Getting E-Mail Recipients List...";
inline constexpr const char* kStatusGettingTag = "Getting Tag Configuration...";
inline constexpr const char* kStatusCompleted = base_texts::kTransferCompleted;

// Dialog titles and description lines, by direction; "%s" is the flavour word.
inline constexpr const char* kSendTitle = "Send Configuration To Kavro %s";
inline constexpr const char* kSendDescription = "Sending Configuration To Kavro %s...";
inline constexpr const char* kGetTitle = "Get Configuration From Kavro %s";
inline constexpr const char* kGetDescription = "Getting Configuration From Kavro %s...";

// Messages.
inline constexpr const char* kTransferFailed = "Configuration Transfer was unable to complete.";

// Dialog contents.
using protocol_texts::kGroupDeviceInformation;
inline constexpr const char* kGroupTransferStatus = "Transfer Status";
using protocol_texts::kLabelDevice;
using protocol_texts::kLabelHostName;
inline constexpr const char* kLabelMac = "MAC Address";
using protocol_texts::kLabelFirmware;
inline constexpr const char* kLabelIp = protocol_texts::kLabelIpAddress;
inline constexpr const char* kLabelRemoteIp = "Remote IP";
inline constexpr const char* kLabelProgress = base_texts::kProgress;
inline constexpr const char* kButtonClose = base_texts::kClose;
inline constexpr const char* kButtonRetry = "&Retry";

}  // namespace qvs::transfer_texts
