#include "main/main_window.h"

#include "latin1_text.h"
#include "main/device_sort_model.h"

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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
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
    for (const QString& folder :
         {remembered, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

}  // namespace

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
    CreateActions();
    CreateCentralArea();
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
    m_frmProperties = new TfrmProperties({m_prompts, *m_runner, m_locator, *m_frmPassword, *m_info}, this);

    m_frmSearchRemote->SetSearch([this](const QString& typed,
                                        std::function<void(std::optional<TDeviceData>)> done) {
        m_info->ShowText(texts::kSearchingRemote);
        const std::string host = Latin1Bytes(typed);
        m_runner->Run<RemoteSearchResult>(
            [host](IPacketExchange& exchange) {
                return SearchRemoteDevice(host, [&](const TPacket& request) {
                    return exchange.ExchangeVia(host, host, Endpoint::Admin, request);
                });
            },
            [this, done](RemoteSearchResult result) {
                m_info->hide();
                if (result.Result == RemoteSearchResult::Outcome::NoResponse)
                    m_prompts.Error(texts::kNoResponse);
                else if (result.Result == RemoteSearchResult::Outcome::NotValid)
                    m_prompts.Error(texts::kNotValidResponse);
                done(result.Result == RemoteSearchResult::Outcome::Found ? std::optional(result.Device)
                                                                         : std::nullopt);
            });
    });
    connect(m_runner, &GatewayRunner::BusyChanged, this, &TMainForm::ScheduleUpdate);
    connect(&m_locator, &DeviceLocator::deviceFound, this, [this](const TDeviceData& device) {
        if (!m_searching)
            return;
        m_devicesModel->AddDeviceToList(device);
        m_answeredSoFar.insert(device.MAC);
        m_info->ShowText(SearchWaitText(static_cast<int>(m_answeredSoFar.size())));
    });
    connect(&m_locator, &DeviceLocator::searchFinished, this, [this] {
        m_searching = false;
        m_info->hide();
        ActionListUpdate();
        emit LocalSearchFinished();
    });
    connect(&m_locator, &DeviceLocator::error, this, [this](const QString& message) { m_prompts.Error(message); });
    connect(&m_locator, &DeviceLocator::warning, this, [this](const QString& message) { m_prompts.Warning(message); });

    // The desktop as the user left it: the dialogs' folder and the files opened last.
    m_desktop = m_options.ReadDesktop();
    m_prompts.SetStartFolder(DialogsStartFolder(QString::fromStdString(m_desktop.Folder)));
    UpdateRecentFiles();
    Action("DevicesSearchAtStartup")->setChecked(m_desktop.SearchAtStartup);
    connect(Action("DevicesSearchAtStartup"), &QAction::toggled, this, [this](bool on) {
        m_desktop.SearchAtStartup = on;
        SaveDesktop();
    });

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

QAction* TMainForm::Action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

bool TMainForm::Busy() const
{
    return m_runner->Busy();
}

void TMainForm::CreateActions()
{
    const auto create = [this](const ActionDef& def) {
        auto* action = new QAction(def.Caption, this);
        action->setObjectName(def.Name);
        action->setStatusTip(def.Hint);
        action->setToolTip(def.Hint);
        if (*def.Shortcut)
            action->setShortcut(QKeySequence(def.Shortcut));
        m_actions[def.Name] = action;
    };
    for (const ActionDef& def : kActionTable)
        create(def);
    for (const ActionDef& def : kExtraActions)
        create(def);
    auto* s = style();
    Action("FileNew")->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    Action("FileOpen")->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    Action("FileSave")->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    Action("DevicesSearchLocal")->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    Action("DevicesProperties")->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    Action("DevicesConnect")->setCheckable(true);
    Action("DevicesSearchAtStartup")->setCheckable(true);
    Action("DevicesConnect")->setIcon(ConnectIcon(false));
    Action("ConfigurationSendToKavro")->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    Action("ConfigurationGetFromKavro")->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
    Action("WebSiteSendToKavro")->setIcon(s->standardIcon(QStyle::SP_ArrowUp));
    Action("WebSiteGetFromKavro")->setIcon(s->standardIcon(QStyle::SP_ArrowDown));
    Action("ToolsAbout")->setIcon(ApplicationIcon());

    connect(Action("FileNew"), &QAction::triggered, this, &TMainForm::FileNewExecute);
    connect(Action("FileOpen"), &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(Action("FileSave"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument())
            doc->Save();
    });
    connect(Action("FileSaveAs"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument())
            doc->SaveAs();
    });
    connect(Action("FileClose"), &QAction::triggered, this, [this] {
        if (auto* sub = ActiveSubWindow())
            sub->close();
    });
    connect(Action("FileExit"), &QAction::triggered, this, &QWidget::close);
    connect(Action("DevicesSearchLocal"), &QAction::triggered, this, &TMainForm::DevicesSearchLocalExecute);
    connect(Action("DevicesSearchRemote"), &QAction::triggered, this, &TMainForm::DevicesSearchRemoteExecute);
    connect(Action("DevicesConnect"), &QAction::triggered, this, &TMainForm::DevicesConnectExecute);
    connect(Action("DevicesProperties"), &QAction::triggered, this, &TMainForm::DevicesPropertiesExecute);
    connect(Action("ConfigurationAddTag"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument(); doc && IsConfigurationKind(doc->Kind()))
            doc->AddTag();
    });
    connect(Action("ConfigurationEditTag"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument(); doc && IsConfigurationKind(doc->Kind()) && doc->HasSelectedTag())
            doc->EditTag();
    });
    connect(Action("ConfigurationDuplicateTag"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument(); doc && IsConfigurationKind(doc->Kind()) && doc->HasSelectedTag())
            doc->DuplicateTag();
    });
    connect(Action("ConfigurationRemoveTag"), &QAction::triggered, this, [this] {
        if (auto* doc = ActiveDocument(); doc && IsConfigurationKind(doc->Kind()) && doc->HasSelectedTag())
            doc->RemoveTag();
    });
    connect(Action("ConfigurationSendToKavro"), &QAction::triggered, this,
            &TMainForm::ConfigurationSendToKavroExecute);
    connect(Action("ConfigurationGetFromKavro"), &QAction::triggered, this,
            &TMainForm::ConfigurationGetFromKavroExecute);
    const auto siteAction = [this](const char* name, void (TMDIChild::*command)(), bool needsSelection) {
        connect(Action(name), &QAction::triggered, this, [this, command, needsSelection] {
            if (auto* doc = ActiveDocument();
                doc && doc->Kind() == DocumentKind::Site && (!needsSelection || doc->HasSelectedSiteFile()))
                (doc->*command)();
        });
    };
    siteAction("WebSiteAddFile", &TMDIChild::AddFile, false);
    siteAction("WebSiteExtractFile", &TMDIChild::ExtractFile, true);
    siteAction("WebSiteViewFile", &TMDIChild::ViewFile, true);
    siteAction("WebSiteRemoveFile", &TMDIChild::RemoveFile, true);
    connect(Action("WebSiteSendToKavro"), &QAction::triggered, this, &TMainForm::WebSiteSendToKavroExecute);
    connect(Action("WebSiteGetFromKavro"), &QAction::triggered, this, &TMainForm::WebSiteGetFromKavroExecute);
    connect(Action("ToolsTagMonitor"), &QAction::triggered, this, &TMainForm::ToolsTagMonitorExecute);
    connect(Action("ToolsOptions"), &QAction::triggered, this, &TMainForm::ToolsOptionsExecute);
    connect(Action("ToolsAbout"), &QAction::triggered, this, &TMainForm::ToolsAboutExecute);
    connect(Action("WindowCascade"), &QAction::triggered, this, [this] { m_mdi->cascadeSubWindows(); });
    connect(Action("WindowMinimizeAll"), &QAction::triggered, this, [this] {
        for (auto* sub : m_mdi->subWindowList())
            sub->showMinimized();
    });
    ConnectUndoActions();
}

