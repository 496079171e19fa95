/*
 * Builds the application's main window and routes every user command: actions are made from a
 * shared table, then placed in the menus, the toolbar and a device-list context menu, around a
 * vertical splitter holding the document area above a sortable device list. Each *Execute handler
 * forwards to the document area, the active document, the connection controller, the configuration
 * history or one of the dialogs made once in the constructor. Network work goes through the
 * GatewayRunner: Run takes a job given an IPacketExchange and a completion that gets the result.
 * Which actions are enabled comes from two passes, ApplicationUpdate (documents and connection)
 * and ActionListUpdate (device selection, busy runner, search in progress), which ScheduleUpdate
 * merges into one deferred call. The desktop record read from the options holds the window
 * geometry, splitter, dialog folder, recent files and the startup-search flag, and is written back
 * whenever one of them changes.
 */
#include "main/main_window.h"

#include "latin1_text.h"
#include "main/connection_controller.h"
#include "main/device_sort_model.h"
#include "main/document_area.h"

#include "main/about_dialog.h"
#include "main/action_table.h"
#include "common/app_texts.h"
#include "common/artwork.h"
#include "device_list_model.h"
#include "device_locator.h"
#include "common/document_registry.h"
#include "dscpkt.h"
#include "gateway_models.h"
#include "common/info_message.h"
#include "common/mdi_child.h"
#include "config/config_history.h"
#include "main/new_file_dialog.h"
#include "monitor/monitor_window.h"
#include "device/no_feature_dialog.h"
#include "common/widget_building.h"
#include "options/options_access.h"
#include "options/options_dialog.h"
#include "device/password_dialog.h"
#include "device/properties_dialog.h"
#include "common/prompts.h"
#include "qprot_errors.h"
#include "remote_search.h"
#include "device/search_remote_dialog.h"
#include "device/version_dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUndoGroup>

#include <algorithm>

