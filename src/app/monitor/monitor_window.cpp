/*
 * Builds the tag monitor window and runs its scan. Showing the window resets the scan. Once the
 * event loop turns, it downloads the tag list through the tag-config dialog and fills the list
 * from it. Play arms a single-shot timer. Each timeout starts one exchange on the runner with
 * copies of the scan request and the device addresses. OnTickDone hands the reply to m_scan,
 * refreshes the fields and chart, writes a CSV row, and re-arms the timer only while still
 * Running. m_tickRunning keeps at most one exchange under way, and ShowState derives every button
 * from the scan state, the list selection and the recorder.
 */
#include "monitor/monitor_window.h"

#include "common/button_row.h"
#include "common/gateway_runner.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/value_chart.h"
#include "monitor/write_value_dialog.h"
#include "options/options_access.h"
#include "monitor_texts.h"
#include "text_format.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvs::app {
namespace {

using monitor::MonitorState;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Adds a read-only line edit under the label and returns it so the constructor can keep it; the
// object name lets it be found by name.
QLineEdit* Field(QFormLayout* form, const char* label, const char* name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    form->addRow(Text(label), field);
    return field;
}

using widgets::Button;

}  // namespace

TfrmMonitor::TfrmMonitor(GatewayRunner& runner, IOptionsAccess& options, IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_runner(runner), m_options(options), m_prompts(prompts)
{
    setObjectName("TfrmMonitor");
    setWindowTitle(Text(monitor_texts::kMonitorTitle));
    setModal(true);

    // Both child dialogs are made once and parented to this window. The tag-config dialog is given
    // the same runner, so its download is queued with the monitor's own exchanges.
    m_frmWriteValue = new TfrmWriteValue(m_prompts, this);
    m_frmGetTagConfig = new TfrmGetTagConfig(m_runner, m_options, m_prompts, this);

    auto* deviceGroup = new QGroupBox(Text(monitor_texts::kGroupDevice));
    deviceGroup->setObjectName("grpDevice");
    auto* deviceForm = new QFormLayout(deviceGroup);
    m_txtDevice = Field(deviceForm, monitor_texts::kLabelDevice, "txtDevice");
    m_txtHostName = Field(deviceForm, monitor_texts::kLabelHostName, "txtHostName");
    m_txtMAC = Field(deviceForm, monitor_texts::kLabelMac, "txtMAC");
    m_txtFirmware = Field(deviceForm, monitor_texts::kLabelFirmware, "txtFirmware");

    auto* tagsGroup = new QGroupBox(Text(monitor_texts::kGroupTags));
    auto* tagsLayout = new QVBoxLayout(tagsGroup);
    m_lstTags = new QTreeWidget;
    m_lstTags->setObjectName("lstTags");
    m_lstTags->setHeaderLabels({Text(monitor_texts::kColumnTagName), Text(monitor_texts::kColumnType)});
    m_lstTags->setRootIsDecorated(false);
    m_lstTags->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstTags->header()->setStretchLastSection(false);
    m_lstTags->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tagsLayout->addWidget(m_lstTags);

    auto* tagGroup = new QGroupBox(Text(monitor_texts::kGroupTag));
    auto* tagForm = new QFormLayout(tagGroup);
    m_txtValue = Field(tagForm, monitor_texts::kLabelValue, "txtValue");
    m_txtStatus = Field(tagForm, monitor_texts::kLabelStatus, "txtStatus");
    m_txtAlarm = Field(tagForm, monitor_texts::kLabelAlarm, "txtAlarm");
    m_lblMonitorStatus = widgets::OutsideTextLabel("lblMonitorStatus");
    tagForm->addRow(Text(monitor_texts::kLabelMonitorStatus), m_lblMonitorStatus);

    auto* mailGroup = new QGroupBox(Text(monitor_texts::kGroupMailbox));
    auto* mailForm = new QFormLayout(mailGroup);
    m_txtQueue = Field(mailForm, monitor_texts::kLabelQueue, "txtQueue");
    m_txtMailStatus = Field(mailForm, monitor_texts::kLabelMailStatus, "txtMailStatus");
    m_txtSendingTo = Field(mailForm, monitor_texts::kLabelSendingTo, "txtSendingTo");
    m_txtRetry = Field(mailForm, monitor_texts::kLabelRetry, "txtRetry");
    m_txtMailError = Field(mailForm, monitor_texts::kLabelMailError, "txtMailError");

    m_btnPlay = Button(monitor_texts::kButtonPlay, "btnPlay");
    m_btnPause = Button(monitor_texts::kButtonPause, "btnPause");
    // The scan starts Stopped, so this button first reads Close; ShowState switches it to Stop
    // while a tag is scanned.
    m_btnStop = Button(monitor_texts::kButtonClose, "btnStop");
    m_btnWrite = Button(monitor_texts::kButtonWrite, "btnWrite");
    m_btnAck = Button(monitor_texts::kButtonAck, "btnAck");
    m_btnRecord = Button(monitor_texts::kButtonRecord, "btnRecord");
    QHBoxLayout* buttons =
        widgets::ButtonRow({{m_btnPlay, m_btnPause, m_btnStop}, {m_btnWrite, m_btnAck, m_btnRecord}}, 16);
    m_lblRecording = widgets::OutsideTextLabel("lblRecording");

    m_chtValue = new TValueChart;
    m_chtValue->setObjectName("chtValue");
    auto* chartGroup = new QGroupBox(Text(monitor_texts::kChartTitle));
    chartGroup->setObjectName("grpChart");
    auto* chartLayout = new QVBoxLayout(chartGroup);
    chartLayout->addWidget(m_chtValue);

    // The tag list spans rows 1 and 2 of the left column; column 1 and row 2 take the spare space,
    // so the chart is what grows with the window.
    auto* grid = new QGridLayout;
    grid->addWidget(deviceGroup, 0, 0);
    grid->addWidget(tagsGroup, 1, 0, 2, 1);
    grid->addWidget(tagGroup, 0, 1);
    grid->addWidget(mailGroup, 1, 1);
    grid->addWidget(chartGroup, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(m_lblRecording);

    m_timerScan.setObjectName("TimerScan");
    // Single-shot, and re-armed only at the end of a tick, so the period runs from the end of one
    // exchange and a slow gateway never gets a second READ queued behind the first.
    m_timerScan.setSingleShot(true);
    m_timerScan.setInterval(1000);
    // A coarse timer may fire 5% early or late; the period is part of what the user sees.
    m_timerScan.setTimerType(Qt::PreciseTimer);
    connect(&m_timerScan, &QTimer::timeout, this, &TfrmMonitor::TimerScanTimer);

    connect(m_btnPlay, &QPushButton::clicked, this, &TfrmMonitor::btnPlayClick);
    connect(m_btnPause, &QPushButton::clicked, this, &TfrmMonitor::btnPauseClick);
    connect(m_btnStop, &QPushButton::clicked, this, &TfrmMonitor::btnStopClick);
    connect(m_btnWrite, &QPushButton::clicked, this, &TfrmMonitor::btnWriteClick);
    connect(m_btnAck, &QPushButton::clicked, this, &TfrmMonitor::btnAckClick);
    connect(m_btnRecord, &QPushButton::clicked, this, &TfrmMonitor::btnRecordClick);
    connect(m_lstTags, &QTreeWidget::itemSelectionChanged, this, &TfrmMonitor::lstTagsSelectItem);

    resize(860, 600);
}

TfrmMonitor::~TfrmMonitor()
{
    // Stops the timer first, so no timeout is delivered while the window's members are being torn
    // down.
    m_timerScan.stop();
}

void TfrmMonitor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Window-system show events, such as a restore from minimised, are not a new opening and must
    // not reset the scan or download the list again.
    if (event->spontaneous())
        return;
    FormShow();
    // The download runs from the event loop after showEvent returns, so the monitor is on screen
    // before the modal tag dialog opens over it; the isVisible check skips it if the window closed
    // in between.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            FormActivate();
    });
}

