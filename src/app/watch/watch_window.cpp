/*
 * Runs a watch document: a list of gateway tags shown as table rows and polled on a single-shot
 * timer, with charted values kept in a chart model and drawn by the chart widget. After a file
 * opens, its gateways are checked once the window is shown (a password per gateway, an admin
 * password exchange, then a fresh tag list), and only then does watching start. Each tick asks the
 * poller for a plan, runs it on the host's runner, hands the answers back to the poller, appends
 * the resulting points to the chart and restarts the timer. The flags m_checking and m_tickRunning
 * keep rows, Play and ticks from overlapping.
 */
#include "watch/watch_window.h"

#include "common/app_texts.h"
#include "common/button_row.h"
#include "common/gateway_runner.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "device/gateway_login.h"
#include "device/password_dialog.h"
#include "device/version_dialog.h"
#include "latin1_text.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/value_chart.h"
#include "monitor/write_value_dialog.h"
#include "monitor_texts.h"
#include "options/options_access.h"
#include "tag_list_download.h"
#include "text_format.h"
#include "watch/pick_tags_dialog.h"
#include "watch/watch_chart.h"
#include "watch/watch_host.h"
#include "watch/watch_texts.h"
#include "watch_file.h"
#include "watch_poller.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace qvs::app {
namespace {

using monitor::ChartAxis;
using monitor::MonitorState;
using widgets::Text;
namespace wt = texts::watch_window;

// Column indexes of the table, in the order of the texts' column titles; ColCount sizes the width
// table and the colour loop.
enum Column { ColGateway, ColTag, ColKind, ColValue, ColStatus, ColAlarm, ColLastUpdate, ColOnChart, ColCount };

using widgets::Button;

// Shows a gateway as its name followed by its label in brackets, in the table and in dialog
// titles.
QString GatewayText(const TDeviceData& gateway)
{
    return Latin1Text(gateway.Name) + " (" + Latin1Text(monitor::GatewayLabel(gateway)) + ")";
}

}  // namespace

// The poller, apart from the window's declaration so the header needs no knowledge of it.
struct TMDIWatch::Polling {
    // Held by pointer so the window's declaration needs no poller type.
    monitor::TWatchPoller Poller;
};