namespace qvs::app {

namespace {

// The folder remembered from the last run, else the user's documents folder, else the home folder:
// the first that exists. A file dialog given a missing folder opens in the working folder.
QString DialogsStartFolder(const QString& remembered)
{
    // Candidates are tried in order, and an empty remembered string is skipped. For example, a
    // remembered folder that was deleted fails isDir, so the documents location is tried next.
    for (const QString& folder :
         {remembered, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    // Reached only when no candidate qualifies, for example an empty documents location and a home
    // path that is not a directory; the home path is returned anyway.
    return QDir::homePath();
}

}  // namespace

// The runner is parented to the frame and takes the exchange moved out of parts. The prompts,
// registry, options and locator are held by reference, so they must outlive the frame.
TMainForm::TMainForm(MainFormParts parts, QWidget* parent)
    : QMainWindow(parent),
      m_prompts(parts.Prompts),
      m_documents(parts.Documents),
      m_options(parts.Options),
      m_locator(parts.Locator),
      m_runner(new GatewayRunner(std::move(parts.Exchange), this))
{
    setObjectName("MainForm");
    setWindowIcon(ApplicationIcon());
    // Actions must exist first: ConnectUndoActions, the menus and the toolbar all look them up by
    // name, and Action returns null for a name that is not in the table.
    CreateActions();
    CreateCentralArea();
    // Needs both the area's undo group and the EditUndo/EditRedo actions, so it runs after the two
    // calls above it.
    ConnectUndoActions();
    CreateMenusAndBars();

    // The dialogs that live for the whole run, in their fixed order.
    m_frmPassword = new TfrmPassword(this);
    m_frmSearchRemote = new TfrmSearchRemote(m_prompts, this);
    m_frmNewFile = new TfrmNewFile(this);
    m_frmOptions = new TfrmOptions(m_options, m_prompts, this);
    m_frmAbout = new TfrmAbout(this);
    m_frmMonitor = new TfrmMonitor(*m_runner, m_options, m_prompts, this);
    m_frmVersion = new TfrmVersion(this);
    m_frmNoFeature = new TfrmNoFeature(this);
    m_info = new TInfoMessage(this);
    // Comes after the password dialog and the info message because it is handed references to
    // both. The history and the connection controller below are likewise built from objects
    // created above them.
    m_frmProperties = new TfrmProperties({m_prompts, *m_runner, m_locator, *m_frmPassword, *m_info}, this);
    m_history = new TConfigHistory(m_prompts, *m_runner, m_options, this);
    m_connection = new ConnectionController(
        {m_prompts, *m_runner, *m_info, *m_frmPassword, *m_frmVersion, *m_frmProperties}, this);
    // Each connection change refreshes the Connect toggle's caption, icon and check state, then
    // runs both update passes.
    connect(m_connection, &ConnectionController::ConnectionChanged, this, &TMainForm::ShowConnection);

    // The dialog supplies the typed host and a completion. The search itself runs on the runner,
    // so the dialog does not wait here.
    m_frmSearchRemote->SetSearch([this](const QString& typed,
                                        std::function<void(std::optional<TDeviceData>)> done) {
        m_info->ShowText(texts::kSearchingRemote);
        // Converted once here so the job below captures plain bytes rather than a QString.
        const std::string host = Latin1Bytes(typed);
        m_runner->Run<RemoteSearchResult>(
            [host](IPacketExchange& exchange) {
                return SearchRemoteDevice(host, [&](const TPacket& request) {
                    // The typed host serves as both the host and the remote host, and the request
                    // goes to the admin endpoint.
                    return exchange.ExchangeVia(host, host, Endpoint::Admin, request);
                });
            },
            [this, done](RemoteSearchResult result) {
                // The wait message is hidden before any error box appears, so the two never show
                // together.
                m_info->hide();
                if (result.Result == RemoteSearchResult::Outcome::NoResponse)
                    m_prompts.Error(texts::kNoResponse);
                else if (result.Result == RemoteSearchResult::Outcome::NotValid)
                    m_prompts.Error(texts::kNotValidResponse);
                // The dialog is always answered: a Found result carries the device, and every
                // other outcome, including ones that show no error here, gives nullopt.
                done(result.Result == RemoteSearchResult::Outcome::Found ? std::optional(result.Device)
                                                                         : std::nullopt);
            });
    });
    // Busy changes feed the merged update, so actions that need an idle runner re-enable once it
    // finishes.
    connect(m_runner, &GatewayRunner::BusyChanged, this, &TMainForm::ScheduleUpdate);
    connect(&m_locator, &DeviceLocator::deviceFound, this, [this](const TDeviceData& device) {
        // Answers that arrive while no local search is running are dropped and do not touch the
        // list.
        if (!m_searching)
            return;
        m_devicesModel->AddDeviceToList(device);
        // The count in the wait text is the size of this MAC collection after the insert, so it is
        // rebuilt from scratch for each search.
        m_answeredSoFar.insert(device.MAC);
        m_info->ShowText(SearchWaitText(static_cast<int>(m_answeredSoFar.size())));
    });
    connect(&m_locator, &DeviceLocator::searchFinished, this, [this] {
        // The flag is cleared before ActionListUpdate so that the two search actions become
        // enabled again in that same pass.
        m_searching = false;
        m_info->hide();
        ActionListUpdate();
        emit LocalSearchFinished();
    });
    connect(&m_locator, &DeviceLocator::error, this, [this](const QString& message) { m_prompts.Error(message); });
    connect(&m_locator, &DeviceLocator::warning, this, [this](const QString& message) { m_prompts.Warning(message); });

    // The desktop as the user left it: the dialogs' folder and the files opened last.
    m_desktop = m_options.ReadDesktop();
    // The stored folder is validated first, so the file dialogs never start in a missing folder.
    m_prompts.SetStartFolder(DialogsStartFolder(QString::fromStdString(m_desktop.Folder)));
    // Depends on mnuFile already existing; without it, UpdateRecentFiles returns without doing
    // anything.
    UpdateRecentFiles();
    // The check is set before the toggled handler is connected, so restoring the saved state does
    // not trigger an immediate save.
    m_searchAtStartupAction->setChecked(m_desktop.SearchAtStartup);
    connect(m_searchAtStartupAction, &QAction::toggled, this, [this](bool on) {
        m_desktop.SearchAtStartup = on;
        // Saves the whole desktop record, including the current geometry and splitter, not only
        // this flag.
        SaveDesktop();
    });

    // A first run of both passes gives every action a consistent enabled state before the window
    // is shown.
    ApplicationUpdate();
    ActionListUpdate();
}

TMainForm::~TMainForm()
{
    // Children die after this body; their signals must not reach a half-destroyed frame.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // The dialogs go first: a dialog whose sequence still runs on the runner's thread waits for it,
    // and the runner must still be there.
    qDeleteAll(findChildren<QDialog*>(Qt::FindDirectChildrenOnly));
}

// A linear search over the table-built list. An unknown name gives null, and callers such as
// ConnectUndoActions use the result without checking it.
QAction* TMainForm::Action(const QString& name) const
{
    for (const auto& [def, action] : m_actions)
        if (name == QLatin1String(def->Name))
            return action;
    return nullptr;
}

bool TMainForm::Busy() const
{
    return m_runner->Busy();
}

void TMainForm::CreateActions()
{
    auto* s = style();
    // Maps the table's icon kind to a standard style icon or one of the application's own icons;
    // None, and any value not listed, gives an empty icon.
    const auto icon = [&](ActionIcon picture) -> QIcon {
        switch (picture) {
        case ActionIcon::None: break;
        case ActionIcon::NewFile: return s->standardIcon(QStyle::SP_FileIcon);
        case ActionIcon::OpenFile: return s->standardIcon(QStyle::SP_DialogOpenButton);
        case ActionIcon::SaveFile: return s->standardIcon(QStyle::SP_DialogSaveButton);
        case ActionIcon::Search: return s->standardIcon(QStyle::SP_BrowserReload);
        case ActionIcon::Properties: return s->standardIcon(QStyle::SP_FileDialogDetailedView);
        case ActionIcon::Connect: return ConnectIcon(false);
        case ActionIcon::Send: return s->standardIcon(QStyle::SP_ArrowUp);
        case ActionIcon::Get: return s->standardIcon(QStyle::SP_ArrowDown);
        case ActionIcon::Application: return ApplicationIcon();
        }
        return QIcon();
    };
    const auto create = [&](const ActionDef& def) {
        auto* action = new QAction(def.Caption, this);
        action->setObjectName(def.Name);
        action->setStatusTip(def.Hint);
        action->setToolTip(def.Hint);
        // Only a non-empty Shortcut string is applied; the string itself is dereferenced, so the
        // table must never hold null here.
        if (*def.Shortcut)
            action->setShortcut(QKeySequence(def.Shortcut));
        if (def.Icon != ActionIcon::None)
            action->setIcon(icon(def.Icon));
        action->setCheckable(def.Checkable);
        // An action without a Handler does nothing when triggered unless something else connects
        // to it.
        if (def.Handler)
            connect(action, &QAction::triggered, this, def.Handler);
        // Keeps the address of the table entry, so the ActionDef entries must live as long as the
        // frame.
        m_actions.emplace_back(&def, action);
    };
    ForEachAction(create);
    // These cached pointers are null if the table has no such name, and later code dereferences
    // them without checking.
    m_connectAction = Action("DevicesConnect");
    m_propertiesAction = Action("DevicesProperties");
    m_searchLocalAction = Action("DevicesSearchLocal");
    m_searchRemoteAction = Action("DevicesSearchRemote");
    m_searchAtStartupAction = Action("DevicesSearchAtStartup");
}

void TMainForm::ConnectUndoActions()
{
    QUndoGroup* group = &m_area->UndoGroup();
    QAction* undo = Action("EditUndo");
    QAction* redo = Action("EditRedo");
    // The platform's standard undo/redo key sequences replace whatever shortcut the table gave
    // these actions.
    undo->setShortcuts(QKeySequence::Undo);
    redo->setShortcuts(QKeySequence::Redo);
    // Both start disabled because the group's can-undo and can-redo signals fire only when the
    // value changes.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(group, &QUndoGroup::canUndoChanged, undo, &QAction::setEnabled);
    connect(group, &QUndoGroup::canRedoChanged, redo, &QAction::setEnabled);
    // The base caption is captured once here, so each new step text is combined with the original
    // caption and not with an earlier combined one.
    connect(group, &QUndoGroup::undoTextChanged, undo,
            [undo, caption = undo->text()](const QString& step) { undo->setText(StepCaption(caption, step)); });
    connect(group, &QUndoGroup::redoTextChanged, redo,
            [redo, caption = redo->text()](const QString& step) { redo->setText(StepCaption(caption, step)); });
    // The group forwards undo and redo to its active stack, which ApplicationUpdate sets to the
    // active document's stack.
    connect(undo, &QAction::triggered, group, &QUndoGroup::undo);
    connect(redo, &QAction::triggered, group, &QUndoGroup::redo);
}

QMenu* TMainForm::BuildMenu(const QString& title, const char* const* names, size_t count)
{
    auto* menu = new QMenu(title, this);
    for (size_t i = 0; i < count; ++i) {
        // A "-" entry in a name table becomes a separator; every other entry must name an action.
        if (QString(names[i]) == "-")
            menu->addSeparator();
        else
            menu->addAction(Action(names[i]));
    }
    return menu;
}

void TMainForm::CreateMenusAndBars()
{
    // std::size works on the array reference, so the item count always matches the table.
    auto add = [this](const char* title, const auto& names, const char* objectName) {
        QMenu* menu = BuildMenu(title, names, std::size(names));
        menu->setObjectName(objectName);
        menuBar()->addMenu(menu);
        return menu;
    };
    add(texts::kMenuFile, kFileMenu, "mnuFile");
    add(texts::kMenuEdit, kEditMenu, "mnuEdit");
    add(texts::kMenuDevices, kDevicesMenu, "mnuDevices");
    add(texts::kMenuConfiguration, kConfigurationMenu, "mnuConfiguration");
    add(texts::kMenuWebSite, kWebSiteMenu, "mnuWebSite");
    add(texts::kMenuTools, kToolsMenu, "mnuTools");
    m_windowMenu = add(texts::kMenuWindow, kWindowMenu, "mnuWindow");
    // The Window menu is rebuilt each time it opens: the fixed kWindowMenu actions first, then one
    // item per open document window.
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        QList<QAction*> fixed;
        for (const char* name : kWindowMenu)
            fixed.append(Action(name));
        m_area->FillWindowMenu(*m_windowMenu, fixed);
    });

