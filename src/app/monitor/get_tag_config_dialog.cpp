#include "monitor/get_tag_config_dialog.h"

#include "common/gateway_runner.h"
#include "common/progress_bar.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "monitor_texts.h"
#include "options/options_access.h"
#include "tag_list_download.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace qvs::app {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// Hands the download's progress to the user-interface thread; the handlers check there that
// the dialog still waits for it.
class QueuedObserver : public monitor::IDownloadObserver {
public:
    using Status = std::function<void(const QString&)>;
    using Progress = std::function<void(int, int)>;
    QueuedObserver(Status status, Progress progress) : m_status(std::move(status)), m_progress(std::move(progress)) {}
    void OnStatus(const std::string& text) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [status = m_status, text = QString::fromStdString(text)] { status(text); },
            Qt::QueuedConnection);
    }
    void OnProgress(int position, int maximum) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [progress = m_progress, position, maximum] { progress(position, maximum); },
            Qt::QueuedConnection);
    }

private:
    Status m_status;
    Progress m_progress;
};

}  // namespace

TfrmGetTagConfig::TfrmGetTagConfig(GatewayRunner& runner, IOptionsAccess& options, IPrompts& prompts,
                                   QWidget* parent)
    : QDialog(parent), m_runner(runner), m_options(options), m_prompts(prompts)
{
    setObjectName("TfrmGetTagConfig");
    setWindowTitle(Text(texts::kGettingTagsTitle));
    setModal(true);

    auto* group = new QGroupBox(Text(texts::kGettingTagsGroup));
    group->setObjectName("grpGettingTags");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(Text(texts::kProgressLabel)));
    m_prgProgress = new QProgressBar;
    m_prgProgress->setObjectName("prgProgress");
    widgets::ResetProgress(m_prgProgress);
    groupLayout->addWidget(m_prgProgress);
    m_lblStatus = widgets::OutsideTextLabel("lblStatus");
    m_lblStatus->setMinimumWidth(340);
    groupLayout->addWidget(m_lblStatus);

    m_btnClose = new QPushButton(Text(texts::kButtonClose));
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

TfrmGetTagConfig::~TfrmGetTagConfig()
{
    *m_stop = true;
}

void TfrmGetTagConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
    // The download starts once the dialog is up, from the event loop.
    const unsigned opening = m_opening;
    QTimer::singleShot(0, this, [this, opening] {
        if (opening == m_opening && isVisible() && !m_running)
            PoblateTagsList();
    });
}

void TfrmGetTagConfig::FormShow()
{
    ++m_opening;
    SinchronizeOptions(m_options, m_runner);
    m_btnClose->setText(Text(texts::kButtonClose));
    m_btnClose->setDefault(false);
    m_lblStatus->setText(Text(texts::kInitializingDownload));
    widgets::ResetProgress(m_prgProgress);
    m_tags.clear();
    *m_stop = false;
    setResult(QDialog::Rejected);
}

void TfrmGetTagConfig::PoblateTagsList()
{
    // The button becomes "Stop" once the count is known (the first progress); a press before
    // that already counts as a stop.
    m_running = true;
    const unsigned opening = m_opening;
    auto stop = m_stop;
    const TDeviceData device = m_device;
    QPointer<TfrmGetTagConfig> self(this);
    auto status = [self, opening](const QString& text) {
        if (self && self->m_opening == opening)
            self->OnStatus(text);
    };
    auto progress = [self, opening](int position, int maximum) {
        if (self && self->m_opening == opening)
            self->OnProgress(position, maximum);
    };
    m_runner.Run<monitor::TagListResult>(
        [device, stop, status, progress](IPacketExchange& exchange) {
            QueuedObserver observer(status, progress);
            return monitor::TTagListDownload(exchange, device, observer, stop.get()).PoblateTagsList();
        },
        [self, opening](monitor::TagListResult result) {
            if (!self || self->m_opening != opening)
                return;
            self->m_running = false;
            self->m_tags = std::move(result.Tags);
            self->m_btnClose->setText(Text(texts::kButtonClose));
            // Done: Enter closes, as Escape does.
            self->m_btnClose->setDefault(true);
            self->m_btnClose->setFocus();
            if (!result.Ok) {
                self->m_prompts.Error(QString::fromStdString(result.Message));
                self->done(QDialog::Rejected);
            } else if (result.Stopped || self->result() == QDialog::Accepted) {
                // Stop asked for OK: the dialog goes as soon as the loop has ended.
                self->done(QDialog::Accepted);
            }
            emit self->DownloadFinished(result.Ok);
        });
}

void TfrmGetTagConfig::OnStatus(const QString& text)
{
    m_lblStatus->setText(text);
}

void TfrmGetTagConfig::OnProgress(int position, int maximum)
{
    widgets::ShowProgress(m_prgProgress, position, maximum, widgets::kStepsFormat);
    if (m_running)
        m_btnClose->setText(Text(texts::kButtonStop));
}

void TfrmGetTagConfig::btnCloseClick()
{
    if (m_running) {
        *m_stop = true;
        setResult(QDialog::Accepted);
        return;
    }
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