// Builds the dialogs, the controls and their layout, then wires the signals; the chart widget
// draws m_chart, which it holds by reference.
TMDIWatch::TMDIWatch(IPrompts& prompts, IWatchHost& host, QWidget* parent)
    : TMDIChild(prompts, parent), m_host(host), m_polling(std::make_unique<Polling>())
{
    setObjectName("TMDIWatch");

    m_frmGetTagConfig = new TfrmGetTagConfig(m_host.Runner(), m_host.Options(), Prompts(), this);
    m_frmPickTags = new TfrmPickTags(this);
    m_frmWriteValue = new TfrmWriteValue(Prompts(), this);
    m_frmPassword = new TfrmPassword(this);
    m_frmVersion = new TfrmVersion(this);
    // The login helper uses the version dialog created just above, so that dialog must exist
    // first.
    m_login = std::make_unique<TGatewayLogin>(Prompts(), *m_frmVersion);

    m_btnAddTags = Button(wt::kButtonAddTags, "btnAddTags");
    m_btnRemove = Button(wt::kButtonRemove, "btnRemove");
    m_btnUp = Button(wt::kButtonUp, "btnUp");
    m_btnDown = Button(wt::kButtonDown, "btnDown");
    // The spin box takes the list's own limits and starts from the list's interval.
    m_spnInterval = widgets::Named(new QSpinBox, "spnInterval");
    m_spnInterval->setRange(monitor::TWatchList::kMinIntervalMs, monitor::TWatchList::kMaxIntervalMs);
    m_spnInterval->setSingleStep(100);
    m_spnInterval->setSuffix(Text(wt::kIntervalSuffix));
    m_spnInterval->setValue(m_list.IntervalMs());
    auto* intervalLabel = new QLabel(Text(wt::kLabelInterval));
    intervalLabel->setBuddy(m_spnInterval);
    m_cboWindow = widgets::Named(new QComboBox, "cboWindow");
    for (size_t i = 0; i < std::size(wt::kWindowSeconds); ++i)
        m_cboWindow->addItem(Text(wt::kWindowCaptions[i]), wt::kWindowSeconds[i]);
    auto* windowLabel = new QLabel(Text(wt::kLabelWindow));
    windowLabel->setBuddy(m_cboWindow);
    auto* top = new QHBoxLayout;
    for (QPushButton* button : {m_btnAddTags, m_btnRemove, m_btnUp, m_btnDown})
        top->addWidget(button);
    top->addStretch();
    top->addWidget(intervalLabel);
    top->addWidget(m_spnInterval);
    top->addSpacing(12);
    top->addWidget(windowLabel);
    top->addWidget(m_cboWindow);

    m_lstRows = widgets::Named(new QTreeWidget, "lstRows");
    QStringList headers;
    for (const char* title : wt::kWatchColumns)
        headers << Text(title);
    m_lstRows->setHeaderLabels(headers);
    m_lstRows->setRootIsDecorated(false);
    m_lstRows->setUniformRowHeights(true);
    m_lstRows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstRows->header()->setStretchLastSection(false);
    // Room for a handful of rows above the chart.
    m_lstRows->setMinimumHeight(7 * m_lstRows->fontMetrics().height() + 16);
    // Widths per column, indexed by Column; ColCount fixes the array's length.
    const int widths[ColCount] = {200, 110, 60, 90, 170, 100, 100, 70};
    for (int column = 0; column < ColCount; ++column)
        m_lstRows->setColumnWidth(column, widths[column]);

    m_btnPlay = Button(monitor_texts::kButtonPlay, "btnPlay");
    m_btnPause = Button(monitor_texts::kButtonPause, "btnPause");
    m_btnStop = Button(monitor_texts::kButtonStop, "btnStop");
    m_btnWrite = Button(monitor_texts::kButtonWrite, "btnWrite");
    m_btnAck = Button(monitor_texts::kButtonAck, "btnAck");
    m_btnLeftAxis = Button(wt::kButtonLeftAxis, "btnLeftAxis");
    m_btnRightAxis = Button(wt::kButtonRightAxis, "btnRightAxis");
    m_btnRecord = Button(monitor_texts::kButtonRecord, "btnRecord");
    m_btnExportPicture = Button(wt::kButtonExportPicture, "btnExportPicture");
    // Four groups of buttons, 12 pixels apart.
    QHBoxLayout* buttons = widgets::ButtonRow({{m_btnPlay, m_btnPause, m_btnStop},
                                               {m_btnWrite, m_btnAck},
                                               {m_btnLeftAxis, m_btnRightAxis},
                                               {m_btnRecord, m_btnExportPicture}},
                                              12);
    m_lblWatchStatus = widgets::OutsideTextLabel("lblWatchStatus");
    m_lblRecording = widgets::OutsideTextLabel("lblRecording");
    auto* status = new QHBoxLayout;
    status->addWidget(m_lblWatchStatus);
    status->addSpacing(24);
    status->addWidget(m_lblRecording, 1);

    m_chtWatch = widgets::Named(new TWatchChart(m_chart), "chtWatch");
    auto* chartGroup = widgets::Named(new QGroupBox(Text(wt::kWatchChartTitle)), "grpChart");
    auto* chartLayout = new QVBoxLayout(chartGroup);
    chartLayout->addWidget(m_chtWatch);

    auto* upper = new QWidget;
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addLayout(top);
    upperLayout->addWidget(m_lstRows);
    upperLayout->addLayout(buttons);
    upperLayout->addLayout(status);
    auto* splitter = widgets::Named(new QSplitter(Qt::Vertical), "splWatch");
    splitter->addWidget(upper);
    splitter->addWidget(chartGroup);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    m_timer.setObjectName("TimerWatch");
    // Single-shot, since each tick restarts the timer itself when it ends.
    m_timer.setSingleShot(true);
    // A coarse timer may fire 5% early or late; the period is part of what the user sees.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TMDIWatch::TimerTick);

    connect(m_btnAddTags, &QPushButton::clicked, this, &TMDIWatch::btnAddTagsClick);
    connect(m_btnRemove, &QPushButton::clicked, this, &TMDIWatch::btnRemoveClick);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { btnMoveClick(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { btnMoveClick(1); });
    connect(m_btnPlay, &QPushButton::clicked, this, &TMDIWatch::btnPlayClick);
    connect(m_btnPause, &QPushButton::clicked, this, &TMDIWatch::btnPauseClick);
    connect(m_btnStop, &QPushButton::clicked, this, &TMDIWatch::btnStopClick);
    connect(m_btnWrite, &QPushButton::clicked, this, &TMDIWatch::btnWriteClick);
    connect(m_btnAck, &QPushButton::clicked, this, &TMDIWatch::btnAckClick);
    connect(m_btnLeftAxis, &QPushButton::clicked, this, [this] { btnAxisClick(ChartAxis::Left); });
    connect(m_btnRightAxis, &QPushButton::clicked, this, [this] { btnAxisClick(ChartAxis::Right); });
    connect(m_btnRecord, &QPushButton::clicked, this, &TMDIWatch::btnRecordClick);
    connect(m_btnExportPicture, &QPushButton::clicked, this, &TMDIWatch::btnExportPictureClick);
    connect(m_lstRows, &QTreeWidget::itemSelectionChanged, this, &TMDIWatch::ShowState);
    connect(m_lstRows, &QTreeWidget::itemChanged, this, &TMDIWatch::OnRowItemChanged);
    // Setting the spin box to the list's own value (as Open does) changes nothing and leaves the
    // document saved; a value the list refuses is not marked either.
    connect(m_spnInterval, &QSpinBox::valueChanged, this, [this](int ms) {
        if (ms != m_list.IntervalMs() && m_list.SetIntervalMs(ms))
            Changed();
    });
    // The chart takes every chosen span at once; the document is marked changed only when the
    // list's span really changes.
    connect(m_cboWindow, &QComboBox::currentIndexChanged, this, [this](int index) {
        const int seconds = m_cboWindow->itemData(index).toInt();
        m_chart.SetSpan(seconds);
        m_chtWatch->update();
        if (seconds != m_list.SpanSeconds() && m_list.SetSpanSeconds(seconds))
            Changed();
    });
}

// Wraps a job that needs only the exchange and stop token into the runner's form, passing no
// progress observer; the handle goes into m_job, which Pause, Stop, closing and the destructor act
// on.
template <class Result>
void TMDIWatch::RunExchange(std::function<Result(IPacketExchange&, const StopToken&)> job,
                            std::function<void(Result)> done)
{
    m_job = m_host.Runner().Start<Result>(
        [job = std::move(job)](IPacketExchange& exchange, IProgressObserver&, const StopToken& stop) {
            return job(exchange, stop);
        },
        {}, std::move(done));
}

// Stops the timer so no tick starts while the window goes, and drops the pending job.
TMDIWatch::~TMDIWatch()
{
    m_timer.stop();
    m_job.Drop();
}

// ---- The document ----

void TMDIWatch::New(const QString& fileName)
{
    // A new document gets its name in the new-documents folder but no file, and counts as saved
    // until edited.
    SetFileName(NewDocumentFolder() + fileName);
    SetCaption(Text(wt::kWatchCaption) + " - " + QFileInfo(fileName).fileName());
    SetHasFile(false);
    BuildRows();
    SetSaved(true);
}

void TMDIWatch::Open(const QString& path)
{
    // On failure the window keeps nothing of the file and sets m_openFailed.
    const monitor::TWatchFileRead read = monitor::OpenWatchFile(QFile::encodeName(path).toStdString());
    if (!read.List) {
        // The file's own name leads the reason, so a list opened from the recent files is known.
        Prompts().Error(QFileInfo(path).fileName() + ": " + Text(monitor::WatchFileError(read)));
        m_openFailed = true;
        return;
    }
    // The whole list is replaced before any control is set from it.
    m_list = *read.List;
    SetFileName(path);
    SetCaption(Text(wt::kWatchCaption) + " - " + QFileInfo(path).fileName());
    SetHasFile(true);
    // The spin box handler sees the list's own value here and so does not mark the document
    // changed.
    m_spnInterval->setValue(m_list.IntervalMs());
    // A window the list offers no caption for (the file was written by hand) is offered as it is.
    if (m_cboWindow->findData(m_list.SpanSeconds()) < 0)
        m_cboWindow->addItem(QString::number(m_list.SpanSeconds()) + " s", m_list.SpanSeconds());
    // The combo box signals only when its index changes, so the span is also set on the chart
    // directly below.
    m_cboWindow->setCurrentIndex(m_cboWindow->findData(m_list.SpanSeconds()));
    m_chart.SetSpan(m_list.SpanSeconds());
    BuildRows();
    SetSaved(true);
    // Its gateways are checked once the window is up.
    m_loginsPending = !m_list.Rows().empty();
}

bool TMDIWatch::UpdateFile()
{
    return WriteFile(FileName());
}

bool TMDIWatch::SaveAs()
{
    // An empty path means the dialog was cancelled.
    const QString path = Prompts().SaveFileName(Text(wt::kWatchFilter), "kwl", FileName());
    if (path.isEmpty())
        return false;
    if (!WriteFile(path))
        return false;
    // The name is set only after a successful write; because WriteFile compared against the old
    // name, it is notified here.
    SetFileName(path);
    SetCaption(Text(wt::kWatchCaption) + " - " + QFileInfo(path).fileName());
    SetHasFile(true);
    NotifyFileWritten();
    return true;
}

bool TMDIWatch::WriteFile(const QString& path)
{
    if (!monitor::SaveWatchFile(m_list, QFile::encodeName(path).toStdString())) {
        // A failed write reports the path in the same text as a failed recording and leaves the
        // saved state as it was.
        Prompts().Error(Text(FormatText(monitor_texts::kCannotRecord, path.toStdString())));
        return false;
    }
    SetSaved(true);
    if (path == FileName())
        NotifyFileWritten();
    return true;
}

void TMDIWatch::Changed()
{
    SetSaved(false);
}

// Runs the gateway checks of an opened list once. The zero-delay call lets the window appear
// before the password dialogs.
void TMDIWatch::showEvent(QShowEvent* event)
{
    TMDIChild::showEvent(event);
    if (!m_loginsPending)
        return;
    m_loginsPending = false;
    QTimer::singleShot(0, this, [this] {
        CheckGateways([this](bool) {
            m_loginsDone = true;
            // Watching starts only if nothing started it meanwhile and the list still has rows; it
            // starts whether or not every gateway passed.
            if (m_polling->Poller.State() == MonitorState::Stopped && !m_list.Rows().empty())
                StartWatching();
        });
    });
}

// Polling ends only when the close was accepted, so a refused close keeps watching.
void TMDIWatch::closeEvent(QCloseEvent* event)
{
    TMDIChild::closeEvent(event);
    if (event->isAccepted()) {
        m_timer.stop();
        m_job.Drop();
        m_polling->Poller.Stop();
    }
}

// ---- The table ----

void TMDIWatch::BuildRows()
{
    // Signals are blocked so that setting check states does not reach OnRowItemChanged; the
    // selection is kept by position.
    const QSignalBlocker blocker(m_lstRows);
    const int selected = SelectedPosition();
    m_lstRows->clear();
    for (size_t i = 0; i < m_list.Rows().size(); ++i) {
        auto* item = new QTreeWidgetItem(m_lstRows);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        ShowRow(static_cast<int>(i));
    }
    if (selected >= 0 && selected < m_lstRows->topLevelItemCount())
        m_lstRows->setCurrentItem(m_lstRows->topLevelItem(selected));
    // The chart series and buttons follow the rebuilt rows.
    ShowChartSeries();
    ShowState();
}

// Fills one row from the list and the poller's display for its id; also called after each tick.
void TMDIWatch::ShowRow(int position)
{
    QTreeWidgetItem* item = m_lstRows->topLevelItem(position);
    const monitor::TWatchRow& row = m_list.Rows()[static_cast<size_t>(position)];
    const TDeviceData& gateway = m_list.Gateways()[row.Gateway];
    const monitor::TWatchRowDisplay& shown = m_polling->Poller.Display(row.Id);
    const QSignalBlocker blocker(m_lstRows);
    item->setText(ColGateway, GatewayText(gateway));
    item->setText(ColTag, Latin1Text(row.TagName));
    item->setText(ColKind, Text(monitor::KindLabel(row.Kind)));
    item->setText(ColValue, Text(shown.Value));
    item->setText(ColStatus, Text(shown.Status));
    item->setText(ColAlarm, Text(shown.Alarm));
    item->setText(ColLastUpdate, shown.LastUpdate.isValid() ? shown.LastUpdate.toString("HH:mm:ss") : QString());
    item->setCheckState(ColOnChart, row.OnChart ? Qt::Checked : Qt::Unchecked);
    // A greyed display dims every column, and the alarm colour is then not applied.
    const QColor text = m_lstRows->palette().color(shown.Greyed() ? QPalette::Disabled : QPalette::Active,
                                                   QPalette::Text);
    for (int column = 0; column < ColCount; ++column)
        item->setForeground(column, text);
    if (const auto alarm = monitor::GetAlarmColor(shown.AlarmState); alarm && !shown.Greyed())
        item->setForeground(ColAlarm, ColorOf(*alarm));
    // The row's colour on the chart, beside its check box.
    QPixmap swatch(12, 12);
    swatch.fill(ColorOf(row.Colour));
    item->setIcon(ColOnChart, QIcon(swatch));
}

void TMDIWatch::OnRowItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != ColOnChart)
        return;
    // The item's position gives the row id; a change matching the row, as when rows are refilled,
    // is ignored.
    const int position = m_lstRows->indexOfTopLevelItem(item);
    if (position < 0)
        return;
    const unsigned id = m_list.Rows()[static_cast<size_t>(position)].Id;
    monitor::TWatchRow* row = m_list.Row(id);
    const bool on = item->checkState(ColOnChart) == Qt::Checked;
    if (!row || row->OnChart == on)
        return;
    row->OnChart = on;
    ShowChartSeries();
    Changed();
}