    // The context menu is not added to the menu bar; it is only shown as a popup from the device
    // list.
    m_deviceListMenu = BuildMenu(QString(), kDeviceListMenu, std::size(kDeviceListMenu));
    m_deviceListMenu->setObjectName("mnuDeviceList");

    auto* toolBar = addToolBar("Tools");
    toolBar->setObjectName("tlbMain");
    toolBar->setMovable(false);
    for (const char* name : kToolBar) {
        if (QString(name) == "-")
            toolBar->addSeparator();
        else
            toolBar->addAction(Action(name));
    }

    m_hintPanel = new QLabel(this);
    m_hintPanel->setObjectName("StatusHint");
    m_hintPanel->setTextFormat(Qt::PlainText);
    m_connectionPanel = new QLabel(this);
    m_connectionPanel->setObjectName("StatusConnection");
    m_connectionPanel->setTextFormat(Qt::PlainText);
    m_connectionPanel->setMinimumWidth(280);
    statusBar()->addWidget(m_hintPanel, 1);
    // The hint panel stretches, while the connection panel is permanent, so temporary status
    // messages never cover it.
    statusBar()->addPermanentWidget(m_connectionPanel);
}

void TMainForm::CreateCentralArea()
{
    m_area = new TDocumentArea(m_prompts, m_documents, this);
    // Document changes go through ScheduleUpdate, so a burst of them leads to a single update
    // pass.
    connect(m_area, &TDocumentArea::DocumentsChanged, this, &TMainForm::ScheduleUpdate);
    connect(m_area, &TDocumentArea::FileUsed, this, &TMainForm::AddRecentFile);

    m_devicesModel = new DeviceListModel(this);
    m_lstDevices = new QTreeView(this);
    m_lstDevices->setObjectName("lstDevices");
    // A sort proxy sits between the model and the view; SelectedDeviceRow maps the selected row
    // back to the model's own row.
    m_sortModel = new DeviceSortModel(this);
    m_sortModel->setSourceModel(m_devicesModel);
    m_lstDevices->setModel(m_sortModel);
    // The list's own order until a column header is clicked.
    m_lstDevices->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_lstDevices->setSortingEnabled(true);
    m_lstDevices->setRootIsDecorated(false);
    m_lstDevices->setItemsExpandable(false);
    m_lstDevices->setUniformRowHeights(true);
    m_lstDevices->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstDevices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstDevices->setContextMenuPolicy(Qt::CustomContextMenu);
    // Which columns are hidden is decided by the model for each column.
    for (int column = 0; column < DeviceListModel::kColumns; ++column)
        m_lstDevices->setColumnHidden(column, DeviceListModel::IsHiddenColumn(column));
    const int widths[] = {130, 110, 140, 90, 50, 110, 110, 110, 140};
    for (int i = 0; i < 9; ++i)
        m_lstDevices->setColumnWidth(i, widths[i]);
    // A new selection changes which device actions apply, for example Properties and Connect.
    connect(m_lstDevices->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::ActionListUpdate);
    // A reset drops the selection, so the device actions are recomputed to match.
    connect(m_devicesModel, &QAbstractItemModel::modelReset, this, &TMainForm::ActionListUpdate);
    // Double-click or Enter on a row connects to it, with every check of the Connect action.
    connect(m_lstDevices, &QAbstractItemView::activated, this, [this] {
        // An already connected frame ignores activation, so double-clicking a row never
        // disconnects.
        if (!Connected() && m_connectAction->isEnabled())
            m_connectAction->trigger();
    });
    connect(m_lstDevices, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Refreshed just before the popup so the menu reflects the current selection and busy
        // state.
        ActionListUpdate();
        m_deviceListMenu->popup(m_lstDevices->viewport()->mapToGlobal(at));
    });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("splMain");
    m_splitter->addWidget(m_area);
    m_splitter->addWidget(m_lstDevices);
    // Sets the 3:2 share between the two panes whenever the splitter gains or loses space.
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    // Neither pane can be dragged down to nothing.
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Panel 1 follows the hint of the action under the pointer; panel 2 keeps the connection.
        m_hintPanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true stops QMainWindow from also showing the tip as a temporary status bar
        // message over the panels.
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Everything below runs only on the first show; later shows, for example after restoring from
    // minimised, skip it.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Without a remembered splitter the device list gets two fifths of the height: its size
    // hint alone would leave it about four rows.
    if (m_desktop.Splitter.empty()) {
        // The height has a floor of 500 because the splitter may not be laid out yet. For example,
        // a height of 800 gives 480 and 320, while a height of 300 is raised to 500 and gives 300
        // and 200.
        const int height = std::max(m_splitter->height(), 500);
        m_splitter->setSizes({height * 3 / 5, height * 2 / 5});
    }
    // The locator is opened and the options are pushed to the runner before the locator is set
    // idle and any search begins.
    m_locator.Open();
    SinchronizeOptions();
    m_locator.SetDeviceLocatorAction(DeviceLocator::Mode::Idle);
    if (m_desktop.SearchAtStartup)
        QTimer::singleShot(0, this, &TMainForm::DevicesSearchLocalExecute);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Every unsaved document asks in turn; a Cancel stops the exit.
    if (!m_area->CloseAll()) {
        event->ignore();
        return;
    }
    // The desktop is saved only when the exit goes ahead; a cancelled close writes nothing.
    SaveDesktop();
    event->accept();
}

