#pragma once

#include "common/gateway_runner.h"
#include "device_data.h"
#include "monitor_scan.h"
#include "value_recorder.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qvs::app {

class IOptionsAccess;
class IPrompts;
class TfrmGetTagConfig;
class TfrmWriteValue;
class TValueChart;

// "Tag Monitor": downloads the connected gateway's tag list, then polls the chosen tag once a
// period (from the end of one tick to the start of the next): value, status, alarm, the e-mail
// mailbox and a 25-point chart; writes values and acknowledges alarms; records to CSV.
//
// Its exchanges, and those of the tag-list download, go through the main window's runner (the one
// owner of the HTTP clients), with the proxy stored when each of them opens: only the exchange leaves the
// user-interface thread, so Pause, Stop, "Write..." and "Alarm Ack" answer at once while a READ
// waits on a slow gateway. Nothing else talks to a gateway while this modal window is open.
class TfrmMonitor : public QDialog {
    Q_OBJECT
public:
    TfrmMonitor(GatewayRunner& runner, IOptionsAccess& options, IPrompts& prompts, QWidget* parent = nullptr);
    ~TfrmMonitor() override;

    // A copy of the connected gateway's record, before the window opens.
    void SetDevice(const TDeviceData& device) { m_device = device; }

    TfrmGetTagConfig& GetTagConfigDialog() const { return *m_frmGetTagConfig; }
    TfrmWriteValue& WriteValueDialog() const { return *m_frmWriteValue; }
    const monitor::TMonitorScan& Scan() const { return m_scan; }
    bool TickRunning() const { return m_tickRunning; }
    QTimer& TimerScan() { return m_timerScan; }
    // The scan period, 1000 ms unless a test asks for less.
    void SetScanPeriod(int ms) { m_timerScan.setInterval(ms); }

    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnWriteClick();
    void btnAckClick();
    void btnRecordClick();
    void lstTagsSelectItem();

    // Refused while Running or Paused (the close box and Escape come here too).
    void reject() override;

signals:
    void TickStarted();
    // A tick's reply was taken and the window shows it.
    void TickFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void TimerScanTimer();
    void OnTickDone(const monitor::ScanRequest& request, const ExchangeReply& reply);
    void ShowDisplay();
    void ShowChart();
    void ShowState();
    void StopRecording();

    GatewayRunner& m_runner;
    IOptionsAccess& m_options;
    IPrompts& m_prompts;
    TDeviceData m_device;
    monitor::TMonitorScan m_scan;
    monitor::TValueRecorder m_recorder;
    QTimer m_timerScan;
    bool m_tickRunning = false;
    // The exchange of the tick under way.
    JobHandle m_tick;

    TfrmGetTagConfig* m_frmGetTagConfig;
    TfrmWriteValue* m_frmWriteValue;

    QLineEdit* m_txtDevice;
    QLineEdit* m_txtHostName;
    QLineEdit* m_txtMAC;
    QLineEdit* m_txtFirmware;
    QTreeWidget* m_lstTags;
    QLineEdit* m_txtValue;
    QLineEdit* m_txtStatus;
    QLineEdit* m_txtAlarm;
    QLabel* m_lblMonitorStatus;
    QLineEdit* m_txtQueue;
    QLineEdit* m_txtMailStatus;
    QLineEdit* m_txtSendingTo;
    QLineEdit* m_txtRetry;
    QLineEdit* m_txtMailError;
    QLabel* m_lblRecording;
    QPushButton* m_btnPlay;
    QPushButton* m_btnPause;
    QPushButton* m_btnStop;
    QPushButton* m_btnWrite;
    QPushButton* m_btnAck;
    QPushButton* m_btnRecord;
    TValueChart* m_chtValue;
};

}  // namespace qvs::app