void TMainForm::ConnectUndoActions()
{
    m_undoGroup = new QUndoGroup(this);
    QAction* undo = Action("EditUndo");
    QAction* redo = Action("EditRedo");
    undo->setShortcuts(QKeySequence::Undo);
    redo->setShortcuts(QKeySequence::Redo);
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(m_undoGroup, &QUndoGroup::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undoGroup, &QUndoGroup::canRedoChanged, redo, &QAction::setEnabled);
    connect(m_undoGroup, &QUndoGroup::undoTextChanged, undo,
            [undo, caption = undo->text()](const QString& step) { undo->setText(StepCaption(caption, step)); });
    connect(m_undoGroup, &QUndoGroup::redoTextChanged, redo,
            [redo, caption = redo->text()](const QString& step) { redo->setText(StepCaption(caption, step)); });
    connect(undo, &QAction::triggered, m_undoGroup, &QUndoGroup::undo);
    connect(redo, &QAction::triggered, m_undoGroup, &QUndoGroup::redo);
}

QMenu* TMainForm::BuildMenu(const QString& title, const char* const* names, size_t count)
{
    auto* menu = new QMenu(title, this);
    for (size_t i = 0; i < count; ++i) {
        if (QString(names[i]) == "-")
            menu->addSeparator();
        else
            menu->addAction(Action(names[i]));
    }
    return menu;
}

