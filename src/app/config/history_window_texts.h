/*
 * Text constants for the comparison and history windows. Several of them reuse texts from the
 * protocol, config, modbus editor and base namespaces, so the same label reads the same in every
 * window. In button texts, '&' marks the keyboard mnemonic letter, and %1 is filled in with
 * QString::arg.
 */
#pragma once

#include "config/config_window_texts.h"

// The texts of the comparison and history windows.
namespace qvs::app::texts::history_windows {

// Comparison window
inline constexpr const char* kCompareTitle = "Compare Configurations";
inline constexpr const char* kDocument = "Document";
inline constexpr const char* kGateway = protocol_texts::kLabelGateway;
inline constexpr const char* kEntry = "History: %1";  // the entry's time and action
inline constexpr const char* kSettings = "Settings";
using modbus_document::kRecipients;
// The tags page title doubles as the name of the tags section in a comparison.
inline constexpr const char* kTags = config_texts::kPageTags;
inline constexpr const char* kField = "Field";
using config_texts::kTag;
inline constexpr const char* kChange = "Change";
inline constexpr const char* kChanged = "changed";
inline constexpr const char* kAdded = "added";
inline constexpr const char* kRemoved = "removed";
inline constexpr const char* kMoved = "moved";
// This and kOpen both use O as their mnemonic; they belong to different windows.
inline constexpr const char* kOpenGateway = "&Open Gateway's Configuration";
using base_texts::kClose;

// History window
inline constexpr const char* kHistoryTitle = "History of %1";  // Name/MAC
inline constexpr const char* kColumnTime = "Time (UTC)";
inline constexpr const char* kColumnAction = modbus_editor::kAction;
inline constexpr const char* kColumnModel = "Model";
inline constexpr const char* kColumnFirmware = protocol_texts::kLabelFirmware;
inline constexpr const char* kColumnHost = protocol_texts::kLabelHost;
// The same page title is reused as the tag count column header.
inline constexpr const char* kColumnTags = config_texts::kPageTags;
inline constexpr const char* kOpen = "&Open";
inline constexpr const char* kCompare = "&Compare";
// K is the mnemonic here, because O and C are taken by Open and Compare in the same window.
inline constexpr const char* kCompareWithKavro = "Compare with &Kavro";
inline constexpr const char* kKeepBeforeSend = "Keep the gateway's configuration before each send";
inline constexpr const char* kEmptyHistory = "Nothing has been sent to or got from this gateway yet.";
inline constexpr const char* kNoHistoryKept = "No history is kept in this session.";
inline constexpr const char* kCompareKavroHint = "Connect to this gateway to compare an entry with it.";

// Messages
inline constexpr const char* kNoDocument = "Open a configuration document to compare the entry with.";
inline constexpr const char* kOtherFlavour =
    "The entry and the document are configurations of different kinds of gateway.";

}  // namespace qvs::app::texts::history_windows
