#pragma once

#include "device_data.h"
#include "gateway_connect.h"

#include <QString>

namespace qvs::app {

class IPrompts;
class TfrmVersion;

// The non-compatible version dialog's two lines for a gate that stops the connection.
struct VersionNotice {
    QString Message;
    QString VersionLine;  // "Device version: " + the version
};
VersionNotice ConnectVersionNotice(const ConnectGate& gate);

// What the user is shown of the connect checks of a gateway record, as Connect shows them: the
// model and firmware gates with their notice, and the verdict on the administrator password
// from GETADMIN's reply. The caller asks for the password and runs the exchange; a window that
// checks gateways of its own (a reopened watch list) shows the same notices and messages.
class TGatewayLogin {
public:
    TGatewayLogin(IPrompts& prompts, TfrmVersion& versionDialog) : m_prompts(prompts), m_version(versionDialog) {}

    // The gates; false when they stop the connection (after their notice). A firmware newer than
    // this release may still be tried when its notice is dismissed. The record takes the gates'
    // findings.
    bool PassGates(TDeviceData& record);
    // The password against GETADMIN's reply; a refusal is told ("Unable to connect to Device.",
    // with "Wrong Password." when the gateway answered). The exchange's own "no response" is
    // the caller's, as every exchange of the main window tells it.
    PasswordCheck Verdict(const ExchangeReply& reply, const QString& password);

private:
    IPrompts& m_prompts;
    TfrmVersion& m_version;
};

}  // namespace qvs::app
