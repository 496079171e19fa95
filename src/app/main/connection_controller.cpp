/*
 * Drives connecting to a gateway and opening Device Properties through the dialogs and runner
 * handed in as Parts. ConnectToDevice takes a remembered or newly asked password and lets
 * TGatewayLogin check the gates. It then sends the admin-password request through
 * SendHTTPAdminServer, which runs the exchange on the GatewayRunner and calls back with the reply.
 * The verdict on that reply decides whether the connection is made and whether the password is
 * remembered. Every callback holds a QPointer to the controller, so a reply that arrives after the
 * controller is destroyed does nothing.
 */
#include "main/connection_controller.h"

#include "common/app_texts.h"
#include "common/gateway_runner.h"
#include "common/info_message.h"
#include "common/prompts.h"
#include "device/gateway_login.h"
#include "device/password_dialog.h"
#include "device/properties_dialog.h"
#include "device/version_dialog.h"
#include "gateway_connect.h"
#include "gateway_models.h"
#include "device_properties.h"
#include "latin1_text.h"
#include "qprot_errors.h"

#include <QDialog>
#include <QPointer>

namespace qvs::app {

// Copies only the identifying cells and sets User to the administrator. Every other field stays as
// a default-constructed TDeviceData leaves it, so the row's password is not carried over.
TDeviceData ConnectRecord(const TDeviceData& listed)
{
    TDeviceData record;
    record.Name = listed.Name;
    record.Host = listed.Host;
    record.MAC = listed.MAC;
    record.Version = listed.Version;
    record.IP = listed.IP;
    record.RemoteHost = listed.RemoteHost;
    record.User = kAdministratorUser;
    record.Flavour = listed.Flavour;
    return record;
}

ConnectionController::ConnectionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_login(std::make_unique<TGatewayLogin>(parts.Prompts, parts.Version))
{
}

ConnectionController::~ConnectionController() = default;

void ConnectionController::Disconnect()
{
    // ConnectionChanged is emitted only on a real change, so a second Disconnect does nothing.
    // m_device is kept, and Device() still reports the last gateway.
    if (!m_connected)
        return;
    m_connected = false;
    emit ConnectionChanged(false);
}

void ConnectionController::SendHTTPAdminServer(const QString& info, const QString& host, const QString& remoteHost,
                                               const TPacket& request, ReplyHandler done)
{
    m_parts.Info.ShowText(info);
    // The hosts are turned into Latin-1 bytes before the job starts and are captured by value with
    // the request, so the job owns its own copies.
    const std::string h = Latin1Bytes(host), r = Latin1Bytes(remoteHost);
    QPointer<ConnectionController> self(this);
    m_parts.Runner.Run<ExchangeReply>(
        [h, r, request](IPacketExchange& exchange) { return exchange.ExchangeVia(h, r, Endpoint::Admin, request); },
        [self, done](ExchangeReply reply) {
            // If the controller is destroyed while the exchange runs, the info window is not
            // hidden and done is never called.
            if (!self)
                return;
            self->m_parts.Info.hide();
            // A failed exchange shows the no-response error, but done still runs with the reply so
            // the caller can end its flow.
            if (!reply.Ok)
                self->m_parts.Prompts.Error(texts::kNoResponse);
            done(reply);
        });
}

void ConnectionController::ConnectToDevice(const TDeviceData& record, std::function<void(bool)> done)
{
    IPrompts& prompts = m_parts.Prompts;
    // A password remembered for this gateway is not asked again; the gateway still checks it.
    QString password;
    bool remember = false;
    // Looked up by the record's MAC. A remembered password skips the dialog and the
    // RefusedAsGatewayText check, and remember stays false, so success does not store it again.
    if (const auto remembered = m_sessionPasswords.find(record.MAC); remembered != m_sessionPasswords.end()) {
        password = remembered->second;
    } else {
        TfrmPassword& dialog = m_parts.Password;
        dialog.OfferRemember(true);
        const int answer = prompts.RunDialog(dialog);
        password = dialog.Password();
        remember = dialog.Remember();
        // The remember box is offered only for this asking; it is switched off again before the
        // shared dialog is used anywhere else.
        dialog.OfferRemember(false);
        // A cancelled dialog, or a password that RefusedAsGatewayText rejects, ends with
        // done(false) before m_device changes.
        if (answer != QDialog::Accepted || RefusedAsGatewayText(prompts, {password})) {
            done(false);
            return;
        }
    }
    // From here on, Device() reports this record even if the connection then fails.
    m_device = record;

    if (!m_login->PassGates(m_device)) {
        done(false);
        return;
    }

    QPointer<ConnectionController> self(this);
    SendHTTPAdminServer(texts::kConnecting, Latin1Text(m_device.IP), Latin1Text(m_device.RemoteHost),
                        AdminPasswordRequest(),
                        [self, password, remember, mac = record.MAC, done](const ExchangeReply& reply) {
                            if (!self)
                                return;
                            const PasswordCheck check = self->m_login->Verdict(reply, password);
                            if (check != PasswordCheck::Accepted) {
                                // Changed on the gateway since: asked again next time.
                                if (check == PasswordCheck::WrongPassword)
                                    self->m_sessionPasswords.erase(mac);
                                done(false);
                                return;
                            }
                            if (remember)
                                self->m_sessionPasswords[mac] = password;
                            TDeviceData& device = self->m_device;
                            // The password stored on the device record is the Latin-1 bytes of the
                            // typed text.
                            device.Password = Latin1Bytes(password);
                            const QString id = Latin1Text(device.Name) + "/" + Latin1Text(device.MAC);
                            // The %s in kConnected is replaced with Name/MAC: a gateway named GW1
                            // with MAC A1 gives GW1/A1.
                            self->m_parts.Prompts.Information(QString(texts::kConnected).replace("%s", id));
                            // The state is set and the signal emitted before done(true), so
                            // listeners have seen the new state before the caller's done runs.
                            self->m_connected = true;
                            emit self->ConnectionChanged(true);
                            done(true);
                        });
}

void ConnectionController::OpenProperties(TDeviceData row, std::function<void(bool)> done)
{
    TfrmProperties& dialog = m_parts.Properties;
    // If the runner has an exchange going or the Properties dialog reports itself busy, the
    // request is refused with done(false).
    if (m_parts.Runner.Busy() || dialog.Busy()) {
        done(false);
        return;
    }
    // A row whose IP is the zero address is treated as DHCP, whatever its DHCP cell says.
    row.DHCP = row.DHCP || row.IP == kZeroAddress;
    // An unmanageable model gets the version notice, with the support address appended to the
    // message, and never reaches Initialize.
    if (IsNotManageableModel(row.Version)) {
        m_parts.Version.SetMessage(QString(texts::kNotManageable) + texts::kSupportEmail,
                                   texts::kDeviceVersion + Latin1Text(row.Version));
        m_parts.Prompts.RunDialog(m_parts.Version);
        done(false);
        return;
    }
    QPointer<ConnectionController> self(this);
    // Initialize reports back later. Only a successful load runs the dialog, and done receives
    // whether the dialog was shown.
    dialog.Initialize(row, [self, done](bool ok) {
        if (!self)
            return;
        if (ok)
            self->m_parts.Prompts.RunDialog(self->m_parts.Properties);
        done(ok);
    });
}

}  // namespace qvs::app
