#include "device/properties_dialog.h"

#include "common/label_greying.h"
#include "common/app_texts.h"
#include "common/edit_ip_addr.h"
#include "common/gateway_runner.h"
#include "common/info_message.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "device/password_dialog.h"
#include "device_locator.h"
#include "gateway_models.h"
#include "ip_address_rules.h"
#include "latin1_text.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace qvs::app {

namespace {

constexpr int kFieldLength = 20;


QLineEdit* Field(QWidget* parent, const char* name, bool password = false)
{
    QLineEdit* field = widgets::Field(parent, name, kFieldLength);
    if (password)
        widgets::MaskWithStars(field);
    return field;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QDateTime ToQt(LocalDateTime value)
{
    const DateTimeFields f = SplitLocalDateTime(value);
    return QDateTime(QDate(f.Year, f.Month, f.Day), QTime(f.Hour, f.Minute, f.Second));
}

LocalDateTime FromQt(const QDate& date, const QTime& time)
{
    return MakeLocalDateTime({date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), 0})
        .value_or(CurrentLocalDateTime());
}

}  // namespace

TfrmProperties::TfrmProperties(PropertiesParts parts, QWidget* parent) : QDialog(parent), m_parts(parts)
{
    setObjectName("frmProperties");
    setWindowTitle(texts::kPropertiesDialogCaption);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgcProperties");

    // Network
    auto* network = new QWidget;
    network->setObjectName("tsNetwork");
    m_stDevice = new QLabel(network);
    m_stDevice->setObjectName("stDevice");
    m_stMAC = new QLabel(network);
    m_stMAC->setObjectName("stMAC");
    m_stVersion = new QLabel(network);
    m_stVersion->setObjectName("stVersion");
    for (QLabel* label : {m_stDevice, m_stMAC, m_stVersion}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText);  // the gateway's own fields
    }
    m_txtHostname = Field(network, "txtHostname");
    m_chkEnableDHCP = new QCheckBox(texts::kEnableDHCP, network);
    m_chkEnableDHCP->setObjectName("chkEnableDHCP");
    const auto address = [network](const char* name) {
        auto* field = new TEditIPAddr(network);
        field->setObjectName(name);
        return field;
    };
    m_txtIPAddress = address("txtIPAddress");
    m_txtNetmask = address("txtNetmask");
    m_txtGateway = address("txtGateway");
    m_txtFstDns = address("txtFstDns");
    m_txtSndDns = address("txtSndDns");
    m_lblIPAddress = Label(network, texts::kLabelIP, m_txtIPAddress);
    m_lblNetmask = Label(network, texts::kLabelNetmask, m_txtNetmask);
    m_lblGateway = Label(network, texts::kLabelGateway, m_txtGateway);
    m_lblFstDns = Label(network, texts::kLabelFstDns, m_txtFstDns);
    m_lblSndDns = Label(network, texts::kLabelSndDns, m_txtSndDns);
    auto* grid = new QGridLayout(network);
    int row = 0;
    const auto line = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, Qt::AlignLeft);
    };
    line(Label(network, texts::kLabelDevice), m_stDevice);
    line(Label(network, texts::kLabelMAC), m_stMAC);
    line(Label(network, texts::kLabelFirmware), m_stVersion);
    line(Label(network, texts::kLabelHostname, m_txtHostname), m_txtHostname);
    grid->addWidget(m_chkEnableDHCP, row++, 0, 1, 2);
    line(m_lblIPAddress, m_txtIPAddress);
    line(m_lblNetmask, m_txtNetmask);
    line(m_lblGateway, m_txtGateway);
    line(m_lblFstDns, m_txtFstDns);
    line(m_lblSndDns, m_txtSndDns);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    m_txtHostname->setMinimumWidth(180);
    m_pages->addTab(network, texts::kPageNetwork);

    // Users && Passwords
    auto* users = new QWidget;
    users->setObjectName("tsUsers");
    auto* userGroup = new QGroupBox(texts::kGroupStandardUser, users);
    auto* userText = new QLabel(texts::kStandardUserText, userGroup);
    userText->setWordWrap(true);
    m_txtUsername = Field(userGroup, "txtUsername");
    m_txtUserPassword = Field(userGroup, "txtUserPassword", true);
    m_txtUserRetypePassword = Field(userGroup, "txtUserRetypePassword", true);
    auto* btnSetUser = Button(userGroup, "btnSetUser", texts::kSetUser);
    auto* userGrid = new QGridLayout(userGroup);
    userGrid->addWidget(userText, 0, 0, 1, 2);
    userGrid->addWidget(Label(userGroup, texts::kLabelUsername, m_txtUsername), 1, 0);
    userGrid->addWidget(m_txtUsername, 1, 1);
    userGrid->addWidget(Label(userGroup, texts::kLabelNewPassword, m_txtUserPassword), 2, 0);
    userGrid->addWidget(m_txtUserPassword, 2, 1);
    userGrid->addWidget(Label(userGroup, texts::kLabelRetypePassword, m_txtUserRetypePassword), 3, 0);
    userGrid->addWidget(m_txtUserRetypePassword, 3, 1);
    userGrid->addWidget(btnSetUser, 4, 1, Qt::AlignRight);
    auto* adminGroup = new QGroupBox(texts::kGroupAdministrator, users);
    auto* adminText = new QLabel(texts::kAdministratorText, adminGroup);
    adminText->setWordWrap(true);
    m_txtAdminPassword = Field(adminGroup, "txtAdminPassword", true);
    m_txtAdminRetypePassword = Field(adminGroup, "txtAdminRetypePassword", true);
    auto* btnSetAdmin = Button(adminGroup, "btnSetAdmin", texts::kSetAdministrator);
    auto* adminGrid = new QGridLayout(adminGroup);
    adminGrid->addWidget(adminText, 0, 0, 1, 2);
    adminGrid->addWidget(Label(adminGroup, texts::kLabelAdminPassword, m_txtAdminPassword), 1, 0);
    adminGrid->addWidget(m_txtAdminPassword, 1, 1);
    adminGrid->addWidget(Label(adminGroup, texts::kLabelAdminRetype, m_txtAdminRetypePassword), 2, 0);
    adminGrid->addWidget(m_txtAdminRetypePassword, 2, 1);
    adminGrid->addWidget(btnSetAdmin, 3, 1, Qt::AlignRight);
    auto* usersLayout = new QVBoxLayout(users);
    usersLayout->addWidget(userGroup);
    usersLayout->addWidget(adminGroup);
    usersLayout->addStretch();
    m_pages->addTab(users, texts::kPageUsers);

    // Date && Time
    auto* dateTime = new QWidget;
    dateTime->setObjectName("tsDateTime");
    auto* dateText = new QLabel(texts::kDateTimeText, dateTime);
    dateText->setWordWrap(true);
    m_dteDate = new QDateEdit(dateTime);
    m_dteDate->setObjectName("dteDate");
    m_dteDate->setCalendarPopup(true);
    m_dteDate->setDisplayFormat("yyyy-MM-dd");
    m_dteTime = new QTimeEdit(dateTime);
    m_dteTime->setObjectName("dteTime");
    m_dteTime->setDisplayFormat("HH:mm:ss");
    auto* btnSetDateTime = Button(dateTime, "btnSetDateTime", texts::kSetDateTime);
    auto* btnNow = Button(dateTime, "btnNow", texts::kNow);
    auto* dateGrid = new QGridLayout(dateTime);
    dateGrid->addWidget(dateText, 0, 0, 1, 3);
    dateGrid->addWidget(Label(dateTime, texts::kLabelKavroDate, m_dteDate), 1, 0);
    dateGrid->addWidget(m_dteDate, 1, 1);
    dateGrid->addWidget(Label(dateTime, texts::kLabelKavroTime, m_dteTime), 2, 0);
    dateGrid->addWidget(m_dteTime, 2, 1);
    dateGrid->addWidget(btnNow, 2, 2);
    dateGrid->addWidget(btnSetDateTime, 3, 1, 1, 2, Qt::AlignRight);
    dateGrid->setRowStretch(4, 1);
    dateGrid->setColumnStretch(3, 1);
    m_pages->addTab(dateTime, texts::kPageDateTime);

    // Log
    auto* log = new QWidget;
    log->setObjectName("tsLog");
    m_chkEnableLog = new QCheckBox(texts::kLogEnabled, log);
    m_chkEnableLog->setObjectName("chkEnableLog");
    m_txtLogInterval = Field(log, "txtLogInterval");
    m_txtLogCount = Field(log, "txtLogCount");
    auto* btnSetLog = Button(log, "btnSetLog", texts::kSetLogData);
    auto* logGrid = new QGridLayout(log);
    logGrid->addWidget(m_chkEnableLog, 0, 0, 1, 2);
    logGrid->addWidget(Label(log, texts::kLabelLogInterval, m_txtLogInterval), 1, 0);
    logGrid->addWidget(m_txtLogInterval, 1, 1);
    logGrid->addWidget(Label(log, texts::kLabelLogCount, m_txtLogCount), 2, 0);
    logGrid->addWidget(m_txtLogCount, 2, 1);
    logGrid->addWidget(btnSetLog, 3, 1, Qt::AlignRight);
    logGrid->setRowStretch(4, 1);
    m_pages->addTab(log, texts::kPageLog);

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
    connect(m_chkEnableDHCP, &QCheckBox::toggled, this, &TfrmProperties::UpdateNetworkEnables);
    connect(m_chkEnableLog, &QCheckBox::toggled, this, &TfrmProperties::UpdateLogEnables);
    connect(btnSetUser, &QPushButton::clicked, this, &TfrmProperties::ConfigureUser);
    connect(btnSetAdmin, &QPushButton::clicked, this, &TfrmProperties::ConfigureAdmin);
    connect(btnSetDateTime, &QPushButton::clicked, this, &TfrmProperties::ConfigureDateTime);
    connect(btnNow, &QPushButton::clicked, this, [this] { m_dteTime->setTime(ToQt(CurrentLocalDateTime()).time()); });
    connect(btnSetLog, &QPushButton::clicked, this, &TfrmProperties::ConfigureLog);
    ShowLog(TKavroLog{});
    GreyLabelsWithTheirFields(this);
}

