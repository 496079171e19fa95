/*
 * Runs one upload or download of a web-site package to a gateway as a modal dialog. SendSite or
 * GetSite sets the direction, device and package, then runs the dialog through the prompts. The
 * show resets the window (FormShow), and m_startWhenShown then calls FormActivate, which starts
 * the FTP job on the gateway runner. The job's reports update the labels and bar until OnFinished
 * records the result, turns Cancel into Close and starts the status blinking. While m_running is
 * set, the button, Escape and the close box all stop the job instead of closing, and the dialog
 * closes once the job reports its end.
 */
#include "site/site_transfer_dialog.h"

#include "common/progress_bar.h"
#include "common/widget_building.h"
#include "ftp_texts.h"
#include "latin1_text.h"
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

#include <climits>

namespace qvs::app {

namespace {

using widgets::Text;

QLineEdit* ReadOnlyField(QFormLayout* form, const char* label, const char* name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    widgets::ShowOnly(field);
    form->addRow(Text(label), field);
    return field;
}

QLabel* Line(QVBoxLayout* layout, const char* name)
{
    auto* label = widgets::OutsideTextLabel(name);
    layout->addWidget(label);
    return label;
}

// QProgressBar takes int, so values are clamped to 0 to INT_MAX: 5000000000 gives 2147483647 and
// -3 gives 0.
int BarValue(qint64 value)
{
    return static_cast<int>(std::min<qint64>(std::max<qint64>(value, 0), INT_MAX));
}

}  // namespace

namespace {

// What one transfer job hands back.
struct SiteTransferOutcome {
    SiteTransferResult Result;
    // Empty for an upload, and for a download that did not complete.
    QByteArray Received;
};

}  // namespace

TfrmTransferSite::TfrmTransferSite(IPrompts& prompts, IOptionsAccess& options, GatewayRunner& runner,
                                   QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_options(options), m_runner(runner)
{
    setObjectName("TfrmTransferSite");
    setModal(true);

    auto* deviceGroup = new QGroupBox(Text(qvs::transfer_texts::kGroupDeviceInformation));
    deviceGroup->setObjectName("grpDeviceInformation");
    auto* deviceForm = new QFormLayout(deviceGroup);
    m_txtDevice = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelDevice, "txtDevice");
    m_txtHostName = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelHostName, "txtHostName");
    m_txtMAC = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelMac, "txtMAC");
    m_txtFirmware = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelFirmware, "txtFirmware");
    m_txtIP = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelIp, "txtIP");
    m_txtRemoteIP = ReadOnlyField(deviceForm, qvs::transfer_texts::kLabelRemoteIp, "txtRemoteIP");

    auto* statusGroup = new QGroupBox(Text(qvs::transfer_texts::kGroupTransferStatus));
    statusGroup->setObjectName("grpTransferStatus");
    auto* statusLayout = new QVBoxLayout(statusGroup);
    m_lblDescription = Line(statusLayout, "lblDescription");
    m_lblProgress = Line(statusLayout, "lblProgress");
    m_lblStatus = Line(statusLayout, "lblStatus");
    m_lblStatus->setMinimumWidth(320);
    widgets::KeepSpaceWhenHidden(m_lblStatus);
    m_prgProgress = new QProgressBar;
    m_prgProgress->setObjectName("prgProgress");
    widgets::ResetProgress(m_prgProgress);
    statusLayout->addWidget(m_prgProgress);
    m_lblRate = Line(statusLayout, "lblRate");

    m_btnCancel = new QPushButton;
    m_btnCancel->setObjectName("btnCancel");
    // Keeps the button from becoming the default on focus, so Enter cannot cancel a running
    // transfer.
    m_btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deviceGroup);
    layout->addWidget(statusGroup);
    layout->addLayout(buttons);

    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmTransferSite::btnCancelClick);
    // A 500 ms toggle makes the final status visible and hidden for half a second each.
    m_blinkTimer.setInterval(500);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TfrmTransferSite::TimerBlinkTimer);

    SetButtonCancel();
}

bool TfrmTransferSite::SendSite(const TDeviceData& device, const QByteArray& package)
{
    SetDirection(true);
    SetDevice(device);
    SetPackage(package);
    m_prompts.RunDialog(*this);
    // Read after the modal run ends; OnFinished set it, and FormShow cleared it at the start.
    return m_succeeded;
}