void TMainForm::ScheduleUpdate()
{
    // Any number of requests made before the timer fires produce a single update.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the passes run, so a signal raised during them schedules one
        // more update instead of being lost.
        m_updatePending = false;
        ApplicationUpdate();
        ActionListUpdate();
    });
}

TMDIChild* TMainForm::ActiveDocument() const
{
    return m_area->ActiveDocument();
}

QList<TMDIChild*> TMainForm::Documents() const
{
    return m_area->Documents();
}

bool TMainForm::Connected() const
{
    return m_connection->Connected();
}

const TDeviceData& TMainForm::ConnectedDevice() const
{
    return m_connection->Device();
}

int TMainForm::NewFileCounter() const
{
    return m_area->NewFileCounter();
}

void TMainForm::ApplicationUpdate()
{
    // Gathers the connection and active-document facts into one record;
    // qvs::app::ApplicationUpdate turns that record into the captions and flags applied below.
    ApplicationState state;
    state.Connected = Connected();
    state.ConnectedName = Latin1Text(ConnectedDevice().Name);
    state.ConnectedMAC = Latin1Text(ConnectedDevice().MAC);
    state.ConnectedFlavour = ConnectedDevice().Flavour;
    TMDIChild* doc = ActiveDocument();
    if (doc) {
        ApplicationState::ActiveDocument active;
        active.Kind = doc->Kind();
        active.FileName = doc->FileName();
        active.Caption = doc->windowTitle();
        active.Saved = doc->Saved();
        active.ShowsTagPage = doc->ShowsTagPage();
        active.HasSelectedTag = doc->HasSelectedTag();
        active.HasSelectedSiteFile = doc->HasSelectedSiteFile();
        state.Active = active;
    }
    const ApplicationView view = qvs::app::ApplicationUpdate(state);
    // The undo actions follow the active document; with no document the group has no active stack,
    // so undo and redo stay disabled.
    m_area->UndoGroup().setActiveStack(doc ? &doc->UndoStack() : nullptr);
    const bool idle = !m_runner->Busy();
    for (const auto& [def, action] : m_actions)
        if (def->Enable == ActionEnable::View || def->Enable == ActionEnable::ViewIdle)
            action->setEnabled(view.*(def->View) && (def->Enable == ActionEnable::View || idle));
    if (doc && doc->windowTitle() != view.ActiveCaption)
        doc->setWindowTitle(view.ActiveCaption);
    m_connectionPanel->setText(view.StatusConnection);
    setWindowTitle(view.Title);
}