void TMainForm::CreateMenusAndBars()
{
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
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateWindowMenu);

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
    statusBar()->addPermanentWidget(m_connectionPanel);
}

void TMainForm::CreateCentralArea()
{
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("MDIArea");
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMainForm::ScheduleUpdate);

    m_devicesModel = new DeviceListModel(this);
    m_lstDevices = new QTreeView(this);
    m_lstDevices->setObjectName("lstDevices");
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
    for (int column = 0; column < DeviceListModel::kColumns; ++column)
        m_lstDevices->setColumnHidden(column, DeviceListModel::IsHiddenColumn(column));
    const int widths[] = {130, 110, 140, 90, 50, 110, 110, 110, 140};
    for (int i = 0; i < 9; ++i)
        m_lstDevices->setColumnWidth(i, widths[i]);
    connect(m_lstDevices->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::ActionListUpdate);
    connect(m_devicesModel, &QAbstractItemModel::modelReset, this, &TMainForm::ActionListUpdate);
    // Double-click or Enter on a row connects to it, with every check of the Connect action.
    connect(m_lstDevices, &QAbstractItemView::activated, this, [this] {
        if (!m_connected && Action("DevicesConnect")->isEnabled())
            Action("DevicesConnect")->trigger();
    });
    connect(m_lstDevices, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        ActionListUpdate();
        m_deviceListMenu->popup(m_lstDevices->viewport()->mapToGlobal(at));
    });

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName("splMain");
    m_splitter->addWidget(m_mdi);
    m_splitter->addWidget(m_lstDevices);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 2);
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Panel 1 follows the hint of the action under the pointer; panel 2 keeps the connection.
        m_hintPanel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // Without a remembered splitter the device list gets two fifths of the height: its size
    // hint alone would leave it about four rows.
    if (m_desktop.Splitter.empty()) {
        const int height = std::max(m_splitter->height(), 500);
        m_splitter->setSizes({height * 3 / 5, height * 2 / 5});
    }
    m_locator.Open();
    SinchronizeOptions();
    m_locator.SetDeviceLocatorAction(DeviceLocator::Mode::Idle);
    if (m_desktop.SearchAtStartup)
        QTimer::singleShot(0, this, &TMainForm::DevicesSearchLocalExecute);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Every unsaved document asks in turn. The first Cancel stops the exit and asks no further, and
    // then every document stays open, also those already answered.
    const QList<TMDIChild*> documents = Documents();
    for (TMDIChild* doc : documents)
        if (!doc->OnCloseQuery()) {
            event->ignore();
            return;
        }
    for (TMDIChild* doc : documents)
        doc->CloseAnswered();
    SaveDesktop();
    event->accept();
}

void TMainForm::ScheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        ApplicationUpdate();
        ActionListUpdate();
    });
}

QMdiSubWindow* TMainForm::ActiveSubWindow() const
{
    // While the frame itself is not the active window the area reports none; the last one
    // activated is still the one the actions mean.
    if (QMdiSubWindow* sub = m_mdi->activeSubWindow())
        return sub;
    const auto list = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    return list.isEmpty() ? nullptr : list.last();
}