std::optional<QByteArray> TfrmTransferSite::GetSite(const TDeviceData& device)
{
    SetDirection(false);
    SetDevice(device);
    // Clears any earlier package, so a get never carries an old send's bytes.
    SetPackage({});
    m_prompts.RunDialog(*this);
    if (!m_succeeded)
        return std::nullopt;
    // A copy of the bytes the job received, set only when the download completed.
    return m_received;
}

void TfrmTransferSite::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring a minimised window, skip the reset and
    // start, so a transfer is never begun twice.
    if (event->spontaneous())
        return;
    FormShow();
    m_startWhenShown.Shown(event);
}

void TfrmTransferSite::FormShow()
{
    // Resets every piece of state of one run, since the same dialog object serves each send and
    // get.
    m_succeeded = false;
    m_busy = false;
    m_canceled = false;
    m_closeWhenEnded = false;
    m_received.clear();
    m_expected = 0;
    SetButtonCancel();
    m_blinkTimer.stop();
    m_lblStatus->setVisible(true);
    m_lblStatus->setText(Text(site_texts::kFtpInitializing));
    m_lblRate->setText(Text(RateText(0, 1).value()));
    widgets::ResetProgress(m_prgProgress);
    m_lblProgress->clear();
    setWindowTitle(Text(m_send ? site_texts::kSiteSendCaption : site_texts::kSiteGetCaption));
    m_lblDescription->setText(Text(m_send ? site_texts::kSiteSendDescription : site_texts::kSiteGetDescription));
    m_txtDevice->setText(Latin1Text(m_device.Name));
    m_txtHostName->setText(Latin1Text(m_device.Host));
    m_txtMAC->setText(Latin1Text(m_device.MAC));
    m_txtFirmware->setText(Latin1Text(m_device.Version));
    m_txtIP->setText(Latin1Text(m_device.IP));
    m_txtRemoteIP->setText(Latin1Text(m_device.RemoteHost));
}

void TfrmTransferSite::FormActivate()
{
    // Set before the job starts, so Cancel pressed while connecting stops the job rather than
    // closing.
    m_running = true;
    // The FTP proxy applies only to a remote gateway; a local one connects directly. The options
    // are read again at each start.
    const FtpProxyOptions proxy = m_device.RemoteHost.empty() ? FtpProxyOptions{} : m_options.Read().Ftp;
    const FtpSettings settings = MakeFtpSettings(m_device, proxy, m_ftpPort);
    m_job = m_runner.Start<SiteTransferOutcome>(
        [settings, send = m_send, package = m_package](IPacketExchange&, IProgressObserver& progress,
                                                        const StopToken& stop) {
            FtpSiteTransfer transfer(settings, progress, stop);
            SiteTransferOutcome outcome;
            if (send) {
                outcome.Result =
                    transfer.Upload(std::string_view(package.constData(), static_cast<size_t>(package.size())));
            } else {
                std::string bytes;
                outcome.Result = transfer.Download(bytes);
                // The received bytes are copied out only when the download completed.
                if (outcome.Result.Completed())
                    outcome.Received = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            }
            return outcome;
        },
        {.Status = [this](const QString& text) { OnStatus(text); },
         .Progress = [this](const JobProgress& p) { OnWork(p.Position, p.Maximum, p.ElapsedMs); },
         .WorkBegin = [this](qint64 expected) { OnWorkBegin(expected); },
         .WorkEnd = [this](qint64 expected) { OnWorkEnd(expected); }},
        [this](SiteTransferOutcome outcome) { OnFinished(outcome.Result, outcome.Received); });
}

void TfrmTransferSite::SetButtonCancel()
{
    m_btnCancel->setText(Text(site_texts::kButtonCancelCaption));
    m_btnCancel->setEnabled(true);
    m_btnCancel->setDefault(false);  // Enter never aborts a transfer
}

void TfrmTransferSite::SetButtonClose()
{
    m_btnCancel->setText(Text(site_texts::kButtonCloseCaption));
    m_btnCancel->setEnabled(true);
    m_btnCancel->setDefault(true);  // the transfer is over: Enter closes, as Escape does
    // Focus on Close makes Escape and Enter both end the dialog.
    m_btnCancel->setFocus();
}