bool TfrmProperties::PageVisible(Page page) const
{
    return m_pages->isTabVisible(page);
}

template <class Result>
void TfrmProperties::RunJob(std::function<Result(IPacketExchange&, const PropsStatus&)> job,
                            std::function<void(Result)> done)
{
    SetBusy(true);
    // Each command's information text, from the runner's thread to this one.
    QPointer<TInfoMessage> info(&m_parts.Info);
    PropsStatus status = [info](const std::string& text) {
        QMetaObject::invokeMethod(
            info.data(), [info, text = Latin1Text(text)] { if (info) info->ShowText(text); }, Qt::QueuedConnection);
    };
    QPointer<TfrmProperties> self(this);
    m_parts.Runner.Run<Result>([job, status](IPacketExchange& exchange) { return job(exchange, status); },
                               [self, done](Result result) {
                                   if (!self)
                                       return;
                                   self->m_parts.Info.hide();
                                   self->SetBusy(false);
                                   done(std::move(result));
                                   emit self->ExchangeFinished();
                               });
}

void TfrmProperties::SetBusy(bool busy)
{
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
    if (result.Done())
        m_parts.Prompts.Information(QString::fromStdString(result.Information));
    else
        ShowErrors(result.Errors);
}

bool TfrmProperties::AskDevicePassword(QString& password)
{
    if (m_parts.Prompts.RunDialog(m_parts.PasswordDialog) != QDialog::Accepted)
        return false;
    password = m_parts.PasswordDialog.Password();
    return !RefusedAsGatewayText(m_parts.Prompts, {password});
}

