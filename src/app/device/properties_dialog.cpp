/*
 * Hosts the four property pages and carries out every gateway exchange for them. Initialize
 * prepares the dialog for one row. For a fully configurable row it first reads the network data,
 * and the dialog is shown only once that read succeeds. The user and clock values are read once
 * per opening, the first time either of those pages comes to the front. Each read and write goes
 * through RunJob, which keeps the dialog disabled until its callback runs. The UDP set-up waits on
 * the locator's signal instead, and always closes the dialog with OK afterwards.
 */
#include "device/properties_dialog.h"

#include "common/app_texts.h"
#include "common/info_message.h"
#include "common/label_greying.h"
#include "common/prompts.h"
#include "device/date_time_page.h"
#include "device/log_page.h"
#include "device/network_page.h"
#include "device/password_dialog.h"
#include "device/users_page.h"
#include "device_locator.h"
#include "gateway_models.h"
#include "latin1_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qvs::app {

TfrmProperties::TfrmProperties(PropertiesParts parts, QWidget* parent) : QDialog(parent), m_parts(parts)
{
    setObjectName("frmProperties");
    setWindowTitle(texts::kPropertiesDialogCaption);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgcProperties");
    // The pages see the dialog only through the privately inherited IPropertiesHost. This
    // conversion compiles here because the private base is reachable inside the class.
    IPropertiesHost& host = *this;
    // The pages are created without a parent; addTab reparents each one to the tab widget.
    m_network = new TNetworkPage(host);
    m_users = new TUsersPage(host);
    m_dateTime = new TDateTimePage(host);
    m_log = new TLogPage(host);
    m_pages->addTab(m_network, texts::kPageNetwork);
    m_pages->addTab(m_users, texts::kPageUsers);
    m_pages->addTab(m_dateTime, texts::kPageDateTime);
    m_pages->addTab(m_log, texts::kPageLog);

    m_btnOk = new QPushButton(texts::kOk, this);
    m_btnOk->setObjectName("btnOk");
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(texts::kCancel, this);
    m_btnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &TfrmProperties::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &TfrmProperties::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmProperties::PageShown);
    // Starts the log page empty before any row has been read.
    m_log->ShowLog(TKavroLog{});
    GreyLabelsWithTheirFields(this);
}

bool TfrmProperties::PageVisible(Page page) const
{
    // A Page value works as a tab index because the tabs were added in the enum's order.
    return m_pages->isTabVisible(page);
}

IPrompts& TfrmProperties::Prompts()
{
    return m_parts.Prompts;
}

template <class Result>
void TfrmProperties::RunJob(GatewayRunner::Job<Result> job, std::function<void(Result)> done)
{
    // SetBusy runs first, and the job's handle is kept in m_job. That handle ties the job to the
    // dialog, and status texts go to the info message as they arrive.
    SetBusy(true);
    m_job = m_parts.Runner.Start<Result>(
        std::move(job), {.Status = [this](const QString& text) { m_parts.Info.ShowText(text); }},
        [this, done = std::move(done)](Result result) {
            // The info message is hidden and the dialog re-enabled before done runs, so the
            // messages done shows appear over a usable dialog. ExchangeFinished is emitted only
            // after those messages.
            m_parts.Info.hide();
            SetBusy(false);
            done(std::move(result));
            emit ExchangeFinished();
        });
}

void TfrmProperties::RunWrite(Write write, std::function<void(const PropsResult&)> done)
{
    RunJob<PropsResult>(std::move(write), [this, done = std::move(done)](PropsResult result) {
        ShowResult(result);
        // done is optional; the host interface defaults it to empty.
        if (done)
            done(result);
    });
}

void TfrmProperties::SetBusy(bool busy)
{
    // m_busy also makes accept and reject ignore Enter and Escape while the buttons are disabled.
    m_busy = busy;
    m_pages->setEnabled(!busy);
    m_btnOk->setEnabled(!busy);
    m_btnCancel->setEnabled(!busy);
}

void TfrmProperties::ShowErrors(const std::vector<std::string>& errors)
{
    for (const std::string& error : errors)
        m_parts.Prompts.Error(QString::fromStdString(error));
}

void TfrmProperties::ShowResult(const PropsResult& result)
{
    // A successful result gives one information box; a failed one gives one error box per error,
    // in order.
    if (result.Done())
        m_parts.Prompts.Information(QString::fromStdString(result.Information));
    else
        ShowErrors(result.Errors);
}

std::optional<std::string> TfrmProperties::AskDevicePassword()
{
    if (m_parts.Prompts.RunDialog(m_parts.PasswordDialog) != QDialog::Accepted)
        return std::nullopt;
    const QString password = m_parts.PasswordDialog.Password();
    // A password that cannot be sent as 8-bit text is refused there with its message, and it
    // counts the same as Cancel.
    if (RefusedAsGatewayText(m_parts.Prompts, {password}))
        return std::nullopt;
    return Latin1Bytes(password);
}

void TfrmProperties::ShowPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