// The current item counts only while it is also selected; otherwise -1.
int TMDIWatch::SelectedPosition() const
{
    QTreeWidgetItem* item = m_lstRows->currentItem();
    return item && item->isSelected() ? m_lstRows->indexOfTopLevelItem(item) : -1;
}

const monitor::TWatchRow* TMDIWatch::SelectedRow() const
{
    const int position = SelectedPosition();
    return position >= 0 ? &m_list.Rows()[static_cast<size_t>(position)] : nullptr;
}

// Sends every row, charted or not, to the chart model in table order. A row whose axis is still
// undecided gets no choice, so the range rule places it.
void TMDIWatch::ShowChartSeries()
{
    std::vector<TWatchChartModel::SeriesInfo> series;
    for (const monitor::TWatchRow& row : m_list.Rows()) {
        TWatchChartModel::SeriesInfo info;
        info.Id = static_cast<int>(row.Id);
        info.Label = m_list.ColumnTitle(row);
        info.Color = row.Colour;
        info.Digital = row.Kind == monitor::TagKind::Digital;
        if (!m_axisUndecided.count(row.Id))
            info.Chosen = row.Axis;
        info.Charted = row.OnChart;
        series.push_back(std::move(info));
    }
    m_chart.SetSeries(series);
    m_chtWatch->update();
}