void TfrmTransferSite::Stop()
{
    // The worker sends ABOR (during a store or retrieve) or drops the connection attempt; the
    // dialog closes once it reports the end.
    m_busy = false;
    // Makes OnFinished close the dialog when the stopped job ends without success.
    m_canceled = true;
    m_closeWhenEnded = true;
    m_job.Stop();
    // Disabled, so a second press cannot stop the job again while it winds down.
    m_btnCancel->setEnabled(false);
}

void TfrmTransferSite::btnCancelClick()
{
    // The one button has two roles: while running it stops the job, and afterwards it closes the
    // dialog, Accepted only when the transfer succeeded.
    if (m_running) {
        Stop();
        return;
    }
    done(m_succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmTransferSite::OnStatus(const QString& text)
{
    m_lblStatus->setText(text);
}

void TfrmTransferSite::OnWorkBegin(qint64 expected)
{
    // A report that arrives after a cancel does not mark the dialog busy again.
    m_busy = !m_canceled;
    m_expected = expected;
    // 0 to 0 would be Qt's busy bar; without a size the bar says nothing.
    if (expected > 0)
        widgets::ShowProgress(m_prgProgress, 0, BarValue(expected), widgets::kBytesFormat);
    else
        widgets::ResetProgress(m_prgProgress);
}

void TfrmTransferSite::OnWork(qint64 moved, qint64 expected, qint64 elapsedMs)
{
    // When RateText gives nothing, the previous rate stays shown.
    if (const auto rate = RateText(moved, elapsedMs))
        m_lblRate->setText(Text(*rate));
    m_lblProgress->setText(Text(ProgressText(moved, expected)));
    // The value never goes past the bar's maximum: 1200 moved of 1000 expected shows 1000, and a
    // negative expected shows 0.
    m_prgProgress->setValue(BarValue(std::min(moved, std::max<qint64>(expected, 0))));
}

void TfrmTransferSite::OnWorkEnd(qint64 expected)
{
    // Shows the part as complete, for example 1000 of 1000.
    m_lblProgress->setText(Text(ProgressText(expected, expected)));
    m_expected = 0;
}

void TfrmTransferSite::OnFinished(const SiteTransferResult& result, const QByteArray& received)
{
    // Cleared first, so from here on the button, Escape and the close box close the dialog.
    m_running = false;
    m_busy = false;
    m_succeeded = result.Completed();
    if (m_succeeded)
        m_received = received;
    SiteTransferResult shown = result;
    // A user's cancel shows as Canceled whatever the job reported, so no connection-error prompt
    // follows a cancel.
    if (m_canceled && !m_succeeded)
        shown.Status = SiteTransferStatus::Canceled;
    // The prompt appears before TransferFinished is emitted and before any automatic close.
    if (shown.Status == SiteTransferStatus::NotConnected)
        m_prompts.Error(Text(site_texts::kFtpConnectError));
    else if (shown.Status == SiteTransferStatus::Refused)
        m_prompts.Error(Text(shown.Detail));
    m_lblStatus->setText(Text(FinalStatusText(shown)));
    m_lblStatus->setVisible(true);
    SetButtonClose();
    m_blinkTimer.start();
    emit TransferFinished(m_succeeded);
    // After a cancel, an unsuccessful end closes the dialog as Rejected. A transfer that completed
    // anyway stays open, showing Close.
    if (m_closeWhenEnded && !m_succeeded)
        done(QDialog::Rejected);
}

void TfrmTransferSite::TimerBlinkTimer()
{
    m_lblStatus->setVisible(!m_lblStatus->isVisible());
}

void TfrmTransferSite::closeEvent(QCloseEvent* event)
{
    // While the job runs, the close box only stops it; the dialog stays until OnFinished.
    if (m_running) {
        event->ignore();
        Stop();
        return;
    }
    m_blinkTimer.stop();
    QDialog::closeEvent(event);
}

void TfrmTransferSite::reject()
{
    // Escape while running only stops the job, as the button does.
    if (m_running) {
        Stop();
        return;
    }
    QDialog::reject();
}

void TfrmTransferSite::done(int result)
{
    // Every ending passes through here, the button, OnFinished and QDialog::reject alike, so the
    // blink timer never outlives the run.
    m_blinkTimer.stop();  // FormClose
    QDialog::done(result);
}

}  // namespace qvs::app
