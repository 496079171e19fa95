#pragma once

#include "monitor_texts.h"

// Texts of the watch window that reach the user, exactly as shown. The value, status and alarm
// texts, the kinds and the monitor's dialogs come from the tag monitor (monitor_texts.h).
namespace qvs::app::texts::watch_window {

inline constexpr const char* kWatchCaption = "Watch";
inline constexpr const char* kWatchChartTitle = "Values vs. Time (seconds)";
inline constexpr const char* kLegendRight = " [right axis]";

// The table's columns, in order.
inline constexpr const char* kWatchColumns[] = {
    protocol_texts::kLabelGateway, config_texts::kTag, "Kind",        monitor_texts::kLabelValue,
    monitor_texts::kLabelStatus,   config_texts::kAlarm, "Last Update", "On Chart"};

// Buttons and fields.
inline constexpr const char* kButtonAddTags = "Add Tags...";
inline constexpr const char* kButtonRemove = "Remove";
inline constexpr const char* kButtonUp = "Move Up";
inline constexpr const char* kButtonDown = "Move Down";
inline constexpr const char* kButtonLeftAxis = "Left Axis";
inline constexpr const char* kButtonRightAxis = "Right Axis";
inline constexpr const char* kButtonExportPicture = "Export Picture...";
inline constexpr const char* kLabelInterval = "Interval";
inline constexpr const char* kIntervalSuffix = " ms";
inline constexpr const char* kLabelWindow = "Chart shows the last";
// The visible windows offered, in seconds, and their captions.
inline constexpr int kWindowSeconds[] = {60, 300, 600, 1800, 3600};
inline constexpr const char* kWindowCaptions[] = {"60 s", "5 min", "10 min", "30 min", "1 h"};
inline constexpr const char* kPictureFilter = "PNG pictures (*.png)";
inline constexpr const char* kWatchFilter = "Kavro Watch List (*.kwl)";

// The watch's state, as the monitor's status shows its own ("Stopped" is the monitor's).
inline constexpr const char* kWatchRunning = "Running";
inline constexpr const char* kWatchPaused = "PAUSED";

// The tag picker.
inline constexpr const char* kPickTagsTitle = "Add Tags";
inline constexpr const char* kPickTagsGroup = "Tags of %s";

// Messages.
inline constexpr const char* kAddTagsNotConnected = "Connect to a Kavro first: its tags are added from its tag list.";

}  // namespace qvs::app::texts::watch_window