// Play is allowed when stopped with rows, no tick under way and no check running, or when paused;
// Record is allowed while polling and not yet recording.
void TMDIWatch::ShowState()
{
    const MonitorState state = m_polling->Poller.State();
    const bool stopped = state == MonitorState::Stopped;
    // The rows stay as they are while they are polled and while their gateways are checked.
    const bool editable = stopped && !m_checking;
    const int position = SelectedPosition();
    const int rows = static_cast<int>(m_list.Rows().size());
    m_btnAddTags->setEnabled(editable);
    m_btnRemove->setEnabled(editable && position >= 0);
    m_btnUp->setEnabled(editable && position > 0);
    m_btnDown->setEnabled(editable && position >= 0 && position + 1 < rows);
    m_btnPlay->setEnabled(stopped ? rows > 0 && !m_tickRunning && !m_checking : state == MonitorState::Paused);
    m_btnPause->setEnabled(state == MonitorState::Running);
    m_btnStop->setEnabled(!stopped);
    m_btnWrite->setEnabled(state == MonitorState::Running && position >= 0);
    m_btnAck->setEnabled(state == MonitorState::Running && position >= 0);
    m_btnLeftAxis->setEnabled(position >= 0);
    m_btnRightAxis->setEnabled(position >= 0);
    m_btnRecord->setEnabled(!stopped && !m_polling->Poller.Recording());
    m_lblWatchStatus->setText(Text(stopped                             ? monitor_texts::kMonitorStopped
                                   : state == MonitorState::Running ? wt::kWatchRunning
                                                                    : wt::kWatchPaused));
    m_lblRecording->setText(m_polling->Poller.Recording()
                                ? Text(FormatText(monitor_texts::kRecordingTo, m_polling->Poller.RecordingPath()))
                                : QString());
}

