#pragma once

#include "common/document_rules.h"
#include "gateway_connect.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace qvs::app {

// What ApplicationUpdate looks at.
struct ApplicationState {
    bool Connected = false;
    QString ConnectedName;
    QString ConnectedMAC;
    int ConnectedFlavour = 0;  // 0 Modbus, 1 Hostlink, 2 DF1
    struct ActiveDocument {
        DocumentKind Kind = DocumentKind::ModbusConfig;
        QString FileName;
        QString Caption;
        bool Saved = true;
        bool ShowsTagPage = false;
        bool HasSelectedTag = false;
        bool HasSelectedSiteFile = false;
    };
    std::optional<ActiveDocument> Active;  // empty when no document is open
};

// What ApplicationUpdate sets.
struct ApplicationView {
    bool ConfigurationGetFromKavro = false;
    // A configuration document of the connected gateway's flavour is active.
    bool ConfigurationCompareWithKavro = false;
    bool WebSiteGetFromKavro = false;
    bool ToolsTagMonitor = false;
    bool FileSave = false;
    bool FileSaveAs = false;
    bool FileClose = false;
    bool WindowArrange = false;  // "&Cascade" and "&Minimize All": only with a document open
    bool ConfigurationSendToKavro = false;
    bool WebSiteSendToKavro = false;
    bool ConfigurationAddTag = false;
    bool ConfigurationEditTag = false;
    bool ConfigurationRemoveTag = false;
    bool WebSiteAddFile = false;
    bool WebSiteExtractFile = false;
    bool WebSiteViewFile = false;
    bool WebSiteRemoveFile = false;
    QString ConnectionText;    // "Not Connected" or Name/MAC
    QString StatusConnection;  // status bar panel 2
    QString ActiveCaption;     // the active document's caption with the unsaved marker applied
    QString Title;             // "QVS - [file] - connection"
};

ApplicationView ApplicationUpdate(const ApplicationState& state);

// The caption of Undo or Redo naming the step it acts on ("&Undo Add Tag"); the caption alone
// when there is no step or it has no name.
QString StepCaption(const QString& caption, const QString& step);

// What ActionListUpdate sets for the device actions.
struct DeviceActionsView {
    bool PropertiesEnabled = false;
    QString PropertiesCaption;
    QString PropertiesHint;
    bool ConnectEnabled = false;
    bool HistoryEnabled = false;  // the history of the selected gateway
};

struct SelectedRow {
    QString Device;
    QString MAC;
};

DeviceActionsView ActionListUpdate(const std::optional<SelectedRow>& selected, bool connectChecked);

// Caption and hint of the Connect toggle in its two states.
struct ToggleText {
    QString Caption;
    QString Hint;
};
ToggleText ConnectToggleText(bool connected, const QString& name, const QString& mac);

// The name given to a new document: "noname" + counter + ".kvr", ".kwp" or ".kwl" (a watch list).
QString NewDocumentName(DocumentKind kind, int counter);

// Where a new document window goes in the frame's room: a step (a title bar) below and to the right
// of the window opened before it, back in the top-left corner where it would not fit whole. Its
// size is what it wants, at most what leaves room for three windows in a cascade.
QRect CascadedPlace(const std::optional<QPoint>& previous, const QSize& wanted, const QSize& room, int step);

// The file named on the command line: the one argument, if exactly one is given; with two or more
// the application starts and opens nothing.
std::optional<QString> FileToOpenAtStartup(const QStringList& arguments);

// The device list's order when the user sorts by a column: addresses and firmware versions by their
// numbers ("10.0.0.9" before "10.0.0.10", "2.0.9" before "2.0.10"), the other columns as text.
bool DeviceCellLess(int column, const QString& left, const QString& right);

// The wait box of a local search: the fixed text, and under it how many gateways answered so far.
QString SearchWaitText(int answered);

}  // namespace qvs::app
