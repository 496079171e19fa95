#pragma once

#include "device_properties.h"

#include <QWidget>

#include <optional>
#include <string>

class QLineEdit;

namespace qvs::app {

class IPropertiesHost;

// The "Users && Passwords" page of the device properties: the standard user's name and
// password, and the administrator password. Both changes check what was typed the same way
// (CheckPasswordChange), then the device password against the one GETADMIN reported.
class TUsersPage : public QWidget {
    Q_OBJECT
public:
    explicit TUsersPage(IPropertiesHost& host, QWidget* parent = nullptr);

    // Empties every field and forgets the administrator password of an earlier opening.
    void Clear();
    // What GETADMIN reported: unset until it answered, and then no typed password matches.
    void SetAdminPassword(std::optional<std::string> password) { m_adminPassword = std::move(password); }
    void ShowUserName(const std::string& name);
    QWidget* FirstField() const;

    // The buttons' handlers.
    void ConfigureUser();
    void ConfigureAdmin();

private:
    // The typed texts checked, the device password asked and compared; false (with its message
    // shown and the focus set) when the change is not to be sent.
    bool ConfirmChange(const std::optional<QString>& userName, QLineEdit* password, QLineEdit* retyped,
                       QLineEdit* nameField);

    IPropertiesHost& m_host;
    std::optional<std::string> m_adminPassword;
    QLineEdit* m_txtUsername;
    QLineEdit* m_txtUserPassword;
    QLineEdit* m_txtUserRetypePassword;
    QLineEdit* m_txtAdminPassword;
    QLineEdit* m_txtAdminRetypePassword;
};

}  // namespace qvs::app
