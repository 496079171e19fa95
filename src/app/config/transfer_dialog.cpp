/*
 * Builds and drives the modal dialog that sends a configuration record to a gateway or reads one
 * back. The constructor lays out read-only device fields, a status group with a description,
 * progress bar and status line, and Retry and Close buttons that stay disabled until a run ends.
 * On a non-spontaneous show, FormShow fills the view from the device and direction, and then
 * m_runWhenShown, built with DoTransfer as its action, gets the event. DoTransfer hands the
 * sequence to the gateway runner, whose status, progress and finish callbacks update the dialog.
 * m_running blocks a second run, a new record, Escape and the close box, and every way of closing
 * stops the completion blink.
 */
#include "config/transfer_dialog.h"

#include "common/progress_bar.h"
#include "common/widget_building.h"
#include "latin1_text.h"

#include "protocol_texts.h"
#include "text_format.h"
#include "transfer_texts.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvs::app {
namespace {

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

// Fills the pattern with the flavour's word through FormatText, so one title or description text
// serves all three flavours.
QString FlavourText(const char* pattern, ConfigFlavour flavour)
{
    return QString::fromStdString(FormatText(pattern, transfer::FlavourWord(flavour)));
}

// Each device field is a named line edit that ShowOnly makes display-only. addRow gives it to the
// form, so the group box owns it.
QLineEdit* ReadOnlyField(QFormLayout* form, const char* label, const char* name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    app::widgets::ShowOnly(field);
    form->addRow(Text(label), field);
    return field;
}

}  // namespace

// m_config starts as a cleared record of this flavour, so Configuration() returns cleared values
// until a get has filled it.
TfrmTransferConfig::TfrmTransferConfig(ConfigFlavour flavour, app::GatewayRunner& runner, ErrorBox errorBox,
                                       QWidget* parent)
    : QDialog(parent),
      m_flavour(flavour),
      m_errorBox(std::move(errorBox)),
      m_config(std::make_shared<TKavroConfig>(ClearedKavroConfig(flavour))),
      m_runner(runner)
{
    // With the flavour word Modbus, for example, the name becomes TfrmTransferModbusConfig.
    setObjectName(QString("TfrmTransfer%1Config").arg(transfer::FlavourWord(flavour)));
    setModal(true);

    auto* deviceGroup = new QGroupBox(Text(transfer_texts::kGroupDeviceInformation));
    deviceGroup->setObjectName("grpDeviceInformation");
    auto* deviceForm = new QFormLayout(deviceGroup);
    m_txtDevice = ReadOnlyField(deviceForm, transfer_texts::kLabelDevice, "txtDevice");
    m_txtHostName = ReadOnlyField(deviceForm, transfer_texts::kLabelHostName, "txtHostName");
    m_txtMAC = ReadOnlyField(deviceForm, transfer_texts::kLabelMac, "txtMAC");
    m_txtFirmware = ReadOnlyField(deviceForm, transfer_texts::kLabelFirmware, "txtFirmware");
    m_txtIP = ReadOnlyField(deviceForm, transfer_texts::kLabelIp, "txtIP");
    m_txtRemoteIP = ReadOnlyField(deviceForm, transfer_texts::kLabelRemoteIp, "txtRemoteIP");

    auto* statusGroup = new QGroupBox(Text(transfer_texts::kGroupTransferStatus));
    statusGroup->setObjectName("grpTransferStatus");
    auto* statusLayout = new QVBoxLayout(statusGroup);
    m_lblDescription = app::widgets::OutsideTextLabel("lblDescription");
    statusLayout->addWidget(m_lblDescription);
    auto* progressLabel = new QLabel(Text(transfer_texts::kLabelProgress));
    statusLayout->addWidget(progressLabel);
    m_prgProgress = new QProgressBar;
    m_prgProgress->setObjectName("prgProgress");
    app::widgets::ResetProgress(m_prgProgress);
    statusLayout->addWidget(m_prgProgress);
    m_lblStatus = app::widgets::OutsideTextLabel("lblStatus");
    // The status line keeps its place while the blink hides it. Without this, the buttons below
    // would jump on every tick.
    app::widgets::KeepSpaceWhenHidden(m_lblStatus);
    m_lblStatus->setMinimumWidth(320);
    statusLayout->addWidget(m_lblStatus);

    m_btnClose = new QPushButton(Text(transfer_texts::kButtonClose));
    m_btnClose->setObjectName("btnClose");
    // Neither button becomes default when it takes focus. Only EnableButtons sets the default,
    // once the run is over.
    m_btnClose->setAutoDefault(false);
    m_btnRetry = new QPushButton(Text(transfer_texts::kButtonRetry));
    m_btnRetry->setObjectName("btnRetry");
    m_btnRetry->setAutoDefault(false);
    // Both buttons stay off until OnFinished. A run starts on showing, so there is nothing to
    // press before it ends.
    m_btnClose->setEnabled(false);
    m_btnRetry->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnRetry);
    buttons->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deviceGroup);
    layout->addWidget(statusGroup);
    layout->addLayout(buttons);

    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Retry starts the whole sequence again from its first step. It does not resume where the
    // failed run stopped.
    connect(m_btnRetry, &QPushButton::clicked, this, &TfrmTransferConfig::DoTransfer);

    // The timer toggles the status line every 500 ms, so "completed" appears once per second.
    m_blinkTimer.setInterval(500);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TfrmTransferConfig::TimerBlinkTimer);
}

