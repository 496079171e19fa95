#pragma once

#include <cstddef>

namespace qvs::app {

// The main window's actions: real name (also the QAction's objectName), caption, hint, shortcut.
struct ActionDef {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;  // empty: none
};

inline constexpr ActionDef kActionTable[] = {
    {"FileNew", "&New...", "Create a new File", ""},
    {"FileOpen", "&Open...", "Open an existing File", "Ctrl+O"},
    {"FileSave", "&Save", "Save current File", "Ctrl+S"},
    {"FileSaveAs", "Save &As...", "Save current File with new name", ""},
    {"FileClose", "&Close", "Close current File", ""},
    {"FileExit", "E&xit", "Exit QVS", "Ctrl+X"},
    {"DevicesSearchLocal", "Search &Local Devices", "Search Local Devices", "Ctrl+L"},
    {"DevicesSearchRemote", "Search &Remote Device...", "Search Remote Devices", ""},
    {"DevicesConnect", "Co&nnect...", "Connect to Kavro", ""},
    {"DevicesProperties", "&Properties...", "Edit Device Properties", ""},
    {"ConfigurationAddTag", "A&dd Tag...", "Add Tag", ""},
    {"ConfigurationEditTag", "&Edit Tag...", "Edit Selected Tag", ""},
    {"ConfigurationRemoveTag", "&Remove Tag", "Remove Selected Tag", ""},
    {"ConfigurationSendToKavro", "&Send To Kavro...", "Send Configuration To Connected Kavro", ""},
    {"ConfigurationGetFromKavro", "&Get From Kavro...", "Get Configuration From Connected Kavro", ""},
    {"WebSiteAddFile", "&Add File...", "Add File to Web Site", ""},
    {"WebSiteExtractFile", "&Extract File...", "Extract File from Web Site", ""},
    {"WebSiteViewFile", "&View File...", "View File from Web Site", ""},
    {"WebSiteRemoveFile", "&Remove File...", "Remove File from Web Site", ""},
    {"WebSiteSendToKavro", "&Send To Kavro...", "Send Web Site To Connected Kavro", ""},
    {"WebSiteGetFromKavro", "&Get From Kavro...", "Get Web Site From Connected Kavro", ""},
    {"ToolsTagMonitor", "Tag &Monitor...", "Monitor a Tag Value from Connected Kavro", ""},
    {"ToolsOptions", "&Options...", "QVS Options", ""},
    {"ToolsAbout", "A&bout...", "Show QVS Information", ""},
    {"WindowCascade", "&Cascade", "Cascade", ""},
    {"WindowMinimizeAll", "&Minimize All", "Minimize All", ""},
};

// Actions beyond those of the table above, in the same form. Undo and redo take the platform's
// keys (QKeySequence::Undo, QKeySequence::Redo), and name the step they act on after their caption.
inline constexpr ActionDef kExtraActions[] = {
    {"EditUndo", "&Undo", "Undo the last change to the current File", ""},
    {"EditRedo", "&Redo", "Redo the last change undone", ""},
    {"ConfigurationDuplicateTag", "D&uplicate Tag...", "Duplicate Selected Tag", ""},
    {"DevicesSearchAtStartup", "Search at S&tart-up", "Search Local Devices when QVS starts", ""},
    {"ConfigurationCompareWithKavro", "Co&mpare With Kavro...", "Compare Configuration With Connected Kavro", ""},
    {"DevicesHistory", "&History...", "Configurations Sent To and Got From the Selected Kavro", ""},
    {"ToolsWatchTags", "&Watch Tags...", "Watch Tags of several Kavros on one Chart", ""},
};

// Menus and bars by action name; "-" is a separator.
inline constexpr const char* kFileMenu[] = {"FileNew", "-", "FileOpen", "FileSave", "FileSaveAs", "FileClose", "-",
                                            "FileExit"};
inline constexpr const char* kEditMenu[] = {"EditUndo", "EditRedo"};
inline constexpr const char* kDevicesMenu[] = {"DevicesSearchLocal", "DevicesSearchRemote", "DevicesSearchAtStartup",
                                               "-", "DevicesConnect", "-", "DevicesProperties",
                                               "DevicesHistory"};
inline constexpr const char* kConfigurationMenu[] = {"ConfigurationAddTag", "ConfigurationEditTag",
                                                     "ConfigurationDuplicateTag", "ConfigurationRemoveTag", "-",
                                                     "ConfigurationSendToKavro", "ConfigurationGetFromKavro",
                                                     "ConfigurationCompareWithKavro"};
inline constexpr const char* kWebSiteMenu[] = {"WebSiteAddFile", "WebSiteExtractFile", "WebSiteViewFile",
                                               "WebSiteRemoveFile", "-", "WebSiteSendToKavro", "WebSiteGetFromKavro"};
inline constexpr const char* kToolsMenu[] = {"ToolsTagMonitor", "ToolsWatchTags", "ToolsOptions", "-", "ToolsAbout"};
inline constexpr const char* kWindowMenu[] = {"WindowCascade", "WindowMinimizeAll"};
inline constexpr const char* kDeviceListMenu[] = {"DevicesSearchLocal", "DevicesSearchRemote", "-",
                                                  "DevicesProperties", "DevicesConnect", "DevicesHistory"};
inline constexpr const char* kToolBar[] = {"FileNew", "FileOpen", "FileSave", "-", "DevicesSearchLocal",
                                           "DevicesProperties", "DevicesConnect", "-", "ConfigurationAddTag",
                                           "ConfigurationEditTag", "ConfigurationRemoveTag",
                                           "ConfigurationSendToKavro", "ConfigurationGetFromKavro", "-",
                                           "WebSiteAddFile", "WebSiteExtractFile", "WebSiteViewFile",
                                           "WebSiteRemoveFile", "WebSiteSendToKavro", "WebSiteGetFromKavro"};

}  // namespace qvs::app