TMDIChild* TMainForm::ActiveDocument() const
{
    QMdiSubWindow* sub = ActiveSubWindow();
    return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

QList<TMDIChild*> TMainForm::Documents() const
{
    QList<TMDIChild*> documents;
    for (auto* sub : m_mdi->subWindowList())
        if (auto* doc = qobject_cast<TMDIChild*>(sub->widget()))
            documents.append(doc);
    return documents;
}

void TMainForm::ApplicationUpdate()
{
    ApplicationState state;
    state.Connected = m_connected;
    state.ConnectedName = Latin1Text(m_connectedDevice.Name);
    state.ConnectedMAC = Latin1Text(m_connectedDevice.MAC);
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
    m_undoGroup->setActiveStack(doc ? &doc->UndoStack() : nullptr);
    const bool idle = !m_runner->Busy();
    Action("ConfigurationGetFromKavro")->setEnabled(view.ConfigurationGetFromKavro && idle);
    Action("WebSiteGetFromKavro")->setEnabled(view.WebSiteGetFromKavro && idle);
    Action("ToolsTagMonitor")->setEnabled(view.ToolsTagMonitor);
    Action("FileSave")->setEnabled(view.FileSave);
    Action("FileSaveAs")->setEnabled(view.FileSaveAs);
    Action("FileClose")->setEnabled(view.FileClose);
    Action("WindowCascade")->setEnabled(view.WindowArrange);
    Action("WindowMinimizeAll")->setEnabled(view.WindowArrange);
    Action("ConfigurationSendToKavro")->setEnabled(view.ConfigurationSendToKavro && idle);
    Action("WebSiteSendToKavro")->setEnabled(view.WebSiteSendToKavro && idle);
    Action("ConfigurationAddTag")->setEnabled(view.ConfigurationAddTag);
    Action("ConfigurationEditTag")->setEnabled(view.ConfigurationEditTag);
    Action("ConfigurationDuplicateTag")->setEnabled(view.ConfigurationEditTag);  // the same needs
    Action("ConfigurationRemoveTag")->setEnabled(view.ConfigurationRemoveTag);
    Action("WebSiteAddFile")->setEnabled(view.WebSiteAddFile);
    Action("WebSiteExtractFile")->setEnabled(view.WebSiteExtractFile);
    Action("WebSiteViewFile")->setEnabled(view.WebSiteViewFile);
    Action("WebSiteRemoveFile")->setEnabled(view.WebSiteRemoveFile);
    if (doc && doc->windowTitle() != view.ActiveCaption)
        doc->setWindowTitle(view.ActiveCaption);
    m_connectionPanel->setText(view.StatusConnection);
    setWindowTitle(view.Title);
}

int TMainForm::SelectedDeviceRow() const
{
    const auto rows = m_lstDevices->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : m_sortModel->mapToSource(rows.first()).row();
}

void TMainForm::ActionListUpdate()
{
    std::optional<SelectedRow> selected;
    const int row = SelectedDeviceRow();
    if (row >= 0)
        selected = SelectedRow{Latin1Text(m_devicesModel->RowCells(row)[DeviceListModel::ColDevice]),
                               Latin1Text(m_devicesModel->RowCells(row)[DeviceListModel::ColMAC])};
    QAction* connectAction = Action("DevicesConnect");
    const DeviceActionsView view = qvs::app::ActionListUpdate(selected, connectAction->isChecked());
    QAction* properties = Action("DevicesProperties");
    properties->setText(view.PropertiesCaption);
    properties->setStatusTip(view.PropertiesHint);
    properties->setToolTip(widgets::PlainToolTip(view.PropertiesHint));
    properties->setEnabled(view.PropertiesEnabled && !m_runner->Busy());
    connectAction->setEnabled(view.ConnectEnabled && !m_runner->Busy());
    Action("DevicesSearchLocal")->setEnabled(!m_runner->Busy() && !m_searching);
    Action("DevicesSearchRemote")->setEnabled(!m_runner->Busy() && !m_searching);
}

void TMainForm::AddDocument(TMDIChild* child)
{
    // The window opened last that is still shown as a window: the cascade goes on from it.
    std::optional<QPoint> previous;
    const auto opened = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = opened.rbegin(); it != opened.rend() && !previous; ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized() && !(*it)->isMaximized())
            previous = (*it)->pos();
    QMdiSubWindow* sub = m_mdi->addSubWindow(child);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // At the size the document wants, as far as the frame has room, in a cascade where every
    // window is whole. Not maximised: a maximised document would add its name to the main
    // window's caption.
    const QStyle* s = sub->style();
    const int frame = s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int titleBar = s->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QSize wanted = child->OpeningSize() + QSize(2 * frame, titleBar + frame);
    const QRect place = CascadedPlace(previous, wanted, m_mdi->viewport()->size(), titleBar + frame);
    sub->resize(isVisible() ? place.size() : wanted);
    m_undoGroup->addStack(&child->UndoStack());
    connect(child, &TMDIChild::StateChanged, this, &TMainForm::ScheduleUpdate);
    connect(child, &TMDIChild::FileWritten, this, [this, child] { AddRecentFile(child->FileName()); });
    connect(child, &QObject::destroyed, this, &TMainForm::ScheduleUpdate);
    child->show();
    if (isVisible())
        sub->move(place.topLeft());
    m_mdi->setActiveSubWindow(sub);
    ScheduleUpdate();
}