void TfrmMonitor::FormShow()
{
    // Hands the proxy stored now to the runner before this opening's first exchange, that is,
    // before the tag-list download.
    SinchronizeOptions(m_options, m_runner);
    // The timer is stopped before the scan is reset, so no timeout from an earlier opening starts
    // a tick with the new state; any recording file from that opening is closed too.
    m_timerScan.stop();
    m_scan.Reset();
    StopRecording();
    m_lstTags->clear();
    m_lstTags->setEnabled(true);
    ShowDisplay();
    ShowChart();
    ShowState();
    m_lstTags->setFocus();
}

void TfrmMonitor::FormActivate()
{
    m_txtDevice->setText(Text(m_device.Name));
    m_txtHostName->setText(Text(m_device.Host));
    m_txtMAC->setText(Text(m_device.MAC));
    m_txtFirmware->setText(Text(m_device.Version));
    m_frmGetTagConfig->SetDevice(m_device);
    // Blocks until the download dialog closes. Tags() is whatever was read, even after an error or
    // a stop, so the list may be partial or empty.
    m_prompts.RunDialog(*m_frmGetTagConfig);
    for (const auto& tag : m_frmGetTagConfig->Tags())
        new QTreeWidgetItem(m_lstTags, {Text(tag.Name), Text(monitor::KindLabel(tag.Kind))});
    ShowState();
    m_lstTags->setFocus();
}

