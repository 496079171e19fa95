/*
 * A modal dialog that downloads a gateway's tag list on the shared GatewayRunner, showing status
 * text and progress, and keeps the tags it gets. Each non-spontaneous show resets the dialog
 * through FormShow and starts the download from the event loop. The m_opening counter tags each
 * opening, so a queued start left over from an earlier opening does nothing. While the download
 * runs, the button, Escape and the close box all ask it to stop and set the result to Accepted.
 * OnFinished then closes the dialog (Rejected after an error, Accepted when it was stopped) or
 * leaves it open, and emits DownloadFinished.
 */
#include "monitor/get_tag_config_dialog.h"

#include "common/gateway_runner.h"
#include "common/progress_bar.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "monitor_texts.h"
#include "options/options_access.h"
#include "tag_list_download.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qvs::app {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TfrmGetTagConfig::TfrmGetTagConfig(GatewayRunner& runner, IOptionsAccess& options, IPrompts& prompts,
                                   QWidget* parent)
    : QDialog(parent), m_runner(runner), m_options(options), m_prompts(prompts)
{
    setObjectName("TfrmGetTagConfig");
    setWindowTitle(Text(monitor_texts::kGettingTagsTitle));
    setModal(true);

    auto* group = new QGroupBox(Text(monitor_texts::kGettingTagsGroup));
    group->setObjectName("grpGettingTags");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(Text(monitor_texts::kProgressLabel)));
    m_prgProgress = new QProgressBar;
    m_prgProgress->setObjectName("prgProgress");
    widgets::ResetProgress(m_prgProgress);
    groupLayout->addWidget(m_prgProgress);
    m_lblStatus = widgets::OutsideTextLabel("lblStatus");
    m_lblStatus->setMinimumWidth(340);
    groupLayout->addWidget(m_lblStatus);

    m_btnClose = new QPushButton(Text(monitor_texts::kButtonClose));
    m_btnClose->setObjectName("btnClose");
    m_btnClose->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(m_btnClose, &QPushButton::clicked, this, &TfrmGetTagConfig::btnCloseClick);
}

void TfrmGetTagConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and do
    // not restart the download.
    if (event->spontaneous())
        return;
    FormShow();
    // The download starts once the dialog is up, from the event loop.
    const unsigned opening = m_opening;
    QTimer::singleShot(0, this, [this, opening] {
        // Nothing starts if the dialog was reopened, hidden or already started before this queued
        // call runs.
        if (opening == m_opening && isVisible() && !m_running)
            PoblateTagsList();
    });
}

void TfrmGetTagConfig::FormShow()
{
    ++m_opening;
    // A download of an earlier opening still under way is of no use to this one.
    m_job.Drop();
    m_running = false;
    SinchronizeOptions(m_options, m_runner);
    m_btnClose->setText(Text(monitor_texts::kButtonClose));
    m_btnClose->setDefault(false);
    m_lblStatus->setText(Text(monitor_texts::kInitializingDownload));
    widgets::ResetProgress(m_prgProgress);
    m_tags.clear();
    // Starts as Rejected; only a stop request during the download turns it to Accepted, which
    // OnFinished checks.
    setResult(QDialog::Rejected);
}

void TfrmGetTagConfig::PoblateTagsList()
{
    // The button becomes "Stop" once the count is known (the first progress); a press before
    // that already counts as a stop.
    m_running = true;
    m_job = m_runner.Start<monitor::TagListResult>(
        [device = m_device](IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
            return monitor::TTagListDownload(exchange, device, progress, stop).PoblateTagsList();
        },
        {.Status = [this](const QString& text) { OnStatus(text); },
         .Progress = [this](const JobProgress& progress) {
             OnProgress(static_cast<int>(progress.Position), static_cast<int>(progress.Maximum));
         }},
        [this](monitor::TagListResult result) { OnFinished(std::move(result)); });
}

void TfrmGetTagConfig::OnFinished(monitor::TagListResult result)
{
    m_running = false;
    // The tags are taken from the result in every case, before the outcome is checked.
    m_tags = std::move(result.Tags);
    m_btnClose->setText(Text(monitor_texts::kButtonClose));
    // Done: Enter closes, as Escape does.
    m_btnClose->setDefault(true);
    m_btnClose->setFocus();
    // A download that ends neither in error nor by a stop leaves the dialog open, with Close as
    // the default button, so the final status stays visible.
    if (!result.Ok) {
        m_prompts.Error(QString::fromStdString(result.Message));
        done(QDialog::Rejected);
    } else if (result.Stopped || this->result() == QDialog::Accepted) {
        // Stop asked for OK: the dialog goes as soon as the loop has ended.
        done(QDialog::Accepted);
    }
    emit DownloadFinished(result.Ok);
}

void TfrmGetTagConfig::OnStatus(const QString& text)
{
    m_lblStatus->setText(text);
}

void TfrmGetTagConfig::OnProgress(int position, int maximum)
{
    widgets::ShowProgress(m_prgProgress, position, maximum, widgets::kStepsFormat);
    // The label changes only while running, so progress that arrives after OnFinished leaves it as
    // "Close".
    if (m_running)
        m_btnClose->setText(Text(monitor_texts::kButtonStop));
}

void TfrmGetTagConfig::btnCloseClick()
{
    if (m_running) {
        // The dialog stays up; OnFinished sees the Accepted result once the job ends and closes
        // it.
        m_job.Stop();
        setResult(QDialog::Accepted);
        return;
    }
    // After the download ends, Close accepts the dialog.
    accept();
}

void TfrmGetTagConfig::reject()
{
    // Escape or the close box during the download count as Stop.
    if (m_running) {
        btnCloseClick();
        return;
    }
    QDialog::reject();
}

}  // namespace qvs::app