int TMainForm::SelectedDeviceRow() const
{
    const auto rows = m_lstDevices->selectionModel()->selectedRows();
    // Single selection, so the first selected row is the only one; -1 means nothing is selected.
    return rows.isEmpty() ? -1 : m_sortModel->mapToSource(rows.first()).row();
}

void TMainForm::ActionListUpdate()
{
    std::optional<SelectedRow> selected;
    const int row = SelectedDeviceRow();
    if (row >= 0)
        selected = SelectedRow{Latin1Text(m_devicesModel->RowCells(row)[DeviceListModel::ColDevice]),
                               Latin1Text(m_devicesModel->RowCells(row)[DeviceListModel::ColMAC])};
    // The Connect toggle's check state is passed in together with the selected row's name and MAC.
    const DeviceActionsView view = qvs::app::ActionListUpdate(selected, m_connectAction->isChecked());
    m_propertiesAction->setText(view.PropertiesCaption);
    m_propertiesAction->setStatusTip(view.PropertiesHint);
    m_propertiesAction->setToolTip(widgets::PlainToolTip(view.PropertiesHint));
    // Every device action here also needs an idle runner.
    m_propertiesAction->setEnabled(view.PropertiesEnabled && !m_runner->Busy());
    m_connectAction->setEnabled(view.ConnectEnabled && !m_runner->Busy());
    // The search actions ignore the selection; they depend only on the runner being idle and on no
    // local search running.
    m_searchLocalAction->setEnabled(!m_runner->Busy() && !m_searching);
    m_searchRemoteAction->setEnabled(!m_runner->Busy() && !m_searching);
    Action("DevicesHistory")->setEnabled(view.HistoryEnabled && !m_runner->Busy());
}