void TfrmMonitor::lstTagsSelectItem()
{
    ShowState();
}

void TfrmMonitor::btnPlayClick()
{
    const MonitorState before = m_scan.State();
    // A second Play while Running changes nothing.
    if (before == MonitorState::Running)
        return;
    if (before == MonitorState::Stopped) {
        QTreeWidgetItem* item = m_lstTags->currentItem();
        // From Stopped a selected row is required; the current item alone may be unselected.
        if (!item || !item->isSelected())
            return;
        // The tag's index is its row in the list, which keeps the downloaded order.
        const int index = m_lstTags->indexOfTopLevelItem(item);
        m_scan.Play(index, item->text(0).toStdString(), monitor::KindOfLabel(item->text(1).toStdString()));
        ShowDisplay();
        ShowChart();
    } else {
        m_scan.Play(0, {}, monitor::TagKind::Digital);  // resumes the paused tag
    }
    // A tick still on its way starts the timer when it ends.
    if (!m_tickRunning)
        m_timerScan.start();
    ShowState();
}

void TfrmMonitor::btnPauseClick()
{
    // An exchange already under way still ends in OnTickDone, which sees Paused and leaves the
    // timer stopped.
    m_timerScan.stop();
    m_scan.Pause();
    ShowState();
}

void TfrmMonitor::btnStopClick()
{
    // The same button is Close while Stopped; reject then passes FormCloseQuery because the scan
    // is Stopped.
    if (m_scan.State() == MonitorState::Stopped) {
        reject();
        return;
    }
    m_timerScan.stop();
    m_scan.Stop();
    // Stopping also ends any recording, so the next Play starts without a file.
    StopRecording();
    ShowState();
}

void TfrmMonitor::btnWriteClick()
{
    // The value is only handed to the scan; no exchange starts here. A second write is refused
    // while one is still pending.
    if (m_scan.WritePending() || m_scan.State() == MonitorState::Stopped)
        return;
    m_frmWriteValue->SetTag(Text(m_scan.TagName()), m_scan.Kind(), m_scan.InitialWriteValue());
    // Accepted comes back only after the dialog's OK has converted the input.
    if (m_prompts.RunDialog(*m_frmWriteValue) == QDialog::Accepted)
        m_scan.RequestWrite(m_frmWriteValue->Value());
}

void TfrmMonitor::btnAckClick()
{
    // Like a write, the acknowledge is only recorded in the scan; the button is enabled only while
    // Running.
    m_scan.RequestAck();
}

void TfrmMonitor::btnRecordClick()
{
    // One recording at a time, and only while a tag is scanned; ShowState disables the button in
    // the same cases.
    if (m_scan.State() == MonitorState::Stopped || m_recorder.IsOpen())
        return;
    const QString path = m_prompts.SaveFileName(Text(monitor_texts::kRecordFilter), "csv", QString());
    // An empty path means the user cancelled the file prompt.
    if (path.isEmpty())
        return;
    // On a failed open the window stays as it was and no recording is shown.
    if (!m_recorder.Open(path.toStdString())) {
        m_prompts.Error(Text(FormatText(monitor_texts::kCannotRecord, path.toStdString())));
        return;
    }
    ShowState();
}

void TfrmMonitor::StopRecording()
{
    m_recorder.Close();
}

void TfrmMonitor::TimerScanTimer()
{
    m_timerScan.stop();
    // A timeout after Pause or Stop, or while a tick is still under way, does nothing; the tick's
    // end re-arms the timer when needed.
    if (m_tickRunning || m_scan.State() != MonitorState::Running)
        return;
    m_tickRunning = true;
    // The request and the addresses are copied into the exchange's lambda, so the work done off
    // the user-interface thread touches none of this window's members; OnTickDone gets the same
    // request back with the reply.
    const monitor::ScanRequest request = m_scan.BeginTick();
    const std::string ip = m_device.IP;
    const std::string remote = m_device.RemoteHost;
    emit TickStarted();
    m_tick = m_runner.Start<ExchangeReply>(
        [request, ip, remote](IPacketExchange& exchange, IProgressObserver&, const StopToken&) {
            return monitor::RunScanRequest(exchange, ip, remote, request);
        },
        {}, [this, request](ExchangeReply reply) { OnTickDone(request, reply); });
}