void TfrmProperties::Initialize(const TDeviceData& row, std::function<void(bool)> done)
{
    m_row = row;
    m_full = qvs::IsFullConfigurable(row);
    m_valuesRead = false;
    // Forgets the administrator password read for an earlier row.
    m_users->SetAdminPassword(std::nullopt);
    {
        // Blocks currentChanged while the tabs are reset to the network page, so PageShown does
        // not run during the reset.
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentIndex(NetworkPage);
    }
    m_network->ShowDevice(row);
    // Whether the log tab is shown depends on the row's firmware version.
    m_pages->setTabVisible(LogPage, HasLogFeature(row.Version));
    // A row read before must not lend its values to this one.
    m_log->ShowLog(TKavroLog{});

    // The users and clock tabs are set only when preparation succeeded, and only a fully
    // configurable row shows them. The clock starts at the local time until the gateway's own time
    // is read.
    const auto finish = [this, done](bool ok) {
        if (ok) {
            m_pages->setTabVisible(UsersPage, m_full);
            m_pages->setTabVisible(DateTimePage, m_full);
            if (m_full) {
                m_users->Clear();
                m_dateTime->ShowTime(CurrentLocalDateTime());
            }
        }
        done(ok);
    };

    if (m_full) {
        // The page is blanked before the read (the reason is given in the network page's own
        // comment). UpdateEnables runs whether or not the read succeeded.
        m_network->Clear();
        GetKavroNetwork([this, finish](bool ok) {
            m_network->UpdateEnables();
            finish(ok);
        });
        return;
    }
    // A row that is not fully configurable shows the network data discovery found. A malformed
    // address is reported, and the dialog does not open.
    if (const auto error = m_network->ShowRow(row)) {
        m_parts.Prompts.Error(*error);
        finish(false);
        return;
    }
    m_network->UpdateEnables();
    finish(true);
}

void TfrmProperties::GetKavroNetwork(std::function<void(bool)> done)
{
    RunJob<NetworkRead>(
        [target = Target()](IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
            return qvs::GetKavroNetwork(exchange, target, &progress, stop);
        },
        [this, done](NetworkRead read) {
            // Read errors are shown first, even when network data arrived. Network data that fails
            // the format check ends the opening with false, whatever the rest of the read says.
            ShowErrors(read.Errors);
            if (read.Network) {
                if (const auto error = m_network->ShowNetwork(*read.Network)) {
                    m_parts.Prompts.Error(*error);
                    done(false);
                    return;
                }
            }
            if (read.Log)
                m_log->ShowLog(*read.Log);
            done(read.Ok());
        });
}

void TfrmProperties::PageShown(int index)
{
    // Reads only for the users or clock page, only once per opening, and never for a row whose IP
    // is kZeroAddress.
    if ((index == UsersPage || index == DateTimePage) && !m_valuesRead && m_row.IP != kZeroAddress) {
        // Set first, so a failed read is not tried again during this opening.
        m_valuesRead = true;
        GetKavroGralProps(index);
    }
}

void TfrmProperties::GetKavroGralProps(int page)
{
    RunJob<GeneralRead>(
        [target = Target()](IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
            return qvs::GetKavroGralProps(exchange, target, &progress, stop);
        },
        [this, page](GeneralRead read) {
            m_users->SetAdminPassword(read.AdminPassword);
            if (read.UserName)
                m_users->ShowUserName(*read.UserName);
            if (read.Time)
                m_dateTime->ShowTime(*read.Time);
            if (read.Log)
                m_log->ShowLog(*read.Log);
            ShowErrors(read.Errors);
            // The focus moves only if the page that started the read is still the current one.
            if (m_pages->currentIndex() == page)
                (page == UsersPage ? m_users->FirstField() : m_dateTime->FirstField())->setFocus();
        });
}

void TfrmProperties::accept()
{
    if (m_busy)
        return;
    // The users page has its own set buttons, so OK there only closes the dialog. On every other
    // page, OK writes the network data.
    if (m_pages->currentIndex() == UsersPage) {
        QDialog::accept();
        return;
    }
    m_network->Configure();
}

void TfrmProperties::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void TfrmProperties::SetNetworkByUdp(const NetworkSetup& setup)
{
    SetBusy(true);
    // The single-shot connection drops itself after the first setNetworkFinished. A later set-up
    // therefore cannot call FinishNetwork again through this connection.
    connect(&m_parts.Locator, &DeviceLocator::setNetworkFinished, this, &TfrmProperties::FinishNetwork,
            Qt::SingleShotConnection);
    m_parts.Info.ShowText(texts::kSettingData);
    m_parts.Locator.StartSetNetwork(setup);
}

void TfrmProperties::FinishNetwork(bool ok, const QString& message)
{
    m_parts.Info.hide();
    SetBusy(false);
    if (ok)
        m_parts.Prompts.Information(message);
    else
        m_parts.Prompts.Error(message);
    // The dialog closes with OK whether the set-up succeeded or failed; the outcome was already
    // shown in the message.
    QDialog::accept();
    emit ExchangeFinished();
}

}  // namespace qvs::app