TMDIChild* TMainForm::NewDocument(DocumentKind kind)
{
    return m_area->NewDocument(kind);
}

bool TMainForm::OpenFile(const QString& path)
{
    return m_area->OpenFile(path);
}

void TMainForm::AddRecentFile(const QString& path)
{
    // Stored as an absolute path, so entries do not depend on the working folder.
    m_desktop.AddRecentFile(QFileInfo(path).absoluteFilePath().toStdString());
    SaveDesktop();
    UpdateRecentFiles();
}

bool TMainForm::RestoreDesktop()
{
    const auto decoded = [](const std::string& text) { return QByteArray::fromBase64(QByteArray::fromStdString(text)); };
    if (!m_desktop.Splitter.empty())
        m_splitter->restoreState(decoded(m_desktop.Splitter));
    return !m_desktop.Geometry.empty() && restoreGeometry(decoded(m_desktop.Geometry));
}

void TMainForm::SaveDesktop()
{
    m_desktop.Geometry = saveGeometry().toBase64().toStdString();
    m_desktop.Splitter = m_splitter->saveState().toBase64().toStdString();
    m_desktop.Folder = m_prompts.StartFolder().toStdString();
    m_options.WriteDesktop(m_desktop);
}

void TMainForm::UpdateRecentFiles()
{
    // Found by the object name given in CreateMenusAndBars; if that menu does not exist yet,
    // nothing happens.
    QMenu* file = findChild<QMenu*>("mnuFile");
    if (!file)
        return;
    // The previous recent items, including their separator, are deleted and rebuilt on every call.
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    if (m_desktop.RecentFiles.empty())
        return;
    // Between separators of their own, above the one before Exit; numbered as the File menus of
    // desktop programs are.
    QAction* before = Action("FileExit");
    const QList<QAction*> actions = file->actions();
    // The exit > 0 test covers both a missing Exit (index -1) and Exit as the first item. For a
    // menu ending [..., separator, Exit] the block goes above that separator, giving separator,
    // recent files, separator, Exit. If FileExit is missing, before is null and insertAction
    // appends the items.
    if (const qsizetype exit = actions.indexOf(before); exit > 0 && actions[exit - 1]->isSeparator())
        before = actions[exit - 1];
    auto* separator = new QAction(file);
    separator->setSeparator(true);
    separator->setObjectName("FileRecentSeparator");
    file->insertAction(before, separator);
    m_recentActions.append(separator);
    int number = 0;
    for (const std::string& recent : m_desktop.RecentFiles) {
        const QString path = QString::fromStdString(recent);
        // The & makes the digit a mnemonic, so the first entry reads "&1 " followed by its full
        // path.
        auto* action = new QAction(QString("&%1 %2").arg(++number).arg(path), file);
        action->setObjectName(QString("FileRecent%1").arg(number));
        action->setStatusTip(path);
        // The path is captured by value; OpenFile shows its own message if the file cannot be
        // opened.
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
        file->insertAction(before, action);
        m_recentActions.append(action);
    }
}


void TMainForm::FileNewExecute()
{
    // The offered kinds are read from the registry each time the dialog opens.
    m_frmNewFile->SetKinds(m_documents.OfferedKinds());
    if (m_prompts.RunDialog(*m_frmNewFile) != QDialog::Accepted)
        return;
    // An accepted dialog can still have no kind chosen, in which case nothing is created.
    if (const auto kind = m_frmNewFile->Chosen())
        NewDocument(*kind);
}

void TMainForm::FileOpenExecute()
{
    const QString path = m_prompts.OpenFileName(texts::kOpenFilter);
    if (!path.isEmpty())
        OpenFile(path);
}

void TMainForm::FileSaveExecute()
{
    if (auto* doc = ActiveDocument())
        doc->Save();
}

void TMainForm::FileSaveAsExecute()
{
    if (auto* doc = ActiveDocument())
        doc->SaveAs();
}

void TMainForm::FileCloseExecute()
{
    m_area->CloseActive();
}

void TMainForm::FileExitExecute()
{
    // Goes through closeEvent, so unsaved documents are asked about first.
    close();
}

void TMainForm::WindowCascadeExecute()
{
    m_area->cascadeSubWindows();
}

void TMainForm::WindowMinimizeAllExecute()
{
    m_area->MinimizeAll();
}

// ---- The active document's tags and files ----

TMDIChild* TMainForm::ActiveConfiguration(bool needsSelectedTag) const
{
    TMDIChild* doc = ActiveDocument();
    // Null unless the active document is a configuration kind, and also unless a tag is selected
    // when needsSelectedTag is set; adding a tag passes false, while edit, duplicate and remove
    // pass true.
    return doc && IsConfigurationKind(doc->Kind()) && (!needsSelectedTag || doc->HasSelectedTag()) ? doc : nullptr;
}

