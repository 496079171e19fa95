#pragma once

#include "common/gateway_runner.h"
#include "common/mdi_child.h"
#include "watch/watch_chart_model.h"
#include "watch_list.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvs::app {

class IWatchHost;
class TGatewayLogin;
class TWatchChart;
class TfrmGetTagConfig;
class TfrmPassword;
class TfrmPickTags;
class TfrmVersion;
class TfrmWriteValue;

// "Watch": tags of several gateways polled together, in a table and on one chart. Add Tags takes
// tags of the connected gateway; each row keeps its gateway. Play, Pause and Stop as in the tag
// monitor, Write and Alarm Ack on the selected row with the monitor's dialogs, Record to CSV,
// Export Picture of the chart. The list (rows, gateways, interval, axes, colours) is the document;
// a reopened list asks each gateway's administrator password once, with the connect checks,
// before it polls.
class TMDIWatch : public TMDIChild {
    Q_OBJECT
public:
    TMDIWatch(IPrompts& prompts, IWatchHost& host, QWidget* parent = nullptr);
    ~TMDIWatch() override;

    DocumentKind Kind() const override { return DocumentKind::Watch; }
    void New(const QString& fileName) override;
    void Open(const QString& path) override;
    bool OpenFailed() const override { return m_openFailed; }
    bool GetFromKavro(const TDeviceData&) override { return false; }
    bool SendToKavro(const TDeviceData&) override { return false; }
    bool UpdateFile() override;
    bool SaveAs() override;
    QSize OpeningSize() override { return {980, 640}; }

    const monitor::TWatchList& List() const { return m_list; }
    const TWatchChartModel& ChartModel() const { return m_chart; }
    TWatchChart& Chart() const { return *m_chtWatch; }
    TfrmGetTagConfig& GetTagConfigDialog() const { return *m_frmGetTagConfig; }
    bool TickRunning() const { return m_tickRunning; }
    // The checks of a reopened list have run (whatever their outcome).
    bool LoginsDone() const { return m_loginsDone; }

    void btnAddTagsClick();
    void btnRemoveClick();
    void btnMoveClick(int step);
    void btnPlayClick();
    void btnPauseClick();
    void btnStopClick();
    void btnWriteClick();
    void btnAckClick();
    void btnAxisClick(monitor::ChartAxis axis);
    void btnRecordClick();
    void btnExportPictureClick();

signals:
    void TickStarted();
    // A tick's replies were taken and the window shows them.
    void TickFinished();
    void LoginsFinished(bool allAccepted);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The one way this window's exchanges reach the gateways: off the user-interface thread on the
    // main window's runner, one at a time, the result handed back here while the window holds the
    // job (m_job: Pause and Stop raise its stop token; the window's end drops it).
    template <class Result>
    void RunExchange(std::function<Result(IPacketExchange&, const StopToken&)> job, std::function<void(Result)> done);

    void BuildRows();
    void ShowRow(int position);
    void ShowState();
    void ShowChartSeries();
    void Changed();
    bool WriteFile(const QString& path);
    int SelectedPosition() const;
    const monitor::TWatchRow* SelectedRow() const;
    void OnRowItemChanged(QTreeWidgetItem* item, int column);

    // The checks of each gateway of the list not yet checked, one after the other; done(true)
    // when every gateway accepted its password.
    void CheckGateways(std::function<void(bool)> done);
    void CheckNextGateway(size_t index, std::function<void(bool)> done);
    static std::pair<std::string, std::string> GatewayKey(const TDeviceData& gateway);

    void StartWatching();
    void TimerTick();

    struct Polling;
    IWatchHost& m_host;
    std::unique_ptr<Polling> m_polling;
    JobHandle m_job;
    monitor::TWatchList m_list;
    TWatchChartModel m_chart;
    // Rows added in this window whose axis the range rule decides once they show values.
    std::set<unsigned> m_axisUndecided;
    // Gateways (address, remote host) whose password was accepted in this window's life.
    std::set<std::pair<std::string, std::string>> m_checkedGateways;
    bool m_openFailed = false;
    bool m_loginsPending = false;
    bool m_loginsDone = false;
    bool m_checking = false;
    bool m_tickRunning = false;
    bool m_showing = false;
    QTimer m_timer;

    TfrmGetTagConfig* m_frmGetTagConfig;
    TfrmPickTags* m_frmPickTags;
    TfrmWriteValue* m_frmWriteValue;
    TfrmPassword* m_frmPassword;
    TfrmVersion* m_frmVersion;
    std::unique_ptr<TGatewayLogin> m_login;

    QTreeWidget* m_lstRows;
    QSpinBox* m_spnInterval;
    QComboBox* m_cboWindow;
    QPushButton* m_btnAddTags;
    QPushButton* m_btnRemove;
    QPushButton* m_btnUp;
    QPushButton* m_btnDown;
    QPushButton* m_btnPlay;
    QPushButton* m_btnPause;
    QPushButton* m_btnStop;
    QPushButton* m_btnWrite;
    QPushButton* m_btnAck;
    QPushButton* m_btnLeftAxis;
    QPushButton* m_btnRightAxis;
    QPushButton* m_btnRecord;
    QPushButton* m_btnExportPicture;
    QLabel* m_lblWatchStatus;
    QLabel* m_lblRecording;
    TWatchChart* m_chtWatch;
};

}  // namespace qvs::app
