/*
 * Turns the connect checks into what the user sees. ConnectVersionNotice picks a message for each
 * blocking verdict and adds the device's version line. PassGates runs the gates, applies their
 * findings to the record and, when they block, shows the version dialog. Verdict maps the password
 * check to error boxes.
 */
#include "device/gateway_login.h"

#include "common/app_texts.h"
#include "common/prompts.h"
#include "device/version_dialog.h"
#include "latin1_text.h"
#include "qprot_errors.h"

namespace qvs::app {

VersionNotice ConnectVersionNotice(const ConnectGate& gate)
{
    VersionNotice notice;
    switch (gate.Result) {
    case ConnectGate::Verdict::NotManageable:
        notice.Message = QString(texts::kNotManageable) + texts::kSupportEmail;
        break;
    case ConnectGate::Verdict::TooNew:
        notice.Message = QString(texts::kTooNew) + texts::kSupportEmail;
        break;
    case ConnectGate::Verdict::TooOld:
        notice.Message = QString(texts::kTooOld) + texts::kMakerWeb;
        break;
    case ConnectGate::Verdict::Proceed:
        // Proceed leaves both lines empty and shows no notice.
        return notice;
    }
    notice.VersionLine = texts::kDeviceVersion + QString::fromStdString(gate.Version);
    return notice;
}

bool TGatewayLogin::PassGates(TDeviceData& record)
{
    ConnectGate gate;
    try {
        gate = CheckConnectGates(record.Name, record.Version, record.Flavour);
    } catch (const ConversionError& error) {
        m_prompts.Error(QString::fromStdString(error.what()));
        return false;
    }
    // The record takes the gates' findings before the verdict is acted on, including when the
    // gates pass.
    ApplyConnectGate(gate, record);
    if (gate.Result == ConnectGate::Verdict::Proceed)
        return true;
    const VersionNotice notice = ConnectVersionNotice(gate);
    m_version.SetMessage(notice.Message, notice.VersionLine);
    const int closedBy = m_prompts.RunDialog(m_version);
    // Only TooOld can go on, and only when the dialog closed some way other than Accepted.
    // NotManageable and TooNew always give false.
    return gate.Result == ConnectGate::Verdict::TooOld && closedBy != QDialog::Accepted;
}

PasswordCheck TGatewayLogin::Verdict(const ExchangeReply& reply, const QString& password)
{
    const PasswordCheck check = CheckAdminPassword(reply, Latin1Bytes(password));
    switch (check) {
    case PasswordCheck::NoResponse:
        m_prompts.Error(texts::kUnableToConnect);
        break;
    case PasswordCheck::WrongPassword:
        m_prompts.Error(texts::kWrongPassword);
        break;
    case PasswordCheck::Accepted:
        break;
    }
    return check;
}

}  // namespace qvs::app