// ---- Rows ----

void TMDIWatch::btnAddTagsClick()
{
    // Checked again here because the button state may lag the poller's.
    if (m_polling->Poller.State() != MonitorState::Stopped || m_checking)
        return;
    const std::optional<TDeviceData> gateway = m_host.ConnectedGateway();
    if (!gateway) {
        Prompts().Information(Text(wt::kAddTagsNotConnected));
        return;
    }
    m_frmGetTagConfig->SetDevice(*gateway);
    // Cancelling either dialog, or a gateway with no tags, adds nothing.
    if (Prompts().RunDialog(*m_frmGetTagConfig) != QDialog::Accepted || m_frmGetTagConfig->Tags().empty())
        return;
    const std::vector<monitor::TTagConfigInfo> tags = m_frmGetTagConfig->Tags();
    m_frmPickTags->SetTags(GatewayText(*gateway), tags);
    if (Prompts().RunDialog(*m_frmPickTags) != QDialog::Accepted)
        return;
    // The password was checked at connect; the list keeps the record without it.
    const size_t index = m_list.AddGateway(*gateway);
    // The gateway just used is marked checked, so Play asks no password for it.
    m_checkedGateways.insert(GatewayKey(*gateway));
    m_polling->Poller.ApplyGatewayTags(m_list, index, tags);
    bool added = false;
    // Tags already listed for this gateway are skipped; a zero id from AddRow means no row was
    // added. New rows take their axis later from their values.
    for (int picked : m_frmPickTags->Picked()) {
        const auto& tag = tags[static_cast<size_t>(picked)];
        const bool listed = std::any_of(m_list.Rows().begin(), m_list.Rows().end(), [&](const monitor::TWatchRow& r) {
            return r.Gateway == index && r.TagIndex == picked;
        });
        if (listed)
            continue;
        if (const unsigned id = m_list.AddRow(index, picked, tag.Name, tag.Kind)) {
            m_axisUndecided.insert(id);
            added = true;
        }
    }
    BuildRows();
    if (added) {
        // The last row, where new rows go, is selected, and only real additions mark the document
        // changed.
        m_lstRows->setCurrentItem(m_lstRows->topLevelItem(m_lstRows->topLevelItemCount() - 1));
        Changed();
    }
}

