#pragma once

#include "common/gateway_runner.h"
#include "main/main_window_rules.h"
#include "site/site_documents.h"
#include "watch/watch_host.h"
#include "desktop_state.h"
#include "device_data.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTreeView;

namespace qvs {
class DeviceListModel;
class DeviceLocator;
}

namespace qvs::app {

class ConnectionController;
struct ActionDef;
class DocumentRegistry;
class ISiteTransfer;
class IOptionsAccess;
class IPrompts;
class DeviceSortModel;
class TConfigHistory;
class TDocumentArea;
class TInfoMessage;
class TMDIChild;
class TfrmAbout;
class TfrmMonitor;
class TfrmNewFile;
class TfrmNoFeature;
class TfrmOptions;
class TfrmPassword;
class TfrmProperties;
class TfrmSearchRemote;
class TfrmVersion;

// What the main window is built from; main() and the tests hand these in.
struct MainFormParts {
    IPrompts& Prompts;
    DocumentRegistry& Documents;
    IOptionsAccess& Options;
    DeviceLocator& Locator;
    // The exchange with gateways (local and remote HTTP clients); the runner owns it.
    std::unique_ptr<IPacketExchange> Exchange;
};

// The frame of the application: documents, device list, actions, the connection. The actions are
// described by one table (main/action_table.h); the documents live in a TDocumentArea; connecting,
// disconnecting and Device Properties are a ConnectionController's.
class TMainForm : public QMainWindow, public ISiteDocumentHost, public IWatchHost {
    Q_OBJECT
public:
    explicit TMainForm(MainFormParts parts, QWidget* parent = nullptr);
    ~TMainForm() override;

    QAction* Action(const QString& name) const;
    bool Connected() const;
    const TDeviceData& ConnectedDevice() const;
    int NewFileCounter() const;
    DeviceListModel& Devices() { return *m_devicesModel; }
    QTreeView* DeviceList() const { return m_lstDevices; }
    TMDIChild* ActiveDocument() const override;
    QList<TMDIChild*> Documents() const;
    bool Busy() const;

    // Opens a file as the document kind its content says; false when it is not recognised.
    bool OpenFile(const QString& path);
    // The geometry and splitter the user left; false when there is no geometry to restore.
    bool RestoreDesktop();
    // A new document of that kind named "noname" + counter; null when the kind has no window yet.
    TMDIChild* NewDocument(DocumentKind kind) override;

    // The web-site transfer that documents created from now on send and get through (none: they
    // do not send or get). Not owned.
    void SetSiteTransfer(ISiteTransfer* transfer) { m_siteTransfer = transfer; }
    ISiteTransfer* SiteTransfer() const override { return m_siteTransfer; }
    // The documents' long-lived dialogs belong to the frame.
    QWidget* DialogParent() override { return this; }

    // The exchanges, as callers see them; each calls back on the user-interface thread.
    using ReplyHandler = std::function<void(const ExchangeReply&)>;
    void SendHTTPServer(const QString& host, const QString& remoteHost, Endpoint endpoint, const TPacket& request,
                        ReplyHandler done);
    void SendHTTPAdminServer(const QString& info, const QString& host, const QString& remoteHost,
                             const TPacket& request, ReplyHandler done);
    void SinchronizeOptions();
    // Connecting to a record built from a device-list row; done(true) when connected.
    void ConnectToDevice(const TDeviceData& record, std::function<void(bool)> done);
    // The record the connect and properties actions build from a device-list row.
    TDeviceData RecordFromRow(int row) const;
    int SelectedDeviceRow() const;

    // The long-lived dialogs, for the tests' scripts.
    TfrmPassword& PasswordDialog() const { return *m_frmPassword; }
    TfrmSearchRemote& SearchRemoteDialog() const { return *m_frmSearchRemote; }
    TfrmNewFile& NewFileDialog() const { return *m_frmNewFile; }
    TfrmOptions& OptionsDialog() const { return *m_frmOptions; }
    TfrmAbout& AboutDialog() const { return *m_frmAbout; }
    TfrmVersion& VersionDialog() const { return *m_frmVersion; }
    TfrmNoFeature& NoFeatureDialog() const { return *m_frmNoFeature; }
    TfrmProperties& PropertiesDialog() const { return *m_frmProperties; }
    TfrmMonitor& MonitorDialog() const { return *m_frmMonitor; }
    // What the configuration transfer dialogs exchange their packets through.
    // Runs every exchange with gateways off the user-interface thread, one at a time.
    GatewayRunner& Runner() override { return *m_runner; }
    // The windows' configuration transfers, kept in the history, and the history's windows.
    TConfigHistory& ConfigHistory() const { return *m_history; }
    // What the watch windows reach: the options, and the connected gateway.
    IOptionsAccess& Options() override { return m_options; }
    std::optional<TDeviceData> ConnectedGateway() const override;
    // The unsupported-feature notice, naming the feature the connected gateway lacks.
    void ShowNoFeature(const QString& feature) override;
    TInfoMessage& InfoMessage() const { return *m_info; }

