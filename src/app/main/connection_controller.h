#pragma once

#include "device_data.h"
#include "packet_exchange.h"
#include "qprot_packet.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace qvs::app {

class GatewayRunner;
class IPrompts;
class TGatewayLogin;
class TInfoMessage;
class TfrmPassword;
class TfrmProperties;
class TfrmVersion;

// The record connecting and Device Properties build from a device-list row: its cells, logged on
// as "admin".
TDeviceData ConnectRecord(const TDeviceData& listed);

// Connecting to a gateway, disconnecting, and opening Device Properties: the dialogs they ask
// through, the exchange they make and the connection they leave, without the main window, which
// only follows ConnectionChanged. Administrator passwords the user asked to remember are kept here,
// by gateway MAC, in memory only, for this run.
class ConnectionController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        IPrompts& Prompts;
        GatewayRunner& Runner;
        TInfoMessage& Info;
        TfrmPassword& Password;
        TfrmVersion& Version;
        TfrmProperties& Properties;
    };
    explicit ConnectionController(Parts parts, QObject* parent = nullptr);
    ~ConnectionController() override;

    bool Connected() const { return m_connected; }
    // The gateway connected to, or tried last.
    const TDeviceData& Device() const { return m_device; }

    // Asks the password (unless remembered), checks the firmware gates and the password against
    // the gateway's; done(true) once connected, after ConnectionChanged(true).
    void ConnectToDevice(const TDeviceData& record, std::function<void(bool)> done);
    void Disconnect();
    // Device Properties for a device-list row's record; done(shown) when it has ended, shown
    // telling whether the dialog was shown. Nothing is opened while an exchange runs.
    void OpenProperties(TDeviceData row, std::function<void(bool)> done);

    // One administrator exchange while the information window shows `info`; a missing reply has
    // shown its message before done runs.
    using ReplyHandler = std::function<void(const ExchangeReply&)>;
    void SendHTTPAdminServer(const QString& info, const QString& host, const QString& remoteHost,
                             const TPacket& request, ReplyHandler done);

signals:
    void ConnectionChanged(bool connected);

private:
    Parts m_parts;
    // The model and firmware gates and the password verdict, as every connect check shows them.
    std::unique_ptr<TGatewayLogin> m_login;
    bool m_connected = false;
    TDeviceData m_device;
    std::map<std::string, QString> m_sessionPasswords;
};

}  // namespace qvs::app
