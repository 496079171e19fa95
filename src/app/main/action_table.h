#pragma once

#include "main/main_window_rules.h"

#include <cstddef>

namespace qvs::app {

class TMainForm;

// The picture an action shows in the menus and on the tool bar.
enum class ActionIcon { None, NewFile, OpenFile, SaveFile, Search, Properties, Connect, Send, Get, Application };

// When an action is usable.
enum class ActionEnable {
    Always,
    View,        // the field of ApplicationView the row names (ApplicationUpdate)
    ViewIdle,    // that field, and no exchange with a gateway running
    DeviceList,  // the device-list rules (ActionListUpdate)
    UndoStack,   // the active document's undo stack: something to undo or redo
};

// What an action does when it is triggered: a handler of the main window.
using ActionHandler = void (TMainForm::*)();

// One action of the main window: real name (also the QAction's objectName), caption, hint,
// shortcut (empty: none), picture, when it is usable, and its handler.
struct ActionDef {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Shortcut;
    ActionIcon Icon = ActionIcon::None;
    ActionEnable Enable = ActionEnable::Always;
    bool ApplicationView::*View = nullptr;
    ActionHandler Handler = nullptr;
    bool Checkable = false;
};

// The actions of the design's table, in its order.
inline constexpr std::size_t kTableActions = 26;
extern const ActionDef kActionTable[kTableActions];

// Actions beyond those of the table above, in the same form. Undo and redo take the platform's
// keys (QKeySequence::Undo, QKeySequence::Redo), and name the step they act on after their caption.
inline constexpr std::size_t kExtraActionCount = 7;
extern const ActionDef kExtraActions[kExtraActionCount];

// Every action of the main window, the table's first.
template <class Visit>
void ForEachAction(Visit visit)
{
    for (const ActionDef& def : kActionTable)
        visit(def);
    for (const ActionDef& def : kExtraActions)
        visit(def);
}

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