void TMDIWatch::btnRemoveClick()
{
    const monitor::TWatchRow* row = SelectedRow();
    if (!row || m_polling->Poller.State() != MonitorState::Stopped || m_checking)
        return;
    // The position is taken before removal so that the same position, or the new last row, is
    // selected afterwards.
    const int position = SelectedPosition();
    m_axisUndecided.erase(row->Id);
    m_list.RemoveRow(row->Id);
    BuildRows();
    const int count = m_lstRows->topLevelItemCount();
    if (count > 0)
        m_lstRows->setCurrentItem(m_lstRows->topLevelItem(std::min(position, count - 1)));
    Changed();
}

void TMDIWatch::btnMoveClick(int step)
{
    const int position = SelectedPosition();
    const int to = position + step;
    // A MoveRow that returns false leaves rows and selection as they are.
    if (position < 0 || m_polling->Poller.State() != MonitorState::Stopped || m_checking ||
        !m_list.MoveRow(static_cast<size_t>(position), static_cast<size_t>(to)))
        return;
    BuildRows();
    m_lstRows->setCurrentItem(m_lstRows->topLevelItem(to));
    Changed();
}

// Choosing an axis removes a row from the undecided set; even when the axis is unchanged, that
// turns the range rule's placement into a fixed choice, so only an already-decided row with the
// same axis returns early.
void TMDIWatch::btnAxisClick(ChartAxis axis)
{
    const monitor::TWatchRow* selected = SelectedRow();
    if (!selected)
        return;
    monitor::TWatchRow* row = m_list.Row(selected->Id);
    const bool decided = m_axisUndecided.erase(row->Id) > 0;
    if (row->Axis == axis && !decided)
        return;
    row->Axis = axis;
    ShowChartSeries();
    Changed();
}

// ---- Gateways of a reopened list ----

std::pair<std::string, std::string> TMDIWatch::GatewayKey(const TDeviceData& gateway)
{
    // A gateway is told apart by its IP and remote host, not by its name.
    return {gateway.IP, gateway.RemoteHost};
}

// Runs the gateway checks one after another and reports whether every gateway of the list passed;
// m_checking holds the rows and Play while they run.
void TMDIWatch::CheckGateways(std::function<void(bool)> done)
{
    // One round of checks at a time: Play pressed during one asks nothing more.
    if (m_checking)
        return;
    m_checking = true;
    ShowState();
    CheckNextGateway(0, [this, done = std::move(done)](bool all) {
        m_checking = false;
        ShowState();
        done(all);
    });
}