void TfrmProperties::Initialize(const TDeviceData& row, std::function<void(bool)> done)
{
    m_row = row;
    m_full = qvs::IsFullConfigurable(row);
    m_valuesRead = false;
    m_adminPassword.reset();
    {
        const QSignalBlocker quiet(m_pages);
        m_pages->setCurrentIndex(NetworkPage);
    }
    m_stDevice->setText(Latin1Text(row.Name));
    m_stMAC->setText(Latin1Text(row.MAC));
    m_stVersion->setText(Latin1Text(row.Version));
    m_pages->setTabVisible(LogPage, HasLogFeature(row.Version));
    // A row read before must not lend its values to this one.
    ShowLog(TKavroLog{});

    const auto finish = [this, done](bool ok) {
        if (ok) {
            m_pages->setTabVisible(UsersPage, m_full);
            m_pages->setTabVisible(DateTimePage, m_full);
            if (m_full) {
                for (QLineEdit* field : {m_txtUsername, m_txtUserPassword, m_txtUserRetypePassword,
                                         m_txtAdminPassword, m_txtAdminRetypePassword})
                    field->clear();
                const QDateTime now = ToQt(CurrentLocalDateTime());
                m_dteDate->setDate(now.date());
                m_dteTime->setTime(now.time());
            }
        }
        done(ok);
    };

    if (m_full) {
        m_txtHostname->setEnabled(true);
        m_hasHostName = true;
        // Left blank until GETNET answers: a gateway whose network data did not read must not be
        // shown, nor sent back on OK, the network data of the gateway opened before it.
        ClearNetwork();
        GetKavroNetwork([this, finish](bool ok) {
            UpdateNetworkEnables();
            finish(ok);
        });
        return;
    }
    m_hasHostName = row.HasHostName;
    m_txtHostname->setEnabled(row.HasHostName);
    m_txtHostname->setText(row.HasHostName ? Latin1Text(row.Host) : QString());
    m_chkEnableDHCP->setChecked(row.DHCP || row.IP == kZeroAddress);
    const std::pair<TEditIPAddr*, const std::string*> fields[] = {
        {m_txtIPAddress, &row.IP}, {m_txtNetmask, &row.Netmask}, {m_txtGateway, &row.Gateway}};
    for (const auto& [field, value] : fields) {
        if (const auto error = field->SetText(Latin1Text(*value))) {
            m_parts.Prompts.Error(*error);
            finish(false);
            return;
        }
    }
    m_txtFstDns->SetText({});
    m_txtSndDns->SetText({});
    UpdateNetworkEnables();
    finish(true);
}

