#pragma once

#include "device_data.h"
#include "device_properties.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace qvs {
class DeviceLocator;
}

namespace qvs::app {

class GatewayRunner;
class IPrompts;
class TEditIPAddr;
class TInfoMessage;
class TfrmPassword;

// What the properties dialog works with; all of it belongs to the main window.
struct PropertiesParts {
    IPrompts& Prompts;
    GatewayRunner& Runner;
    DeviceLocator& Locator;
    TfrmPassword& PasswordDialog;
    TInfoMessage& Info;
};

// Reads and changes what a gateway keeps about itself: network data, standard user and
// administrator password, clock and log. A fully configurable row (a Kavro gateway with an IP
// address) is read and written over HTTP; any other row only gets its network data, by the UDP
// set-up. Every exchange runs on the main window's gateway runner; the dialog is disabled
// meanwhile.
class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    enum Page { NetworkPage = 0, UsersPage = 1, DateTimePage = 2, LogPage = 3 };

    explicit TfrmProperties(PropertiesParts parts, QWidget* parent = nullptr);

    // Prepares the dialog for a device-list row; done(true) when it is to be shown. For a
    // fully configurable row GETNET and GETLOG are read first.
    void Initialize(const TDeviceData& row, std::function<void(bool)> done);

    const TDeviceData& Row() const { return m_row; }
    bool IsFullConfigurable() const { return m_full; }
    bool Busy() const { return m_busy; }
    bool PageVisible(Page page) const;

public slots:
    // OK: closes on the "Users && Passwords" page; elsewhere writes the network data.
    void accept() override;
    // Cancel, unless an exchange is running.
    void reject() override;

signals:
    // An exchange or UDP wait of the dialog ended and its messages were shown.
    void ExchangeFinished();

private:
    template <class Result>
    void RunJob(std::function<Result(IPacketExchange&, const PropsStatus&)> job, std::function<void(Result)> done);
    void SetBusy(bool busy);
    void ShowErrors(const std::vector<std::string>& errors);
    void ShowResult(const PropsResult& result);
    bool AskDevicePassword(QString& password);

    void GetKavroNetwork(std::function<void(bool)> done);
    // The network read into the fields; the format error of a malformed address, or nothing.
    void ClearNetwork();
    std::optional<QString> ShowNetwork(const TKavroNetwork& network);
    void ShowLog(const TKavroLog& log);
    void PageShown(int index);
    void GetKavroGralProps(int page);
    TKavroNetwork NetworkFromFields();
    void UpdateNetworkEnables();
    void UpdateLogEnables();

    void ConfigureNetwork();
    void ConfigureUser();
    void ConfigureAdmin();
    void ConfigureDateTime();
    void ConfigureLog();
    void FinishNetwork(bool ok, const QString& message);

    PropertiesParts m_parts;
    TDeviceData m_row;
    bool m_full = false;
    bool m_hasHostName = false;
    bool m_valuesRead = false;
    bool m_busy = false;
    // What GETADMIN reported during this opening; unset until then.
    std::optional<std::string> m_adminPassword;

    QTabWidget* m_pages = nullptr;
    QLabel* m_stDevice = nullptr;
    QLabel* m_stMAC = nullptr;
    QLabel* m_stVersion = nullptr;
    QLineEdit* m_txtHostname = nullptr;
    QCheckBox* m_chkEnableDHCP = nullptr;
    TEditIPAddr* m_txtIPAddress = nullptr;
    TEditIPAddr* m_txtNetmask = nullptr;
    TEditIPAddr* m_txtGateway = nullptr;
    TEditIPAddr* m_txtFstDns = nullptr;
    TEditIPAddr* m_txtSndDns = nullptr;
    QLabel* m_lblIPAddress = nullptr;
    QLabel* m_lblNetmask = nullptr;
    QLabel* m_lblGateway = nullptr;
    QLabel* m_lblFstDns = nullptr;
    QLabel* m_lblSndDns = nullptr;
    QLineEdit* m_txtUsername = nullptr;
    QLineEdit* m_txtUserPassword = nullptr;
    QLineEdit* m_txtUserRetypePassword = nullptr;
    QLineEdit* m_txtAdminPassword = nullptr;
    QLineEdit* m_txtAdminRetypePassword = nullptr;
    QDateEdit* m_dteDate = nullptr;
    QTimeEdit* m_dteTime = nullptr;
    QCheckBox* m_chkEnableLog = nullptr;
    QLineEdit* m_txtLogInterval = nullptr;
    QLineEdit* m_txtLogCount = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

}  // namespace qvs::app
