#pragma once

#include <QString>

#include <optional>
#include <string>

namespace qvs::app {

// The field a refused password change puts the focus on.
enum class PasswordChangeField { UserName, NewPassword };

struct PasswordChangeRefusal {
    std::string Message;
    PasswordChangeField Focus = PasswordChangeField::NewPassword;
};

// The checks of a new password for the standard user (with its user name) or the administrator
// (without), made before the device password is asked: every typed text must go to a gateway as
// 8-bit text (a refusal focuses the user name when there is one), then the retyped password must
// match. The first refusal, or nothing.
std::optional<PasswordChangeRefusal> CheckPasswordChange(const std::optional<QString>& userName,
                                                         const QString& password, const QString& retyped);

}  // namespace qvs::app
