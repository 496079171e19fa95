#pragma once

#include "common/gateway_runner.h"
#include "common/start_when_shown.h"
#include "common/prompts.h"
#include "device_data.h"
#include "ftp_site_transfer.h"
#include "options/options_access.h"
#include "site/site_transfer.h"

#include <QByteArray>
#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qvs::app {

// The web-site transfer dialog: sends the package to the gateway's FTP server as
// "userpage.kwp", or gets it, with progress, transfer rate and Cancel. The FTP sequence runs as
// a job of the main window's gateway runner, off the user-interface thread; the window follows it
// through its job's reports and stops it with the job's stop token. A dialog destroyed during a
// transfer aborts it and hears nothing more of it.
class TfrmTransferSite : public QDialog, public ISiteTransfer {
    Q_OBJECT
public:
    // The prompts show the connection error and run the dialog modally; the FTP proxy options
    // are read at every connection to a remote gateway.
    TfrmTransferSite(IPrompts& prompts, IOptionsAccess& options, GatewayRunner& runner, QWidget* parent = nullptr);

    // ISiteTransfer: each runs the dialog modally through the prompts.
    bool SendSite(const TDeviceData& device, const QByteArray& package) override;
    std::optional<QByteArray> GetSite(const TDeviceData& device) override;

    // Set before the dialog is shown.
    void SetDirection(bool send) { m_send = send; }
    bool Direction() const { return m_send; }
    void SetDevice(const TDeviceData& device) { m_device = device; }
    void SetPackage(const QByteArray& package) { m_package = package; }
    // The gateway's FTP port: the standard one, unless a lab's emulator says otherwise.
    void SetFtpPort(int port) { m_ftpPort = port; }

    bool Running() const { return m_running; }
    bool Busy() const { return m_busy; }
    bool Succeeded() const { return m_succeeded; }
    bool Canceled() const { return m_canceled; }
    // What a get received; empty unless it succeeded.
    const QByteArray& Received() const { return m_received; }

    // Toggles the status line while the final status blinks.
    void TimerBlinkTimer();
    QTimer& BlinkTimer() { return m_blinkTimer; }

signals:
    // The transfer ended, after its message (if any) was shown.
    void TransferFinished(bool succeeded);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // Escape and the close box act as the button does.
    void reject() override;
    void done(int result) override;

private:
    void FormShow();
    void FormActivate();
    void btnCancelClick();
    void SetButtonCancel();
    void SetButtonClose();
    void Stop();

    // The job's reports.
    void OnStatus(const QString& text);
    void OnWorkBegin(qint64 expected);
    void OnWork(qint64 moved, qint64 expected, qint64 elapsedMs);
    void OnWorkEnd(qint64 expected);
    void OnFinished(const SiteTransferResult& result, const QByteArray& received);

    IPrompts& m_prompts;
    IOptionsAccess& m_options;
    GatewayRunner& m_runner;
    bool m_send = true;
    TDeviceData m_device;
    QByteArray m_package;
    QByteArray m_received;
    int m_ftpPort = kFtpPort;
    qint64 m_expected = 0;
    bool m_running = false;
    bool m_busy = false;
    bool m_canceled = false;
    bool m_succeeded = false;
    bool m_closeWhenEnded = false;
    JobHandle m_job;
    QTimer m_blinkTimer;
    widgets::StartWhenShown m_startWhenShown{this, [this] { FormActivate(); }};

    QLineEdit* m_txtDevice;
    QLineEdit* m_txtHostName;
    QLineEdit* m_txtMAC;
    QLineEdit* m_txtFirmware;
    QLineEdit* m_txtIP;
    QLineEdit* m_txtRemoteIP;
    QLabel* m_lblDescription;
    QLabel* m_lblProgress;
    QLabel* m_lblStatus;
    QProgressBar* m_prgProgress;
    QLabel* m_lblRate;
    QPushButton* m_btnCancel;
};

}  // namespace qvs::app
