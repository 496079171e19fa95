#pragma once

#include "common/app_texts.h"

// The web-site document window's own texts; the messages are in the site library's table.
namespace qvs::app::texts::site_window {

inline constexpr const char* kFilesGroup = "Files";
inline constexpr const char* kIncludedFiles = "Included Files";
inline constexpr const char* kColFilename = "Filename";
inline constexpr const char* kColSize = "Size";
inline constexpr const char* kAddFiles = "&Add File(s)...";
inline constexpr const char* kExtractFile = "&Extract File...";
inline constexpr const char* kViewFile = "View File...";
inline constexpr const char* kRemoveFile = "&Remove File";
inline constexpr const char* kPercentUsed = "% used by file";
inline constexpr const char* kSiteInformation = "Site Information";
inline constexpr const char* kBarTop = "100%";
inline constexpr const char* kBarBottom = "0%";
using base_texts::kClose;

// The changes of a web-site document as undo and redo name them ("Undo Add Files").
inline constexpr const char* kStepAddFiles = "Add Files";
inline constexpr const char* kStepRemoveFile = "Remove File";
inline constexpr const char* kStepGetFromKavro = texts::kGetFromKavro;

// File dialog filters, in the toolkit's "Name (patterns);;..." form.
inline constexpr const char* kSiteFilter = "Kavro Web Site (*.kwp)";
inline constexpr const char* kAddFilter =
    "All Files (*.*);;HTML Files (*.html);;HTM Files (*.htm);;SSI Web Page (*.shtml);;GIF Files (*.gif);;"
    "JPEG Files (*.jpg);;Text Files (*.txt)";
inline constexpr const char* kExtractFilter = "All Files (*.*)";

}  // namespace qvs::app::texts::site_window
