#pragma once

#include "device_data.h"
#include "gateway_models.h"
#include "packet_exchange.h"
#include "common/gateway_runner.h"
#include "common/start_when_shown.h"
#include "config_transfer.h"
#include "kavro_config.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qvs::app {

// The configuration transfer dialog, one class for the three flavours (TfrmTransferModbusConfig,
// TfrmTransferHostlinkConfig, TfrmTransferDF1Config are its object names); it sends its
// configuration to a gateway or gets one, by direction. The sequence runs on the gateway runner's
// thread, so the window keeps painting and answering while a gateway takes its time; a dialog
// destroyed during a run stops it and hears nothing more of it.
class TfrmTransferConfig : public QDialog {
    Q_OBJECT
public:
    // Shows an error message box with one OK button and returns when it is closed.
    using ErrorBox = std::function<void(const QString& text)>;

    TfrmTransferConfig(ConfigFlavour flavour, app::GatewayRunner& runner, ErrorBox errorBox,
                       QWidget* parent = nullptr);

    ConfigFlavour Flavour() const { return m_flavour; }

    // Set by whoever opens the dialog, before showing it.
    void SetDirection(bool send) { m_send = send; }
    bool Direction() const { return m_send; }
    void SetDevice(const TDeviceData& device) { m_device = device; }
    const TDeviceData& Device() const { return m_device; }
    // A record of another flavour than the dialog's is refused (false).
    bool SetConfiguration(const TKavroConfig& config);
    // The record: for a get, what the last run read (cleared values for the rest).
    const TKavroConfig& Configuration() const { return *m_config; }

    // Runs the sequence of the direction from its first step; bound to the dialog's opening
    // and to "&Retry".
    void DoTransfer();
    bool Running() const { return m_running; }
    // The outcome of the last run that finished.
    bool Completed() const { return m_completed; }

    // Toggles the status line while "TRANSFER COMPLETED!" blinks.
    void TimerBlinkTimer();
    QTimer& BlinkTimer() { return m_blinkTimer; }

signals:
    // A run ended, after its messages were shown and the buttons enabled again.
    void TransferFinished(bool completed);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // Escape and the window's close box do nothing while a run goes on.
    void reject() override;
    void done(int result) override;

protected:

private:
    void FormShow();
    void FormClose();
    void OnStatus(const QString& text);
    void OnProgress(int position, int maximum);
    void EnableButtons(bool close, bool retry);
    void OnFinished(const transfer::TransferResult& result);

    const ConfigFlavour m_flavour;
    ErrorBox m_errorBox;
    bool m_send = true;
    TDeviceData m_device;
    // Shared with the running job, which fills it on a get; the dialog leaves it alone meanwhile.
    std::shared_ptr<TKavroConfig> m_config;
    bool m_running = false;
    bool m_completed = false;

    app::GatewayRunner& m_runner;
    app::JobHandle m_job;
    QTimer m_blinkTimer;
    widgets::StartWhenShown m_runWhenShown{this, [this] { DoTransfer(); }};

    QLineEdit* m_txtDevice;
    QLineEdit* m_txtHostName;
    QLineEdit* m_txtMAC;
    QLineEdit* m_txtFirmware;
    QLineEdit* m_txtIP;
    QLineEdit* m_txtRemoteIP;
    QLabel* m_lblDescription;
    QProgressBar* m_prgProgress;
    QLabel* m_lblStatus;
    QPushButton* m_btnClose;
    QPushButton* m_btnRetry;
};

}  // namespace qvs::app
