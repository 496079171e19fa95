#pragma once

#include "common/gateway_runner.h"
#include "device/properties_host.h"
#include "device_data.h"
#include "device_properties.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QPushButton;
class QTabWidget;

namespace qvs {
class DeviceLocator;
}

namespace qvs::app {

class IPrompts;
class TDateTimePage;
class TInfoMessage;
class TLogPage;
class TNetworkPage;
class TUsersPage;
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
// administrator password, clock and log, one page each (each page with its own handler). A
// fully configurable row (a Kavro gateway with an IP address) is read and written over HTTP; any
// other row only gets its network data, by the UDP set-up. Every exchange runs as the dialog's
// one job on the main window's gateway runner; the dialog is disabled meanwhile, and a dialog
// destroyed during one stops it and hears nothing more of it.
class TfrmProperties : public QDialog, private IPropertiesHost {
    Q_OBJECT
public:
    enum Page { NetworkPage = 0, UsersPage = 1, DateTimePage = 2, LogPage = 3 };

    explicit TfrmProperties(PropertiesParts parts, QWidget* parent = nullptr);

    // Prepares the dialog for a device-list row; done(true) when it is to be shown. For a
    // fully configurable row GETNET and GETLOG are read first.
    void Initialize(const TDeviceData& row, std::function<void(bool)> done);

    const TDeviceData& Row() const override { return m_row; }
    bool IsFullConfigurable() const override { return m_full; }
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
    // IPropertiesHost, for the pages.
    IPrompts& Prompts() override;
    PropsTarget Target() const override { return {m_row.IP, m_row.RemoteHost}; }
    std::optional<std::string> AskDevicePassword() override;
    void RunWrite(Write write, std::function<void(const PropsResult&)> done) override;
    void SetNetworkByUdp(const NetworkSetup& setup) override;
    void ShowPage(QWidget* page) override;
    void Close() override { QDialog::accept(); }

    template <class Result>
    void RunJob(GatewayRunner::Job<Result> job, std::function<void(Result)> done);
    void SetBusy(bool busy);
    void ShowErrors(const std::vector<std::string>& errors);
    void ShowResult(const PropsResult& result);

    void GetKavroNetwork(std::function<void(bool)> done);
    void PageShown(int index);
    void GetKavroGralProps(int page);
    void FinishNetwork(bool ok, const QString& message);

    PropertiesParts m_parts;
    TDeviceData m_row;
    bool m_full = false;
    bool m_valuesRead = false;
    bool m_busy = false;
    JobHandle m_job;

    QTabWidget* m_pages = nullptr;
    TNetworkPage* m_network = nullptr;
    TUsersPage* m_users = nullptr;
    TDateTimePage* m_dateTime = nullptr;
    TLogPage* m_log = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};

}  // namespace qvs::app