TMDIChild* TMainForm::ActiveSite(bool needsSelectedFile) const
{
    TMDIChild* doc = ActiveDocument();
    // Same rule for site documents: the file-specific commands also need a selected site file.
    return doc && doc->Kind() == DocumentKind::Site && (!needsSelectedFile || doc->HasSelectedSiteFile()) ? doc
                                                                                                        : nullptr;
}

void TMainForm::ConfigurationAddTagExecute()
{
    if (auto* doc = ActiveConfiguration(false))
        doc->AddTag();
}

void TMainForm::ConfigurationEditTagExecute()
{
    if (auto* doc = ActiveConfiguration(true))
        doc->EditTag();
}

void TMainForm::ConfigurationDuplicateTagExecute()
{
    if (auto* doc = ActiveConfiguration(true))
        doc->DuplicateTag();
}

void TMainForm::ConfigurationRemoveTagExecute()
{
    if (auto* doc = ActiveConfiguration(true))
        doc->RemoveTag();
}

void TMainForm::WebSiteAddFileExecute()
{
    if (auto* doc = ActiveSite(false))
        doc->AddFile();
}

void TMainForm::WebSiteExtractFileExecute()
{
    if (auto* doc = ActiveSite(true))
        doc->ExtractFile();
}

void TMainForm::WebSiteViewFileExecute()
{
    if (auto* doc = ActiveSite(true))
        doc->ViewFile();
}

void TMainForm::WebSiteRemoveFileExecute()
{
    if (auto* doc = ActiveSite(true))
        doc->RemoveFile();
}

// ---- Exchanges ----

void TMainForm::SendHTTPServer(const QString& host, const QString& remoteHost, Endpoint endpoint,
                               const TPacket& request, ReplyHandler done)
{
    // Both hosts are converted before the job captures them by value.
    const std::string h = Latin1Bytes(host), r = Latin1Bytes(remoteHost);
    // The completion may arrive after the frame is gone; the QPointer turns that case into a
    // no-op.
    QPointer<TMainForm> self(this);
    m_runner->Run<ExchangeReply>(
        [h, r, endpoint, request](IPacketExchange& exchange) { return exchange.ExchangeVia(h, r, endpoint, request); },
        [self, done](ExchangeReply reply) {
            if (!self)
                return;
            if (!reply.Ok)
                self->m_prompts.Error(texts::kNoResponse);
            done(reply);
        });
}

void TMainForm::SendHTTPAdminServer(const QString& info, const QString& host, const QString& remoteHost,
                                    const TPacket& request, ReplyHandler done)
{
    m_connection->SendHTTPAdminServer(info, host, remoteHost, request, std::move(done));
}

void TMainForm::SinchronizeOptions()
{
    app::SinchronizeOptions(m_options, *m_runner);
}

void TMainForm::ShowNoFeature(const QString& feature)
{
    // The single dialog is reused; its feature text is replaced before each show.
    m_frmNoFeature->SetFeature(feature);
    m_prompts.RunDialog(*m_frmNoFeature);
}

// ---- Discovery ----

void TMainForm::DevicesSearchLocalExecute()
{
    // A second request during a running search is ignored.
    if (m_searching)
        return;
    m_devicesModel->RemoveLocalRows();
    // Set before ActionListUpdate so the search actions are disabled right away.
    m_searching = true;
    ActionListUpdate();
    // A failed send shows its message; the wait runs all the same.
    m_locator.StartSearch();
    m_answeredSoFar.clear();
    m_info->ShowText(SearchWaitText(0));
}

void TMainForm::DevicesSearchRemoteExecute()
{
    if (m_prompts.RunDialog(*m_frmSearchRemote) != QDialog::Accepted) {
        // A cancelled dialog still reports completion, with false.
        emit RemoteSearchFinished(false);
        return;
    }
    TDeviceData found = m_frmSearchRemote->Result();
    found.HasHostName = true;
    found.IsKavro = true;
    m_devicesModel->AddDeviceToList(found);
    // The row added or refreshed: selected and in sight.
    if (const int row = m_devicesModel->DeviceIsListed(found); row >= 0) {
        const QModelIndex index = m_sortModel->mapFromSource(m_devicesModel->index(row, 0));
        m_lstDevices->setCurrentIndex(index);
        m_lstDevices->scrollTo(index);
    }
    emit RemoteSearchFinished(true);
}

// ---- Connecting ----

TDeviceData TMainForm::RecordFromRow(int row) const
{
    return ConnectRecord(m_devicesModel->Device(row));
}