TMDIChild* TMainForm::NewDocument(DocumentKind kind)
{
    TMDIChild* child = m_documents.Create(kind, m_prompts);
    if (!child)
        return nullptr;
    child->New(NewDocumentName(kind, m_newFileCounter));
    ++m_newFileCounter;
    AddDocument(child);
    return child;
}

bool TMainForm::OpenFile(const QString& path)
{
    const auto kind = m_documents.Recognise(path);
    TMDIChild* child = kind ? m_documents.Create(*kind, m_prompts) : nullptr;
    if (!child) {
        m_prompts.Error(QString(texts::kNotRecognized).replace("%s", path));
        return false;
    }
    child->Open(path);
    if (child->OpenFailed()) {
        delete child;
        return false;
    }
    AddDocument(child);
    AddRecentFile(path);
    return true;
}

void TMainForm::AddRecentFile(const QString& path)
{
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
    QMenu* file = findChild<QMenu*>("mnuFile");
    if (!file)
        return;
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    if (m_desktop.RecentFiles.empty())
        return;
    // Between separators of their own, above the one before Exit; numbered as the File menus of
    // desktop programs are.
    QAction* before = Action("FileExit");
    const QList<QAction*> actions = file->actions();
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
        auto* action = new QAction(QString("&%1 %2").arg(++number).arg(path), file);
        action->setObjectName(QString("FileRecent%1").arg(number));
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
        file->insertAction(before, action);
        m_recentActions.append(action);
    }
}

