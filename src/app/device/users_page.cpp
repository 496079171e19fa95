/*
 * Builds a page with two independent forms, one for the standard user (name and new password) and
 * one for the administrator (new password). Each has its own set button instead of using the
 * dialog's OK. Both buttons go through ConfirmChange: the local text checks, a warning for an
 * empty user name, then the device password is asked and checked against the administrator
 * password this page holds. Only after that is the write handed to the host. A successful
 * administrator change replaces the held password, so the next check uses the new one.
 */
#include "device/users_page.h"

#include "common/app_texts.h"
#include "common/prompts.h"
#include "device/password_change.h"
#include "device/properties_host.h"
#include "device/properties_widgets.h"
#include "latin1_text.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace qvs::app {

using namespace properties;

TUsersPage::TUsersPage(IPropertiesHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName("tsUsers");
    auto* userGroup = new QGroupBox(texts::kGroupStandardUser, this);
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
    auto* adminGroup = new QGroupBox(texts::kGroupAdministrator, this);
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
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(userGroup);
    layout->addWidget(adminGroup);
    layout->addStretch();

    connect(btnSetUser, &QPushButton::clicked, this, &TUsersPage::ConfigureUser);
    connect(btnSetAdmin, &QPushButton::clicked, this, &TUsersPage::ConfigureAdmin);
}

void TUsersPage::Clear()
{
    // Empties all five fields, names and passwords alike.
    for (QLineEdit* field :
         {m_txtUsername, m_txtUserPassword, m_txtUserRetypePassword, m_txtAdminPassword, m_txtAdminRetypePassword})
        field->clear();
}

void TUsersPage::ShowUserName(const std::string& name)
{
    m_txtUsername->setText(Latin1Text(name));
}

QWidget* TUsersPage::FirstField() const
{
    return m_txtUsername;
}

bool TUsersPage::ConfirmChange(const std::optional<QString>& userName, QLineEdit* password, QLineEdit* retyped,
                               QLineEdit* nameField)
{
    IPrompts& prompts = m_host.Prompts();
    if (const auto refused = CheckPasswordChange(userName, password->text(), retyped->text())) {
        prompts.Error(QString::fromStdString(refused->Message));
        (refused->Focus == PasswordChangeField::UserName ? nameField : password)->setFocus();
        return false;
    }
    // An empty user name only earns a warning; the change still goes ahead.
    if (userName && userName->isEmpty())
        prompts.Warning(qvs::protocol_texts::kEmptyUsername);
    // A cancelled or refused device password ends the change quietly; the host has already shown
    // any message.
    const std::optional<std::string> entered = m_host.AskDevicePassword();
    if (!entered)
        return false;
    // The device password is checked before any write. It is compared with the administrator
    // password set from the general read, or with the one set by a successful change made here.
    if (const auto refused = CheckDevicePassword(*entered, m_adminPassword)) {
        prompts.Error(QString::fromStdString(*refused));
        return false;
    }
    return true;
}

void TUsersPage::ConfigureUser()
{
    // The name field is passed twice: once as the text to check and once as the widget to focus
    // when the name is refused.
    if (!ConfirmChange(m_txtUsername->text(), m_txtUserPassword, m_txtUserRetypePassword, m_txtUsername))
        return;
    // The name and password are captured as bytes when the button is clicked, so the job sends
    // exactly what was checked.
    m_host.RunWrite([target = m_host.Target(), user = Latin1Bytes(m_txtUsername->text()),
                     password = Latin1Bytes(m_txtUserPassword->text())](
                        IPacketExchange& exchange, IProgressObserver& progress, const StopToken& stop) {
        return SetKavroUser(exchange, target, user, password, &progress, stop);
    });
}

void TUsersPage::ConfigureAdmin()
{
    // With no user name, the check never asks to focus a name field, so the admin password field
    // fills that argument.
    if (!ConfirmChange(std::nullopt, m_txtAdminPassword, m_txtAdminRetypePassword, m_txtAdminPassword))
        return;
    // The password is kept as one string, so the write and its completion use the same bytes.
    const std::string newPassword = Latin1Bytes(m_txtAdminPassword->text());
    m_host.RunWrite(
        [target = m_host.Target(), newPassword](IPacketExchange& exchange, IProgressObserver& progress,
                                                const StopToken& stop) {
            return SetKavroAdmin(exchange, target, newPassword, &progress, stop);
        },
        [this, newPassword](const PropsResult& result) {
            // The held password changes only if the gateway accepted the write. After a failure,
            // the next check still uses the old password.
            if (result.Done())
                m_adminPassword = newPassword;
        });
}

}  // namespace qvs::app