void TfrmProperties::GetKavroNetwork(std::function<void(bool)> done)
{
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    RunJob<NetworkRead>(
        [target](IPacketExchange& exchange, const PropsStatus& status) {
            return qvs::GetKavroNetwork(exchange, target, status);
        },
        [this, done](NetworkRead read) {
            ShowErrors(read.Errors);
            if (read.Network) {
                if (const auto error = ShowNetwork(*read.Network)) {
                    m_parts.Prompts.Error(*error);
                    done(false);
                    return;
                }
            }
            if (read.Log)
                ShowLog(*read.Log);
            done(read.Ok());
        });
}

void TfrmProperties::ClearNetwork()
{
    m_txtHostname->clear();
    for (TEditIPAddr* field : {m_txtIPAddress, m_txtNetmask, m_txtGateway, m_txtFstDns, m_txtSndDns})
        field->SetText({});
    m_chkEnableDHCP->setChecked(false);
}

std::optional<QString> TfrmProperties::ShowNetwork(const TKavroNetwork& network)
{
    // All five are checked before any is shown, so a refused opening leaves nothing half set.
    if (const auto error = NetworkFormatError(network))
        return QString::fromStdString(*error);
    m_txtHostname->setText(Latin1Text(network.HostName));
    m_txtIPAddress->SetText(Latin1Text(network.IP));
    m_txtNetmask->SetText(Latin1Text(network.Netmask));
    m_txtGateway->SetText(Latin1Text(network.Gateway));
    m_txtFstDns->SetText(Latin1Text(network.FstDns));
    m_txtSndDns->SetText(Latin1Text(network.SndDns));
    m_chkEnableDHCP->setChecked(network.DHCP);
    return std::nullopt;
}

void TfrmProperties::ShowLog(const TKavroLog& log)
{
    m_chkEnableLog->setChecked(log.Enable);
    m_txtLogInterval->setText(QString::number(log.Interval));
    m_txtLogCount->setText(QString::number(log.Count));
    UpdateLogEnables();
}

void TfrmProperties::PageShown(int index)
{
    if ((index == UsersPage || index == DateTimePage) && !m_valuesRead && m_row.IP != kZeroAddress) {
        // Set first, so a failed read is not tried again during this opening.
        m_valuesRead = true;
        GetKavroGralProps(index);
    }
}