    // The actions' handlers, named in the action table.
    void FileNewExecute();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileCloseExecute();
    void FileExitExecute();
    void DevicesSearchLocalExecute();
    void DevicesSearchRemoteExecute();
    void DevicesConnectExecute();
    void DevicesPropertiesExecute();
    void ConfigurationAddTagExecute();
    void ConfigurationEditTagExecute();
    void ConfigurationDuplicateTagExecute();
    void ConfigurationRemoveTagExecute();
    void ConfigurationSendToKavroExecute();
    void ConfigurationGetFromKavroExecute();
    void ConfigurationCompareWithKavroExecute();
    void DevicesHistoryExecute();
    void WebSiteAddFileExecute();
    void WebSiteExtractFileExecute();
    void WebSiteViewFileExecute();
    void WebSiteRemoveFileExecute();
    void WebSiteSendToKavroExecute();
    void WebSiteGetFromKavroExecute();
    void ToolsTagMonitorExecute();
    void ToolsWatchTagsExecute();
    void ToolsOptionsExecute();
    void ToolsAboutExecute();
    void WindowCascadeExecute();
    void WindowMinimizeAllExecute();

public slots:
    void ApplicationUpdate();
    void ActionListUpdate();
    // Stores the desktop (geometry, splitter, dialogs' folder, recent files) in the options.
    void SaveDesktop();
    // The File menu's list of the files opened or saved last.
    void UpdateRecentFiles();

signals:
    void ConnectFinished(bool connected);
    void LocalSearchFinished();
    void RemoteSearchFinished(bool found);
    // The properties action ended; shown tells whether the dialog was shown.
    void PropertiesFinished(bool shown);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void ConnectUndoActions();
    void CreateMenusAndBars();
    void CreateCentralArea();
    QMenu* BuildMenu(const QString& title, const char* const* names, size_t count);
    void ScheduleUpdate();
    // The file goes first in the File menu's list of files opened or saved last.
    void AddRecentFile(const QString& path);
    // The Connect toggle, the connected row's mark and the rules follow the connection.
    void ShowConnection(bool connected);
    // The active document when it is of that kind group and has what the action needs selected.
    TMDIChild* ActiveConfiguration(bool needsSelectedTag) const;
    TMDIChild* ActiveSite(bool needsSelectedFile) const;

    IPrompts& m_prompts;
    DocumentRegistry& m_documents;
    IOptionsAccess& m_options;
    DeviceLocator& m_locator;
    GatewayRunner* m_runner;

    bool m_searching = false;
    bool m_firstShown = false;
    bool m_updatePending = false;

    // Every action with the row of the table that describes it, in the table's order.
    std::vector<std::pair<const ActionDef*, QAction*>> m_actions;
    // The actions whose caption, state or wiring is their own beyond the table.
    QAction* m_connectAction = nullptr;
    QAction* m_propertiesAction = nullptr;
    QAction* m_searchLocalAction = nullptr;
    QAction* m_searchRemoteAction = nullptr;
    QAction* m_searchAtStartupAction = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_deviceListMenu = nullptr;
    TDocumentArea* m_area = nullptr;
    ConnectionController* m_connection = nullptr;
    DeviceSortModel* m_sortModel = nullptr;
    std::set<std::string> m_answeredSoFar;  // MACs that answered the running local search
    DesktopState m_desktop;
    QList<QAction*> m_recentActions;
    QSplitter* m_splitter = nullptr;
    QTreeView* m_lstDevices = nullptr;
    DeviceListModel* m_devicesModel = nullptr;
    QLabel* m_hintPanel = nullptr;
    QLabel* m_connectionPanel = nullptr;

    TfrmPassword* m_frmPassword = nullptr;
    TfrmSearchRemote* m_frmSearchRemote = nullptr;
    TfrmNewFile* m_frmNewFile = nullptr;
    TfrmOptions* m_frmOptions = nullptr;
    TfrmAbout* m_frmAbout = nullptr;
    TfrmVersion* m_frmVersion = nullptr;
    TfrmNoFeature* m_frmNoFeature = nullptr;
    TfrmProperties* m_frmProperties = nullptr;
    TfrmMonitor* m_frmMonitor = nullptr;
    TInfoMessage* m_info = nullptr;
    TConfigHistory* m_history = nullptr;
    ISiteTransfer* m_siteTransfer = nullptr;
};

}  // namespace qvs::app