void TMainForm::ShowConnection(bool connected)
{
    const TDeviceData& device = ConnectedDevice();
    m_connectAction->setChecked(connected);
    const ToggleText text = ConnectToggleText(connected, Latin1Text(device.Name), Latin1Text(device.MAC));
    m_connectAction->setText(text.Caption);
    m_connectAction->setStatusTip(text.Hint);
    m_connectAction->setToolTip(widgets::PlainToolTip(text.Hint));
    m_connectAction->setIcon(ConnectIcon(connected));
    // The proxy is given the connected MAC, or an empty string once disconnected.
    m_sortModel->SetConnectedMAC(connected ? Latin1Text(device.MAC) : QString());
    ApplicationUpdate();
    ActionListUpdate();
}

void TMainForm::DevicesConnectExecute()
{
    // A second trigger while connected disconnects and reports false.
    if (Connected()) {
        m_connection->Disconnect();
        emit ConnectFinished(false);
        return;
    }
    // The toggle is pressed only once the gateway has accepted the password.
    m_connectAction->setChecked(false);
    const int row = SelectedDeviceRow();
    // With no row selected or a busy runner, this returns with the toggle unchecked and emits no
    // ConnectFinished.
    if (row < 0 || m_runner->Busy())
        return;
    ConnectToDevice(RecordFromRow(row), [this](bool connected) {
        if (!connected)
            m_connectAction->setChecked(false);
        ActionListUpdate();
        emit ConnectFinished(connected);
    });
}

void TMainForm::ConnectToDevice(const TDeviceData& record, std::function<void(bool)> done)
{
    m_connection->ConnectToDevice(record, std::move(done));
}

void TMainForm::DevicesPropertiesExecute()
{
    const int row = SelectedDeviceRow();
    // Nothing selected reports false at once, without calling the controller.
    if (row < 0) {
        emit PropertiesFinished(false);
        return;
    }
    m_connection->OpenProperties(m_devicesModel->Device(row), [this](bool shown) {
        ActionListUpdate();
        emit PropertiesFinished(shown);
    });
}


void TMainForm::ConfigurationSendToKavroExecute()
{
    TMDIChild* doc = ActiveDocument();
    if (!Connected() || !doc)
        return;
    // The document's kind must match the connected device's flavour; otherwise an error is shown
    // and nothing is sent.
    if (!KindMatchesFlavour(doc->Kind(), ConnectedDevice().Flavour)) {
        m_prompts.Error(texts::kFlavourMismatch);
        return;
    }
    doc->SendToKavro(ConnectedDevice());
}

void TMainForm::ConfigurationGetFromKavroExecute()
{
    if (!Connected())
        return;
    // The new document's kind follows the device's flavour; a null result, when that kind has no
    // window, means nothing is fetched.
    if (TMDIChild* doc = NewDocument(ConfigurationKindOfFlavour(ConnectedDevice().Flavour)))
        doc->GetFromKavro(ConnectedDevice());
}

void TMainForm::ConfigurationCompareWithKavroExecute()
{
    TMDIChild* doc = ActiveDocument();
    // Does nothing unless every condition holds; the document is used only to check its kind
    // against the flavour.
    if (Connected() && doc && KindMatchesFlavour(doc->Kind(), ConnectedDevice().Flavour) && !m_runner->Busy())
        m_history->CompareWithKavro(ConnectedDevice());
}

void TMainForm::DevicesHistoryExecute()
{
    if (const int row = SelectedDeviceRow(); row >= 0)
        m_history->ShowHistory(RecordFromRow(row), Connected() ? std::optional(ConnectedDevice()) : std::nullopt);
}

std::optional<TDeviceData> TMainForm::ConnectedGateway() const
{
    if (!Connected())
        return std::nullopt;
    return ConnectedDevice();
}

void TMainForm::ToolsWatchTagsExecute()
{
    // Needs no connection; it only opens a new watch document.
    NewDocument(DocumentKind::Watch);
}

void TMainForm::WebSiteSendToKavroExecute()
{
    TMDIChild* doc = ActiveDocument();
    // Only a site document is sent; any other active kind is ignored.
    if (Connected() && doc && doc->Kind() == DocumentKind::Site)
        doc->SendToKavro(ConnectedDevice());
}

void TMainForm::WebSiteGetFromKavroExecute()
{
    if (!Connected())
        return;
    if (TMDIChild* doc = NewDocument(DocumentKind::Site))
        doc->GetFromKavro(ConnectedDevice());
}

// ---- Tools ----

void TMainForm::ToolsTagMonitorExecute()
{
    // Without a connection the monitor is not opened.
    if (!Connected())
        return;
    m_frmMonitor->SetDevice(ConnectedDevice());
    m_prompts.RunDialog(*m_frmMonitor);
}

void TMainForm::ToolsOptionsExecute()
{
    // The options reach the runner only when the dialog is accepted.
    if (m_prompts.RunDialog(*m_frmOptions) == QDialog::Accepted)
        SinchronizeOptions();
}

void TMainForm::ToolsAboutExecute()
{
    m_prompts.RunDialog(*m_frmAbout);
}

}  // namespace qvs::app