void TfrmProperties::GetKavroGralProps(int page)
{
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    RunJob<GeneralRead>(
        [target](IPacketExchange& exchange, const PropsStatus& status) {
            return qvs::GetKavroGralProps(exchange, target, status);
        },
        [this, page](GeneralRead read) {
            m_adminPassword = read.AdminPassword;
            if (read.UserName)
                m_txtUsername->setText(Latin1Text(*read.UserName));
            if (read.Time) {
                const QDateTime time = ToQt(*read.Time);
                m_dteDate->setDate(time.date());
                m_dteTime->setTime(time.time());
            }
            if (read.Log)
                ShowLog(*read.Log);
            ShowErrors(read.Errors);
            if (m_pages->currentIndex() == page)
                (page == UsersPage ? static_cast<QWidget*>(m_txtUsername) : m_dteDate)->setFocus();
        });
}

void TfrmProperties::UpdateNetworkEnables()
{
    const bool fixed = !m_chkEnableDHCP->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_txtIPAddress, m_lblIPAddress, m_txtNetmask, m_lblNetmask,
                                                           m_txtGateway, m_lblGateway})
        widget->setEnabled(fixed);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_txtFstDns, m_lblFstDns, m_txtSndDns, m_lblSndDns})
        widget->setEnabled(fixed && m_full);
}

void TfrmProperties::UpdateLogEnables()
{
    const bool enabled = m_chkEnableLog->isChecked();
    m_txtLogInterval->setEnabled(enabled);
    m_txtLogCount->setEnabled(enabled);
}

TKavroNetwork TfrmProperties::NetworkFromFields()
{
    TKavroNetwork network;
    network.HostName = Latin1Bytes(m_txtHostname->text());
    network.DHCP = m_chkEnableDHCP->isChecked();
    network.IP = Latin1Bytes(m_txtIPAddress->Text());
    network.Netmask = Latin1Bytes(m_txtNetmask->Text());
    network.Gateway = Latin1Bytes(m_txtGateway->Text());
    network.FstDns = Latin1Bytes(m_txtFstDns->Text());
    network.SndDns = Latin1Bytes(m_txtSndDns->Text());
    return network;
}

void TfrmProperties::accept()
{
    if (m_busy)
        return;
    if (m_pages->currentIndex() == UsersPage) {
        QDialog::accept();
        return;
    }
    ConfigureNetwork();
}

void TfrmProperties::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void TfrmProperties::ConfigureNetwork()
{
    if (RefusedAsGatewayText(m_parts.Prompts, {m_txtHostname->text()})) {
        m_txtHostname->setFocus();
        return;
    }
    const TKavroNetwork network = NetworkFromFields();
    if (const auto failure = IsValidNetwork(network, m_full)) {
        m_parts.Prompts.Error(QString::fromStdString(failure->Message));
        using Field = NetworkCheckFailure::Field;
        TEditIPAddr* fields[] = {m_txtIPAddress, m_txtGateway, m_txtFstDns, m_txtSndDns};
        const Field order[] = {Field::IPAddress, Field::Gateway, Field::FstDns, Field::SndDns};
        // OK may be pressed on another page: the failing field is shown before it gets the focus.
        m_pages->setCurrentIndex(NetworkPage);
        for (size_t i = 0; i < std::size(order); ++i)
            if (order[i] == failure->Focus)
                fields[i]->setFocus();
        return;
    }
    QString password;
    if (!AskDevicePassword(password))
        return;
    if (m_full) {
        const PropsTarget target{m_row.IP, m_row.RemoteHost};
        const std::string pwd = Latin1Bytes(password);
        RunJob<PropsResult>(
            [target, pwd, network](IPacketExchange& exchange, const PropsStatus& status) {
                return SetKavroNetwork(exchange, target, pwd, network, status);
            },
            [this](PropsResult result) {
                ShowResult(result);
                QDialog::accept();
            });
        return;
    }
    SetBusy(true);
    connect(&m_parts.Locator, &DeviceLocator::setNetworkFinished, this, &TfrmProperties::FinishNetwork,
            Qt::SingleShotConnection);
    m_parts.Info.ShowText(texts::kSettingData);
    m_parts.Locator.StartSetNetwork(MakeNetworkSetup(m_row, Latin1Bytes(password), network));
}