void TMDIWatch::CheckNextGateway(size_t index, std::function<void(bool)> done)
{
    const auto& gateways = m_list.Gateways();
    // Gateways already checked in this window are skipped, so a later round asks only those that
    // failed or are new.
    while (index < gateways.size() && m_checkedGateways.count(GatewayKey(gateways[index])))
        ++index;
    if (index >= gateways.size()) {
        // At the end, each gateway's online flag follows whether it passed, and done gets true
        // only when all did.
        bool all = true;
        for (const TDeviceData& gateway : gateways)
            all = all && m_checkedGateways.count(GatewayKey(gateway)) > 0;
        for (const TDeviceData& gateway : gateways)
            m_polling->Poller.SetGatewayOnline(gateway, m_checkedGateways.count(GatewayKey(gateway)) > 0);
        emit LoginsFinished(all);
        done(all);
        return;
    }
    TDeviceData record = gateways[index];
    // Moves on to the next gateway; its argument is not used, since the checked set alone decides
    // the outcome.
    const auto next = [this, index, done](bool) { CheckNextGateway(index + 1, done); };
    m_frmPassword->setWindowTitle(Text(texts::kPasswordCaption) + " - " + GatewayText(record));
    const int answer = Prompts().RunDialog(*m_frmPassword);
    const QString password = m_frmPassword->Password();
    // A cancelled dialog, a refused password text or a login gate that fails counts as a failure
    // and moves on without an exchange.
    if (answer != QDialog::Accepted || RefusedAsGatewayText(Prompts(), {password}) || !m_login->PassGates(record)) {
        next(false);
        return;
    }
    RunExchange<ExchangeReply>(
        [ip = record.IP, remote = record.RemoteHost](IPacketExchange& exchange, const StopToken&) {
            return exchange.ExchangeVia(ip, remote, Endpoint::Admin, AdminPasswordRequest());
        },
        [this, record, password, next](ExchangeReply reply) {
            // A missing reply is reported, and the verdict still decides whether the gateway
            // passes.
            if (!reply.Ok)
                Prompts().Error(texts::kNoResponse);
            if (m_login->Verdict(reply, password) != PasswordCheck::Accepted) {
                next(false);
                return;
            }
            m_checkedGateways.insert(GatewayKey(record));
            // The tags may have changed on the gateway since the list was saved.
            RunExchange<monitor::TagListResult>(
                [record](IPacketExchange& exchange, const StopToken& stop) {
                    SilentProgress observer;  // the watch shows no progress for it
                    return monitor::TTagListDownload(exchange, record, observer, stop).PoblateTagsList();
                },
                [this, record, next](monitor::TagListResult result) {
                    // The gateway is looked up again by key when the download ends; if the
                    // download fails, the gateway still counts as checked.
                    const auto& gateways = m_list.Gateways();
                    const auto found = std::find_if(gateways.begin(), gateways.end(), [&](const TDeviceData& g) {
                        return GatewayKey(g) == GatewayKey(record);
                    });
                    if (result.Ok && found != gateways.end()) {
                        m_polling->Poller.ApplyGatewayTags(
                            m_list, static_cast<size_t>(std::distance(gateways.begin(), found)), result.Tags);
                        BuildRows();
                    }
                    next(true);
                });
        });
}

// ---- Watching ----

void TMDIWatch::btnPlayClick()
{
    const MonitorState state = m_polling->Poller.State();
    if (state == MonitorState::Running || m_list.Rows().empty())
        return;
    // From Paused, the poller resumes and the timer restarts unless a tick is still finishing,
    // since that tick restarts it.
    if (state == MonitorState::Paused) {
        m_polling->Poller.Play();
        if (!m_tickRunning)
            m_timer.start(m_list.IntervalMs());
        ShowState();
        return;
    }
    // Gateways of a reopened list, or whose check failed before, are asked first.
    CheckGateways([this](bool) {
        if (m_polling->Poller.State() == MonitorState::Stopped)
            StartWatching();
    });
}

void TMDIWatch::StartWatching()
{
    // Nothing starts while a tick is under way or when the poller refuses to play.
    if (m_tickRunning || !m_polling->Poller.Play())
        return;
    SinchronizeOptions(m_host.Options(), m_host.Runner());
    // Each start begins the chart's clock and points anew.
    m_chart.ClearPoints();
    BuildRows();
    // The first tick goes at once; the interval runs from the end of each.
    TimerTick();
}

void TMDIWatch::btnPauseClick()
{
    if (!m_polling->Poller.Pause())
        return;
    m_timer.stop();
    // The rest of a tick under way is not asked.
    m_job.Stop();
    ShowState();
}