void TfrmMonitor::OnTickDone(const monitor::ScanRequest& request, const ExchangeReply& reply)
{
    // EndTick folds the reply into the scan and reports whether a chart point was added and any
    // error to show.
    const monitor::TickReport report = m_scan.EndTick(request, reply);
    ShowDisplay();
    if (report.PointAdded)
        ShowChart();
    // Every tick with a value shown gives a row, as every tick gives a chart point.
    if (m_recorder.IsOpen() && report.PointAdded) {
        const auto& shown = m_scan.Display();
        if (!m_recorder.Record({QDateTime::currentDateTime(), m_scan.TagName(), shown.Value, shown.Status, shown.Alarm})) {
            // The path is taken before the recorder is closed, so the message can still name the
            // file.
            const std::string path = m_recorder.Path();
            StopRecording();
            m_prompts.Error(Text(FormatText(monitor_texts::kCannotRecord, path)));
        }
    }
    if (report.Error)
        m_prompts.Error(Text(*report.Error));
    // Cleared before the timer is re-armed and before TickFinished, so the next timeout can start
    // a tick and listeners see none under way.
    m_tickRunning = false;
    emit TickFinished();
    // The period runs from the end of this tick; a Pause or Stop meanwhile ends the scan here.
    if (m_scan.State() == MonitorState::Running)
        m_timerScan.start();
    ShowState();
}

void TfrmMonitor::ShowDisplay()
{
    const auto& shown = m_scan.Display();
    m_txtValue->setText(Text(shown.Value));
    m_txtStatus->setText(Text(shown.Status));
    m_txtAlarm->setText(Text(shown.Alarm));
    QPalette palette = m_txtAlarm->palette();
    // With no alarm colour the text takes this window's own text colour, so an earlier alarm's
    // colour does not stay on the field.
    const auto alarmColor = monitor::GetAlarmColor(shown.AlarmState);
    palette.setColor(QPalette::Text, alarmColor ? ColorOf(*alarmColor) : this->palette().color(QPalette::WindowText));
    m_txtAlarm->setPalette(palette);
    m_txtQueue->setText(Text(shown.Queue));
    m_txtMailStatus->setText(Text(shown.MailStatus));
    m_txtSendingTo->setText(Text(shown.SendingTo));
    m_txtRetry->setText(Text(shown.CurrentRetry));
    m_txtMailError->setText(Text(shown.MailError));
}

void TfrmMonitor::ShowChart()
{
    m_chtValue->Show(m_scan.Chart());
}

void TfrmMonitor::ShowState()
{
    const MonitorState state = m_scan.State();
    const bool stopped = state == MonitorState::Stopped;
    QTreeWidgetItem* item = m_lstTags->currentItem();
    const bool selected = item && item->isSelected();
    // Play needs a selected tag when Stopped, resumes when Paused, and is off while Running.
    m_btnPlay->setEnabled(stopped ? selected : state == MonitorState::Paused);
    m_btnPause->setEnabled(state == MonitorState::Running);
    // Stop is always usable: it ends the scan, or closes the window once Stopped.
    m_btnStop->setEnabled(true);
    m_btnStop->setText(Text(stopped ? monitor_texts::kButtonClose : monitor_texts::kButtonStop));
    // The list is locked while a tag is scanned, so the selection Play used cannot change under
    // the scan.
    m_lstTags->setEnabled(stopped);
    m_btnWrite->setEnabled(state == MonitorState::Running);
    m_btnAck->setEnabled(state == MonitorState::Running);
    m_btnRecord->setEnabled(!stopped && !m_recorder.IsOpen());
    // Names the open recording file, or shows nothing when none is open.
    m_lblRecording->setText(m_recorder.IsOpen() ? Text(FormatText(monitor_texts::kRecordingTo, m_recorder.Path())) : QString());
    m_lblMonitorStatus->setText(Text(m_scan.MonitorStatus()));
}

bool TfrmMonitor::FormCloseQuery()
{
    if (m_scan.State() == MonitorState::Stopped)
        return true;
    // Running or Paused: the user is told to stop first and the window stays open.
    m_prompts.Information(Text(monitor_texts::kStopBeforeClosing));
    return false;
}

void TfrmMonitor::reject()
{
    // The close box, Escape and Close all come here, so none of them can close the window during a
    // scan.
    if (FormCloseQuery())
        QDialog::reject();
}

}  // namespace qvs::app
