#pragma once

#include "device_data.h"
#include "device_properties.h"

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qvs::app {

class IPropertiesHost;
class TEditIPAddr;

// The "Network" page of the device properties: the row's model, MAC and firmware, its host name
// and addresses; OK writes them (SETNET and RESET over HTTP, or the UDP set-up).
class TNetworkPage : public QWidget {
    Q_OBJECT
public:
    explicit TNetworkPage(IPropertiesHost& host, QWidget* parent = nullptr);

    // The row's model, MAC and firmware.
    void ShowDevice(const TDeviceData& row);
    // Blank, until a fully configurable row's GETNET answers: a gateway whose network data did
    // not read must not show, nor send back on OK, the data of the gateway opened before it.
    void Clear();
    // The network data of a row that is not fully configurable, as discovery found it; the
    // format error of a malformed address, or nothing.
    std::optional<QString> ShowRow(const TDeviceData& row);
    // What GETNET read. All five addresses are checked before any is shown, so a refused opening
    // leaves nothing half set: the format error, or nothing.
    std::optional<QString> ShowNetwork(const TKavroNetwork& network);
    // The fields that count with DHCP off (and the DNS servers only for a fully configurable row).
    void UpdateEnables();

    // OK's handler: checks the fields, asks the device password and writes the network data.
    void Configure();

private:
    TKavroNetwork NetworkFromFields() const;

    IPropertiesHost& m_host;
    QLabel* m_stDevice;
    QLabel* m_stMAC;
    QLabel* m_stVersion;
    QLineEdit* m_txtHostname;
    QCheckBox* m_chkEnableDHCP;
    TEditIPAddr* m_txtIPAddress;
    TEditIPAddr* m_txtNetmask;
    TEditIPAddr* m_txtGateway;
    TEditIPAddr* m_txtFstDns;
    TEditIPAddr* m_txtSndDns;
    QLabel* m_lblIPAddress;
    QLabel* m_lblNetmask;
    QLabel* m_lblGateway;
    QLabel* m_lblFstDns;
    QLabel* m_lblSndDns;
};

}  // namespace qvs::app
