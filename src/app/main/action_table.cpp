/*
 * Defines the rows the main window builds its actions from. Each row gives the object name, the
 * caption with its & accelerator, the hint, the shortcut, the icon, the enable rule, the
 * ApplicationView flag that rule reads and the TMainForm handler to call. kActionTable holds the
 * design's rows and kExtraActions the rest, in the same form. Both array sizes are fixed by counts
 * in the header, so a row added without raising the count there fails to compile. The menus and
 * the tool bar refer to rows by name, so renaming a row means renaming it in those lists too.
 */
#include "main/action_table.h"

#include "main/main_window.h"

namespace qvs::app {

namespace {

using E = ActionEnable;
using I = ActionIcon;
using V = ApplicationView;
using W = TMainForm;

}  // namespace

// Rows ruled by E::Always or E::DeviceList give no flag (nullptr), because their rule does not
// read ApplicationView. Rows ruled by E::View and E::ViewIdle name the flag they read.
// WindowCascade and WindowMinimizeAll share WindowArrange, so they are enabled together. In this
// table only DevicesConnect sets the ninth field, Checkable, to true.
const ActionDef kActionTable[kTableActions] = {
    {"FileNew", "&New...", "Create a new File", "", I::NewFile, E::Always, nullptr, &W::FileNewExecute},
    {"FileOpen", "&Open...", "Open an existing File", "Ctrl+O", I::OpenFile, E::Always, nullptr, &W::FileOpenExecute},
    {"FileSave", "&Save", "Save current File", "Ctrl+S", I::SaveFile, E::View, &V::FileSave, &W::FileSaveExecute},
    {"FileSaveAs", "Save &As...", "Save current File with new name", "", I::None, E::View, &V::FileSaveAs,
     &W::FileSaveAsExecute},
    {"FileClose", "&Close", "Close current File", "", I::None, E::View, &V::FileClose, &W::FileCloseExecute},
    {"FileExit", "E&xit", "Exit QVS", "Ctrl+X", I::None, E::Always, nullptr, &W::FileExitExecute},
    {"DevicesSearchLocal", "Search &Local Devices", "Search Local Devices", "Ctrl+L", I::Search, E::DeviceList,
     nullptr, &W::DevicesSearchLocalExecute},
    {"DevicesSearchRemote", "Search &Remote Device...", "Search Remote Devices", "", I::None, E::DeviceList, nullptr,
     &W::DevicesSearchRemoteExecute},
    {"DevicesConnect", "Co&nnect...", "Connect to Kavro", "", I::Connect, E::DeviceList, nullptr,
     &W::DevicesConnectExecute, true},
    {"DevicesProperties", "&Properties...", "Edit Device Properties", "", I::Properties, E::DeviceList, nullptr,
     &W::DevicesPropertiesExecute},
    {"ConfigurationAddTag", "A&dd Tag...", "Add Tag", "", I::None, E::View, &V::ConfigurationAddTag,
     &W::ConfigurationAddTagExecute},
    {"ConfigurationEditTag", "&Edit Tag...", "Edit Selected Tag", "", I::None, E::View, &V::ConfigurationEditTag,
     &W::ConfigurationEditTagExecute},
    {"ConfigurationRemoveTag", "&Remove Tag", "Remove Selected Tag", "", I::None, E::View,
     &V::ConfigurationRemoveTag, &W::ConfigurationRemoveTagExecute},
    {"ConfigurationSendToKavro", "&Send To Kavro...", "Send Configuration To Connected Kavro", "", I::Send,
     E::ViewIdle, &V::ConfigurationSendToKavro, &W::ConfigurationSendToKavroExecute},
    {"ConfigurationGetFromKavro", "&Get From Kavro...", "Get Configuration From Connected Kavro", "", I::Get,
     E::ViewIdle, &V::ConfigurationGetFromKavro, &W::ConfigurationGetFromKavroExecute},
    {"WebSiteAddFile", "&Add File...", "Add File to Web Site", "", I::None, E::View, &V::WebSiteAddFile,
     &W::WebSiteAddFileExecute},
    {"WebSiteExtractFile", "&Extract File...", "Extract File from Web Site", "", I::None, E::View,
     &V::WebSiteExtractFile, &W::WebSiteExtractFileExecute},
    {"WebSiteViewFile", "&View File...", "View File from Web Site", "", I::None, E::View, &V::WebSiteViewFile,
     &W::WebSiteViewFileExecute},
    {"WebSiteRemoveFile", "&Remove File...", "Remove File from Web Site", "", I::None, E::View,
     &V::WebSiteRemoveFile, &W::WebSiteRemoveFileExecute},
    {"WebSiteSendToKavro", "&Send To Kavro...", "Send Web Site To Connected Kavro", "", I::Send, E::ViewIdle,
     &V::WebSiteSendToKavro, &W::WebSiteSendToKavroExecute},
    {"WebSiteGetFromKavro", "&Get From Kavro...", "Get Web Site From Connected Kavro", "", I::Get, E::ViewIdle,
     &V::WebSiteGetFromKavro, &W::WebSiteGetFromKavroExecute},
    {"ToolsTagMonitor", "Tag &Monitor...", "Monitor a Tag Value from Connected Kavro", "", I::None, E::View,
     &V::ToolsTagMonitor, &W::ToolsTagMonitorExecute},
    {"ToolsOptions", "&Options...", "QVS Options", "", I::None, E::Always, nullptr, &W::ToolsOptionsExecute},
    {"ToolsAbout", "A&bout...", "Show QVS Information", "", I::Application, E::Always, nullptr,
     &W::ToolsAboutExecute},
    {"WindowCascade", "&Cascade", "Cascade", "", I::None, E::View, &V::WindowArrange, &W::WindowCascadeExecute},
    {"WindowMinimizeAll", "&Minimize All", "Minimize All", "", I::None, E::View, &V::WindowArrange,
     &W::WindowMinimizeAllExecute},
};

// EditUndo and EditRedo leave the shortcut, flag and handler empty, because the header gives them
// the platform's keys and they act on the undo stacks. ConfigurationDuplicateTag reads
// ConfigurationEditTag's flag, so it is enabled exactly when Edit Tag is. DevicesSearchAtStartup
// is checkable and has no handler, so its row provides only the check mark.
const ActionDef kExtraActions[kExtraActionCount] = {
    // Undo and redo act on the undo group of the documents' stacks; the main window connects them.
    {"EditUndo", "&Undo", "Undo the last change to the current File", "", I::None, E::UndoStack},
    {"EditRedo", "&Redo", "Redo the last change undone", "", I::None, E::UndoStack},
    // The same needs as Edit Tag.
    {"ConfigurationDuplicateTag", "D&uplicate Tag...", "Duplicate Selected Tag", "", I::None, E::View,
     &V::ConfigurationEditTag, &W::ConfigurationDuplicateTagExecute},
    {"DevicesSearchAtStartup", "Search at S&tart-up", "Search Local Devices when QVS starts", "", I::None,
     E::Always, nullptr, nullptr, true},
    {"ConfigurationCompareWithKavro", "Co&mpare With Kavro...", "Compare Configuration With Connected Kavro", "",
     I::None, E::ViewIdle, &V::ConfigurationCompareWithKavro, &W::ConfigurationCompareWithKavroExecute},
    {"DevicesHistory", "&History...", "Configurations Sent To and Got From the Selected Kavro", "", I::None,
     E::DeviceList, nullptr, &W::DevicesHistoryExecute},
    {"ToolsWatchTags", "&Watch Tags...", "Watch Tags of several Kavros on one Chart", "", I::None, E::Always,
     nullptr, &W::ToolsWatchTagsExecute},
};

}  // namespace qvs::app