// A record is refused during a run because the job shares it. A record of another flavour is
// refused too. An accepted one is copied into the existing shared object.
bool TfrmTransferConfig::SetConfiguration(const TKavroConfig& config)
{
    if (m_running || FlavourOf(config) != m_flavour)
        return false;
    *m_config = config;
    return true;
}

void TfrmTransferConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring from minimized, return here, so a
    // run starts only when the dialog is opened.
    if (event->spontaneous())
        return;
    // The fields and title are filled before m_runWhenShown can start the run, so the run's first
    // status text is not overwritten by "initializing".
    FormShow();
    m_runWhenShown.Shown(event);
}

// Resets the view for each opening, because the dialog may be shown again after an earlier run. A
// blink may have left the status line hidden and a completed flag set.
void TfrmTransferConfig::FormShow()
{
    m_blinkTimer.stop();
    m_lblStatus->setVisible(true);
    m_lblStatus->setText(Text(transfer_texts::kStatusInitializing));
    m_txtDevice->setText(Latin1Text(m_device.Name));
    m_txtHostName->setText(Latin1Text(m_device.Host));
    m_txtMAC->setText(Latin1Text(m_device.MAC));
    m_txtFirmware->setText(Latin1Text(m_device.Version));
    m_txtIP->setText(Latin1Text(m_device.IP));
    m_txtRemoteIP->setText(Latin1Text(m_device.RemoteHost));
    setWindowTitle(FlavourText(m_send ? transfer_texts::kSendTitle : transfer_texts::kGetTitle, m_flavour));
    m_lblDescription->setText(FlavourText(m_send ? transfer_texts::kSendDescription : transfer_texts::kGetDescription, m_flavour));
    app::widgets::ResetProgress(m_prgProgress);
    EnableButtons(false, false);
    m_completed = false;
}

void TfrmTransferConfig::DoTransfer()
{
    // Retry is disabled during a run, but this guard also covers direct calls.
    if (m_running)
        return;
    m_running = true;
    m_completed = false;
    m_blinkTimer.stop();
    m_lblStatus->setVisible(true);
    EnableButtons(false, false);
    m_prgProgress->setValue(0);
    // The job captures the shared record and copies of the direction and addresses, not the
    // dialog, so the runner's thread touches no widget. std::visit calls Send or Get with
    // whichever record type the variant holds.
    m_job = m_runner.Start<transfer::TransferResult>(
        [config = m_config, send = m_send, ip = m_device.IP, remote = m_device.RemoteHost](
            IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
            transfer::TConfigTransfer transfer(exchange, ip, remote, progress, stop);
            return std::visit([&](auto& record) { return send ? transfer.Send(record) : transfer.Get(record); },
                              *config);
        },
        {.Status = [this](const QString& text) { OnStatus(text); },
         .Progress = [this](const app::JobProgress& progress) {
             // The runner reports position and maximum in its own types; they are narrowed to int
             // for the progress bar.
             OnProgress(static_cast<int>(progress.Position), static_cast<int>(progress.Maximum));
         }},
        [this](transfer::TransferResult result) { OnFinished(result); });
}

void TfrmTransferConfig::OnStatus(const QString& text)
{
    m_lblStatus->setText(text);
}

void TfrmTransferConfig::OnProgress(int position, int maximum)
{
    app::widgets::ShowProgress(m_prgProgress, position, maximum, app::widgets::kStepsFormat);
}

void TfrmTransferConfig::EnableButtons(bool close, bool retry)
{
    m_btnClose->setEnabled(close);
    m_btnRetry->setEnabled(retry);
    // Once the run is over Enter closes, as Escape does.
    m_btnClose->setDefault(close);
}

// A completed run shows the completed text, starts the blink and enables Close alone, with focus
// on it. Any other outcome enables both buttons.
void TfrmTransferConfig::OnFinished(const transfer::TransferResult& result)
{
    m_running = false;
    const auto outcome = result.Status;
    m_completed = outcome == transfer::TransferStatus::Completed;
    if (m_completed) {
        m_lblStatus->setText(Text(transfer_texts::kStatusCompleted));
        m_blinkTimer.start();
        EnableButtons(true, false);
        m_btnClose->setFocus();
    } else {
        // NoResponse brings two boxes in turn: first the no-response text, then the failure text.
        // Stopped shows no box. Any other failure shows only the failure text.
        if (outcome == transfer::TransferStatus::NoResponse && m_errorBox)
            m_errorBox(Text(protocol_texts::kNoResponse));
        if (outcome != transfer::TransferStatus::Stopped && m_errorBox)
            m_errorBox(Text(transfer_texts::kTransferFailed));
        EnableButtons(true, true);
    }
    // Emitted last, so a receiver sees Completed() and the buttons already in their final state.
    emit TransferFinished(m_completed);
}

void TfrmTransferConfig::TimerBlinkTimer()
{
    m_lblStatus->setVisible(!m_lblStatus->isVisible());
}

// Shared by every closing path, so no blink tick reaches a hidden dialog.
void TfrmTransferConfig::FormClose()
{
    m_blinkTimer.stop();
}

void TfrmTransferConfig::closeEvent(QCloseEvent* event)
{
    if (m_running) {  // both buttons are disabled while a run goes on
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmTransferConfig::reject()
{
    // Escape is ignored during a run, in line with the close box.
    if (m_running)
        return;
    FormClose();
    QDialog::reject();
}

// The Close button's accept comes through here. There is no running guard, because Close is
// enabled only after a run ends.
void TfrmTransferConfig::done(int result)
{
    FormClose();
    QDialog::done(result);
}

}  // namespace qvs::app
