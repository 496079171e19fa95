/*
 * Runs the checks on a new password in a fixed order, and the first refusal wins: the user name's
 * 8-bit text first, then the password's 8-bit text, then whether the retyped password matches.
 */
#include "device/password_change.h"

#include "device_properties.h"
#include "gateway_text.h"
#include "latin1_text.h"

namespace qvs::app {

std::optional<PasswordChangeRefusal> CheckPasswordChange(const std::optional<QString>& userName,
                                                         const QString& password, const QString& retyped)
{
    // When there is a user name, a refusal of the password's text also puts the focus on the user
    // name field. Only the administrator change, which has no name, puts it on the new password
    // field.
    const PasswordChangeField typedFocus = userName ? PasswordChangeField::UserName : PasswordChangeField::NewPassword;
    if (userName)
        if (auto refused = RefuseOutsideLatin1(*userName))
            return PasswordChangeRefusal{std::move(*refused), typedFocus};
    if (auto refused = RefuseOutsideLatin1(password))
        return PasswordChangeRefusal{std::move(*refused), typedFocus};
    // Both passwords are compared as the 8-bit bytes they would reach the gateway as. A mismatch
    // always focuses the new password field.
    if (auto mismatch = CheckNewPasswords(Latin1Bytes(password), Latin1Bytes(retyped)))
        return PasswordChangeRefusal{std::move(*mismatch), PasswordChangeField::NewPassword};
    return std::nullopt;
}

}  // namespace qvs::app