void TfrmProperties::FinishNetwork(bool ok, const QString& message)
{
    m_parts.Info.hide();
    SetBusy(false);
    if (ok)
        m_parts.Prompts.Information(message);
    else
        m_parts.Prompts.Error(message);
    QDialog::accept();
    emit ExchangeFinished();
}

void TfrmProperties::ConfigureUser()
{
    if (RefusedAsGatewayText(m_parts.Prompts, {m_txtUsername->text(), m_txtUserPassword->text()})) {
        m_txtUsername->setFocus();
        return;
    }
    if (const auto mismatch = CheckNewPasswords(Latin1Bytes(m_txtUserPassword->text()), Latin1Bytes(m_txtUserRetypePassword->text()))) {
        m_parts.Prompts.Error(QString::fromStdString(*mismatch));
        m_txtUserPassword->setFocus();
        return;
    }
    if (m_txtUsername->text().isEmpty())
        m_parts.Prompts.Warning(qvs::texts::kEmptyUsername);
    QString password;
    if (!AskDevicePassword(password))
        return;
    if (const auto refused = CheckDevicePassword(Latin1Bytes(password), m_adminPassword)) {
        m_parts.Prompts.Error(QString::fromStdString(*refused));
        return;
    }
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    const std::string user = Latin1Bytes(m_txtUsername->text()), userPassword = Latin1Bytes(m_txtUserPassword->text());
    RunJob<PropsResult>(
        [target, user, userPassword](IPacketExchange& exchange, const PropsStatus& status) {
            return SetKavroUser(exchange, target, user, userPassword, status);
        },
        [this](PropsResult result) { ShowResult(result); });
}

void TfrmProperties::ConfigureAdmin()
{
    if (RefusedAsGatewayText(m_parts.Prompts, {m_txtAdminPassword->text()})) {
        m_txtAdminPassword->setFocus();
        return;
    }
    if (const auto mismatch = CheckNewPasswords(Latin1Bytes(m_txtAdminPassword->text()), Latin1Bytes(m_txtAdminRetypePassword->text()))) {
        m_parts.Prompts.Error(QString::fromStdString(*mismatch));
        m_txtAdminPassword->setFocus();
        return;
    }
    QString password;
    if (!AskDevicePassword(password))
        return;
    if (const auto refused = CheckDevicePassword(Latin1Bytes(password), m_adminPassword)) {
        m_parts.Prompts.Error(QString::fromStdString(*refused));
        return;
    }
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    const std::string newPassword = Latin1Bytes(m_txtAdminPassword->text());
    RunJob<PropsResult>(
        [target, newPassword](IPacketExchange& exchange, const PropsStatus& status) {
            return SetKavroAdmin(exchange, target, newPassword, status);
        },
        [this, newPassword](PropsResult result) {
            if (result.Done())
                m_adminPassword = newPassword;
            ShowResult(result);
        });
}

void TfrmProperties::ConfigureDateTime()
{
    const LocalDateTime value = FromQt(m_dteDate->date(), m_dteTime->time());
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    RunJob<PropsResult>(
        [target, value](IPacketExchange& exchange, const PropsStatus& status) {
            return SetKavroDateTime(exchange, target, value, status);
        },
        [this](PropsResult result) { ShowResult(result); });
}

void TfrmProperties::ConfigureLog()
{
    const LogInput input =
        ReadLogInput(m_chkEnableLog->isChecked(), Latin1Bytes(m_txtLogInterval->text()), Latin1Bytes(m_txtLogCount->text()));
    if (!input.Log) {
        m_parts.Prompts.Error(QString::fromStdString(input.Error));
        return;
    }
    if (const auto error = CheckLogValues(*input.Log)) {
        m_parts.Prompts.Error(QString::fromStdString(*error));
        return;
    }
    const PropsTarget target{m_row.IP, m_row.RemoteHost};
    const TKavroLog log = *input.Log;
    RunJob<PropsResult>(
        [target, log](IPacketExchange& exchange, const PropsStatus& status) {
            return SetKavroLog(exchange, target, log, status);
        },
        [this](PropsResult result) { ShowResult(result); });
}

}  // namespace qvs::app