void TMDIWatch::btnStopClick()
{
    if (!m_polling->Poller.Stop())
        return;
    m_timer.stop();
    m_job.Stop();
    ShowState();
}

void TMDIWatch::TimerTick()
{
    // Stops the timer first, since StartWatching also calls this directly.
    m_timer.stop();
    if (m_tickRunning || m_polling->Poller.State() != MonitorState::Running)
        return;
    m_tickRunning = true;
    // The plan is captured by value, so the exchange and EndTick work from the same plan.
    const monitor::TWatchTickPlan plan = m_polling->Poller.BeginTick(m_list);
    emit TickStarted();
    ShowState();
    RunExchange<monitor::TWatchTickAnswers>(
        [plan](IPacketExchange& exchange, const StopToken& stop) {
            return monitor::RunWatchTick(exchange, plan, stop);
        },
        [this, plan](monitor::TWatchTickAnswers answers) {
            const monitor::TWatchTickReport report = m_polling->Poller.EndTick(plan, answers);
            for (const monitor::TWatchPoint& point : report.Points)
                m_chart.Append(static_cast<int>(point.Row), point.Seconds, point.Value);
            // A row added in this window takes its axis by the range rule once it shows values.
            if (!m_axisUndecided.empty()) {
                // Axes are resolved once, index for index with the charted series; a row is fixed
                // to its resolved axis the first time it has points, and written to the list only
                // if that axis differs.
                const auto charted = m_chart.Charted();
                const auto axes = m_chart.Axes();
                for (size_t i = 0; i < charted.size(); ++i) {
                    const unsigned id = static_cast<unsigned>(charted[i]->Id);
                    if (!charted[i]->Points.empty() && m_axisUndecided.erase(id))
                        if (monitor::TWatchRow* row = m_list.Row(id); row && row->Axis != axes[i]) {
                            row->Axis = axes[i];
                            Changed();
                        }
                }
            }
            for (int i = 0; i < m_lstRows->topLevelItemCount(); ++i)
                ShowRow(i);
            ShowChartSeries();
            // The tick is marked finished before error dialogs, so the buttons allow Play again
            // while they are shown.
            m_tickRunning = false;
            for (const std::string& message : report.Messages)
                Prompts().Error(Text(message));
            emit TickFinished();
            // The interval runs from the end of this tick; a Pause or Stop meanwhile ends it here.
            if (m_polling->Poller.State() == MonitorState::Running)
                m_timer.start(m_list.IntervalMs());
            ShowState();
        });
}

// ---- Write, acknowledge, record, picture ----

void TMDIWatch::btnWriteClick()
{
    const monitor::TWatchRow* row = SelectedRow();
    if (!row || m_polling->Poller.State() != MonitorState::Running)
        return;
    const unsigned id = row->Id;
    const monitor::TWatchRowDisplay& shown = m_polling->Poller.Display(id);
    // The dialog starts from the value on display for the row.
    m_frmWriteValue->SetTag(Latin1Text(row->TagName), row->Kind, monitor::InitialWriteValue(row->Kind, shown.Value));
    if (Prompts().RunDialog(*m_frmWriteValue) == QDialog::Accepted)
        m_polling->Poller.RequestWrite(m_list, id, m_frmWriteValue->Value());
}

void TMDIWatch::btnAckClick()
{
    if (const monitor::TWatchRow* row = SelectedRow(); row && m_polling->Poller.State() == MonitorState::Running)
        m_polling->Poller.RequestAck(m_list, row->Id);
}

void TMDIWatch::btnRecordClick()
{
    if (m_polling->Poller.State() == MonitorState::Stopped || m_polling->Poller.Recording())
        return;
    // An empty path means the dialog was cancelled; a message from the poller is shown as an
    // error.
    const QString path = Prompts().SaveFileName(Text(monitor_texts::kRecordFilter), "csv", QString());
    if (path.isEmpty())
        return;
    if (const auto message = m_polling->Poller.StartRecording(m_list, QFile::encodeName(path).toStdString()))
        Prompts().Error(Text(*message));
    ShowState();
}

void TMDIWatch::btnExportPictureClick()
{
    const QString path = Prompts().SaveFileName(Text(wt::kPictureFilter), "png", QString());
    if (path.isEmpty())
        return;
    // Saves the chart as it is drawn now, at its size, as PNG.
    if (!m_chtWatch->Picture().save(path, "PNG"))
        Prompts().Error(Text(FormatText(monitor_texts::kCannotRecord, path.toStdString())));
}

}  // namespace qvs::app