void TMainForm::UpdateWindowMenu()
{
    m_windowMenu->clear();
    for (const char* name : kWindowMenu)
        m_windowMenu->addAction(Action(name));
    const auto windows = m_mdi->subWindowList();
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        QAction* item = m_windowMenu->addAction(QString("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        item->setCheckable(true);
        item->setChecked(sub == m_mdi->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
    }
}

void TMainForm::FileNewExecute()
{
    m_frmNewFile->SetKinds(m_documents.OfferedKinds());
    if (m_prompts.RunDialog(*m_frmNewFile) != QDialog::Accepted)
        return;
    if (const auto kind = m_frmNewFile->Chosen())
        NewDocument(*kind);
}

void TMainForm::FileOpenExecute()
{
    const QString path = m_prompts.OpenFileName(texts::kOpenFilter);
    if (!path.isEmpty())
        OpenFile(path);
}

// ---- Exchanges ----

void TMainForm::SendHTTPServer(const QString& host, const QString& remoteHost, Endpoint endpoint,
                               const TPacket& request, ReplyHandler done)
{
    const std::string h = Latin1Bytes(host), r = Latin1Bytes(remoteHost);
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
    m_info->ShowText(info);
    const std::string h = Latin1Bytes(host), r = Latin1Bytes(remoteHost);
    QPointer<TMainForm> self(this);
    m_runner->Run<ExchangeReply>(
        [h, r, request](IPacketExchange& exchange) { return exchange.ExchangeVia(h, r, Endpoint::Admin, request); },
        [self, done](ExchangeReply reply) {
            if (!self)
                return;
            self->m_info->hide();
            if (!reply.Ok)
                self->m_prompts.Error(texts::kNoResponse);
            done(reply);
        });
}

void TMainForm::SinchronizeOptions()
{
    app::SinchronizeOptions(m_options, *m_runner);
}

void TMainForm::ShowNoFeature(const QString& feature)
{
    m_frmNoFeature->SetFeature(feature);
    m_prompts.RunDialog(*m_frmNoFeature);
}

// ---- Discovery ----

void TMainForm::DevicesSearchLocalExecute()
{
    if (m_searching)
        return;
    m_devicesModel->RemoveLocalRows();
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
    const TDeviceData& cells = m_devicesModel->Device(row);
    TDeviceData record;
    record.Name = cells.Name;
    record.Host = cells.Host;
    record.MAC = cells.MAC;
    record.Version = cells.Version;
    record.IP = cells.IP;
    record.RemoteHost = cells.RemoteHost;
    record.User = "admin";
    record.Flavour = cells.Flavour;
    return record;
}

void TMainForm::SetConnected(bool connected)
{
    m_connected = connected;
    QAction* action = Action("DevicesConnect");
    action->setChecked(connected);
    const ToggleText text = ConnectToggleText(connected, Latin1Text(m_connectedDevice.Name), Latin1Text(m_connectedDevice.MAC));
    action->setText(text.Caption);
    action->setStatusTip(text.Hint);
    action->setToolTip(widgets::PlainToolTip(text.Hint));
    action->setIcon(ConnectIcon(connected));
    m_sortModel->SetConnectedMAC(connected ? Latin1Text(m_connectedDevice.MAC) : QString());
    ApplicationUpdate();
    ActionListUpdate();
}

void TMainForm::DevicesConnectExecute()
{
    if (m_connected) {
        SetConnected(false);
        emit ConnectFinished(false);
        return;
    }
    // The toggle is pressed only once the gateway has accepted the password.
    Action("DevicesConnect")->setChecked(false);
    const int row = SelectedDeviceRow();
    if (row < 0 || m_runner->Busy())
        return;
    ConnectToDevice(RecordFromRow(row), [this](bool connected) {
        if (connected)
            SetConnected(true);
        else
            Action("DevicesConnect")->setChecked(false);
        ActionListUpdate();
        emit ConnectFinished(connected);
    });
}

void TMainForm::DevicesPropertiesExecute()
{
    const int row = SelectedDeviceRow();
    if (row < 0 || m_runner->Busy() || m_frmProperties->Busy()) {
        emit PropertiesFinished(false);
        return;
    }
    TDeviceData record = m_devicesModel->Device(row);
    record.DHCP = record.DHCP || record.IP == kZeroAddress;
    if (IsNotManageableModel(record.Version)) {
        m_frmVersion->SetMessage(QString(texts::kNotManageable) + texts::kSupportEmail,
                                 texts::kDeviceVersion + Latin1Text(record.Version));
        m_prompts.RunDialog(*m_frmVersion);
        emit PropertiesFinished(false);
        return;
    }
    QPointer<TMainForm> self(this);
    m_frmProperties->Initialize(record, [self](bool ok) {
        if (!self)
            return;
        if (ok)
            self->m_prompts.RunDialog(*self->m_frmProperties);
        self->ActionListUpdate();
        emit self->PropertiesFinished(ok);
    });
}

void TMainForm::ConnectToDevice(const TDeviceData& record, std::function<void(bool)> done)
{
    // A password remembered for this gateway is not asked again; the gateway still checks it.
    QString password;
    bool remember = false;
    if (const auto remembered = m_sessionPasswords.find(record.MAC); remembered != m_sessionPasswords.end()) {
        password = remembered->second;
    } else {
        m_frmPassword->OfferRemember(true);
        const int answer = m_prompts.RunDialog(*m_frmPassword);
        password = m_frmPassword->Password();
        remember = m_frmPassword->Remember();
        m_frmPassword->OfferRemember(false);
        if (answer != QDialog::Accepted || RefusedAsGatewayText(m_prompts, {password})) {
            done(false);
            return;
        }
    }
    m_connectedDevice = record;

    ConnectGate gate;
    try {
        gate = CheckConnectGates(record.Name, record.Version, record.Flavour);
    } catch (const ConversionError& error) {
        m_prompts.Error(QString::fromStdString(error.what()));
        done(false);
        return;
    }
    ApplyConnectGate(gate, m_connectedDevice);
    if (gate.Result != ConnectGate::Verdict::Proceed) {
        const VersionNotice notice = ConnectVersionNotice(gate);
        m_frmVersion->SetMessage(notice.Message, notice.VersionLine);
        const int closedBy = m_prompts.RunDialog(*m_frmVersion);
        // A firmware newer than this release may still be tried when the dialog is dismissed.
        if (gate.Result != ConnectGate::Verdict::TooOld || closedBy == QDialog::Accepted) {
            done(false);
            return;
        }
    }

    QPointer<TMainForm> self(this);
    SendHTTPAdminServer(texts::kConnecting, Latin1Text(m_connectedDevice.IP), Latin1Text(m_connectedDevice.RemoteHost),
                        AdminPasswordRequest(),
                        [self, password, remember, mac = record.MAC, done](const ExchangeReply& reply) {
                            if (!self)
                                return;
                            switch (CheckAdminPassword(reply, Latin1Bytes(password))) {
                            case PasswordCheck::NoResponse:
                                self->m_prompts.Error(texts::kUnableToConnect);
                                done(false);
                                return;
                            case PasswordCheck::WrongPassword:
                                // Changed on the gateway since: asked again next time.
                                self->m_sessionPasswords.erase(mac);
                                self->m_prompts.Error(texts::kWrongPassword);
                                done(false);
                                return;
                            case PasswordCheck::Accepted:
                                break;
                            }
                            if (remember)
                                self->m_sessionPasswords[mac] = password;
                            self->m_connectedDevice.Password = Latin1Bytes(password);
                            const QString id =
                                Latin1Text(self->m_connectedDevice.Name) + "/" + Latin1Text(self->m_connectedDevice.MAC);
                            self->m_prompts.Information(QString(texts::kConnected).replace("%s", id));
                            done(true);
                        });
}

// ---- Sending and fetching ----

void TMainForm::ConfigurationSendToKavroExecute()
{
    TMDIChild* doc = ActiveDocument();
    if (!m_connected || !doc)
        return;
    if (!KindMatchesFlavour(doc->Kind(), m_connectedDevice.Flavour)) {
        m_prompts.Error(texts::kFlavourMismatch);
        return;
    }
    doc->SendToKavro(m_connectedDevice);
}

void TMainForm::ConfigurationGetFromKavroExecute()
{
    if (!m_connected)
        return;
    if (TMDIChild* doc = NewDocument(ConfigurationKindOfFlavour(m_connectedDevice.Flavour)))
        doc->GetFromKavro(m_connectedDevice);
}

void TMainForm::WebSiteSendToKavroExecute()
{
    TMDIChild* doc = ActiveDocument();
    if (m_connected && doc && doc->Kind() == DocumentKind::Site)
        doc->SendToKavro(m_connectedDevice);
}

void TMainForm::WebSiteGetFromKavroExecute()
{
    if (!m_connected)
        return;
    if (TMDIChild* doc = NewDocument(DocumentKind::Site))
        doc->GetFromKavro(m_connectedDevice);
}

// ---- Tools ----

void TMainForm::ToolsTagMonitorExecute()
{
    if (!m_connected)
        return;
    m_frmMonitor->SetDevice(m_connectedDevice);
    m_prompts.RunDialog(*m_frmMonitor);
}

void TMainForm::ToolsOptionsExecute()
{
    if (m_prompts.RunDialog(*m_frmOptions) == QDialog::Accepted)
        SinchronizeOptions();
}

void TMainForm::ToolsAboutExecute()
{
    m_prompts.RunDialog(*m_frmAbout);
}

}  // namespace qvs::app
