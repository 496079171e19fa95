#pragma once

#include "common/gateway_runner.h"
#include "device_data.h"
#include "tag_list.h"
#include "tag_list_download.h"

#include <QDialog>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qvs::app {

class IOptionsAccess;
class IPrompts;

// "Getting Tags": downloads the connected gateway's tag list tag by tag on the monitor's runner,
// shows its progress, and can be stopped between two tags. An error closes it with Cancel after
// its message; a stop closes it with OK by itself; a complete download waits for "Close". A
// dialog destroyed during a download stops it and hears nothing more of it.
class TfrmGetTagConfig : public QDialog {
    Q_OBJECT
public:
    // The HTTP proxy is read from the options at each opening.
    TfrmGetTagConfig(GatewayRunner& runner, IOptionsAccess& options, IPrompts& prompts, QWidget* parent = nullptr);

    void SetDevice(const TDeviceData& device) { m_device = device; }
    // The list read by the last opening, whatever its result; at most 128 tags.
    const std::vector<monitor::TTagConfigInfo>& Tags() const { return m_tags; }
    int TagCount() const { return static_cast<int>(m_tags.size()); }
    bool Running() const { return m_running; }

    void reject() override;

signals:
    void DownloadFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void PoblateTagsList();
    void OnStatus(const QString& text);
    void OnProgress(int position, int maximum);
    void OnFinished(monitor::TagListResult result);
    void btnCloseClick();

    GatewayRunner& m_runner;
    IOptionsAccess& m_options;
    IPrompts& m_prompts;
    TDeviceData m_device;
    std::vector<monitor::TTagConfigInfo> m_tags;
    // The download of this opening; a new opening drops the one before.
    JobHandle m_job;
    bool m_running = false;
    unsigned m_opening = 0;

    QProgressBar* m_prgProgress;
    QLabel* m_lblStatus;
    QPushButton* m_btnClose;
};

}  // namespace qvs::app
