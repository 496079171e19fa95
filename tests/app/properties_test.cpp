// Device Properties from the main window's action, against kavro-sim's demo plant on loopback:
// pages per kind of row, the reads of an opening, every button's packets on the sim's journal,
// the UDP set-up of a device without an IP address, and pictures of the pages.
#include "common/app_texts.h"
#include "common/edit_ip_addr.h"
#include "common/typing_limit.h"
#include "device/properties_dialog.h"
#include "sim_window_fixture.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>

using namespace qvs::app;
using namespace qvs::app::testing;

namespace {

using Page = TfrmProperties::Page;
using Bodies = QList<QByteArray>;

const QString kLogGateway = "00:60:35:0A:00:01";     // Kavro-10-MB 2.0.7-R, host name, user "operator"
const QString kPlainGateway = "00:60:35:0A:00:02";   // Kavro-1C-MB 2.0.5, no host name, no password
const QString kNotManageable = "00:60:35:0A:00:07";  // 2.1.0-SN
const QString kOlvar = "00:60:35:0A:00:0A";          // not a Kavro gateway
const QString kNoIp = "00:60:35:0A:00:0B";           // Kavro-1C-MB 2.0.7 without an IP address

// The window and simulator come from SimWindowTest. Each test restarts the simulator and builds
// the window with a locator bound to the simulator's loopback UDP port.
class PropertiesTest : public SimWindowTest {
protected:
    void SetUp() override
    {
        // Every test starts from the demo plant as shipped: most of them change it.
        RestartSim();
        SimWindowTest::SetUp();
        // The UDP set-up goes to the sim's responder on loopback, never to the broadcast address.
        Window.reset();
        // The window made by the base SetUp is dropped, and a new one is built with the loopback
        // locator.
        Locator = std::make_unique<qvs::DeviceLocator>(LoopbackLocator(s_sim->UdpPort()));
        MakeWindow(std::make_unique<qvs::GatewayExchange>(5000));
    }

    // A row as discovery lists it for a sim gateway (reached at its loopback address), changed as
    // the case needs; the only row of the list, selected.
    int ListRow(const QString& mac, std::function<void(qvs::TDeviceData&)> change = {})
    {
        // Earlier rows are removed, so the new row is the only one listed and selected.
        Window->Devices().RemoveLocalRows();
        const qvs::test::SimGateway& gw = s_sim->GatewayByMac(mac);
        qvs::TDeviceData row;
        // The row is built from the simulated gateway the way discovery would list it, then
        // changed by the case.
        row.Name = qvs::ModelName(gw.Model.toStdString());
        row.Host = "-";
        row.MAC = gw.Mac.toStdString();
        row.Version = gw.Firmware.toStdString();
        row.IP = gw.Host.toStdString();
        row.Netmask = "255.255.255.0";
        row.Gateway = "10.77.0.1";
        row.IsKavro = qvs::IsKavroModel(row.Name);
        // Only a recognised model gets a flavour from its model; any other row gets 0.
        row.Flavour = row.IsKavro ? static_cast<int>(qvs::FlavourOfModel(gw.Model.toStdString())) : 0;
        // The change runs after the defaults, so a case can override the IP, version or host name.
        if (change)
            change(row);
        Window->Devices().AddDeviceToList(row);
        // DeviceIsListed gives the row's index, which is then made the current index of the list.
        const int listed = Window->Devices().DeviceIsListed(row);
        Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(listed, 0));
        Update();
        return listed;
    }

    // Presses Properties; the script drives the dialog once it is shown. True when it was shown.
    bool Open(std::function<void(TfrmProperties&)> script)
    {
        Prompts.ExpectDialog("frmProperties", [script](QDialog& dialog) {
            // The dialog registered as "frmProperties" is a TfrmProperties; the script gets the
            // typed reference.
            script(static_cast<TfrmProperties&>(dialog));
            return dialog.result();
        });
        return Trigger();
    }

    bool Trigger()
    {
        // The spy is set before the trigger, because the action can finish inside trigger while
        // the scripted dialog runs.
        QSignalSpy finished(Window.get(), &TMainForm::PropertiesFinished);
        Window->Action("DevicesProperties")->trigger();
        // The wait is only needed if the action did not finish during trigger.
        if (finished.isEmpty() && !finished.wait(15000)) {
            ADD_FAILURE() << "the properties action did not finish";
            return false;
        }
        // The first argument of the first PropertiesFinished is true when the dialog was shown.
        return finished.first().first().toBool();
    }

    // Clicks a button of the dialog and waits until its exchange (if any) ended.
    static void Press(TfrmProperties& dialog, const char* button)
    {
        Click(dialog, button);
        // Busy stays true while an exchange of the dialog runs. The wait lets the journal and the
        // prompts settle before the next step.
        EXPECT_TRUE(WaitFor([&] { return !dialog.Busy(); }, 15000)) << button;
    }

    static void ShowPage(TfrmProperties& dialog, Page page)
    {
        // The Page values serve as tab indices. Showing a page can start that page's read, hence
        // the wait.
        Find<QTabWidget>(dialog, "pgcProperties")->setCurrentIndex(page);
        EXPECT_TRUE(WaitFor([&] { return !dialog.Busy(); }, 15000));
    }

    static QList<Page> VisiblePages(const TfrmProperties& dialog)
    {
        QList<Page> pages;
        // A fixed page order, so comparisons with the expected lists also check the order.
        for (Page page : {Page::NetworkPage, Page::UsersPage, Page::DateTimePage, Page::LogPage})
            if (dialog.PageVisible(page))
                pages << page;
        return pages;
    }

    static QString Address(TfrmProperties& dialog, const char* name) { return Find<TEditIPAddr>(dialog, name)->Text(); }

    // The requests a gateway got since `before` of them.
    static Bodies Since(const QString& mac, qsizetype before) { return Requests(mac).mid(before); }
    static int UdpConfigs()
    {
        const auto journal = qvs::test::HttpGet("127.0.0.1", s_sim->ControlPort(), "/journal");
        // Counts the UDP set-up packets in the journal by their "CONFIG(" body.
        return static_cast<int>(journal.Body.count("\"body\":\"CONFIG("));
    }
};

TEST_F(PropertiesTest, PagesFollowTheKindOfRow)
{
    using P = Page;
    const struct {
        const char* name;
        QString mac;
        std::function<void(qvs::TDeviceData&)> change;
        QList<Page> pages;
        Bodies opening;  // what the opening asks the gateway
        bool hostnameEnabled;
        bool dnsEnabled;
    } cases[] = {
        {"fully configurable with log", kLogGateway, {}, {P::NetworkPage, P::UsersPage, P::DateTimePage, P::LogPage},
         {"GETNET();", "GETLOG();"}, true, true},
        // The host-name field is enabled even though the gateway reports none.
        {"fully configurable", kPlainGateway, {}, {P::NetworkPage, P::UsersPage, P::DateTimePage},
         {"GETNET();", "GETLOG();"}, true, true},
        {"not a Kavro", kOlvar, [](qvs::TDeviceData& r) { r.IP = "10.77.0.20"; }, {P::NetworkPage}, {}, false,
         false},
        {"without an IP address", kNoIp, [](qvs::TDeviceData& r) { r.IP = "0.0.0.0"; }, {P::NetworkPage}, {}, false,
         false},
        {"without an IP address, with log and host name", kNoIp,
         [](qvs::TDeviceData& r) {
             r.IP = "0.0.0.0";
             // This version and the host-name flag add the Log page and enable the host-name
             // field, while DNS stays disabled without an IP address.
             r.Version = "2.0.7-R";
             r.HasHostName = true;
             r.Host = "plant-1";
         },
         {P::NetworkPage, P::LogPage}, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListRow(c.mac, c.change);
        const qsizetype before = Requests(c.mac).size();
        EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
            EXPECT_EQ("Device Properties", dialog.windowTitle().toStdString());
            EXPECT_EQ(VisiblePages(dialog), c.pages);
            EXPECT_EQ(Find<QTabWidget>(dialog, "pgcProperties")->currentIndex(), Page::NetworkPage);
            EXPECT_EQ(Find<QLabel>(dialog, "stMAC")->text(), c.mac);
            EXPECT_EQ(Find<QLineEdit>(dialog, "txtHostname")->isEnabled(), c.hostnameEnabled);
            EXPECT_EQ(Find<TEditIPAddr>(dialog, "txtFstDns")->isEnabled(), c.dnsEnabled);
            Click(dialog, "btnCancel");
        }));
        // Compares all requests sent since the opening began, so an extra read fails the case.
        EXPECT_EQ(Since(c.mac, before), c.opening);
    }
}

TEST_F(PropertiesTest, NotManageableShowsTheVersionDialogWithoutARequest)
{
    ListRow(kNotManageable);
    Prompts.ExpectDialog("frmVersion", [](QDialog& dialog) {
        EXPECT_EQ(Find<QLabel>(dialog, "lblMessage")->text(),
                  QString(texts::kNotManageable) + texts::kSupportEmail);
        EXPECT_EQ(Find<QLabel>(dialog, "lblVersion")->text(), "Device version: 2.1.0-SN");
        Click(dialog, "btnClose");
        return dialog.result();
    });
    // Trigger is false because the properties dialog was never shown, and the empty request list
    // below shows nothing was sent.
    EXPECT_FALSE(Trigger());
    EXPECT_TRUE(Requests(kNotManageable).isEmpty());
}

TEST_F(PropertiesTest, OpeningFillsTheNetworkAndTheOtherPagesAreReadOnceWhenShown)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtHostname")->text(), "boiler-room");
        EXPECT_FALSE(Find<QCheckBox>(dialog, "chkEnableDHCP")->isChecked());
        EXPECT_EQ(Address(dialog, "txtIPAddress"), "10.77.0.11");
        EXPECT_EQ(Address(dialog, "txtNetmask"), "255.255.255.0");
        EXPECT_EQ(Address(dialog, "txtGateway"), "10.77.0.1");
        EXPECT_EQ(Address(dialog, "txtFstDns"), "10.77.0.1");
        EXPECT_EQ(Address(dialog, "txtSndDns"), "0.0.0.0");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "chkEnableLog")->isChecked());
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtLogInterval")->text(), "60");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtLogCount")->text(), "4");
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtUsername")->text(), "");

        // Showing a page starts its read. Once the read is done the focus lands in the page's
        // first field.
        ShowPage(dialog, Page::DateTimePage);
        // The read done, the page's first field has the focus.
        EXPECT_TRUE(Find<QWidget>(dialog, "dteDate")->isAncestorOf(dialog.focusWidget()));
        ShowPage(dialog, Page::UsersPage);
        ShowPage(dialog, Page::NetworkPage);
        // The Users page is shown twice, yet its reads appear once in the list below.
        ShowPage(dialog, Page::UsersPage);
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtUsername")->text(), "operator");
        for (const char* name : {"txtUserPassword", "txtUserRetypePassword", "txtAdminPassword", "txtAdminRetypePassword"}) {
            EXPECT_EQ(Find<QLineEdit>(dialog, name)->echoMode(), QLineEdit::Password) << name;
            EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(dialog, name)), 20) << name;
        }
        EXPECT_EQ(TypingLimitOf(*Find<QLineEdit>(dialog, "txtUsername")), 20);

        // DHCP on disables the address fields with their labels, and the DNS fields.
        Tick(dialog, "chkEnableDHCP", true);
        for (const char* name : {"txtIPAddress", "txtNetmask", "txtGateway", "txtFstDns", "txtSndDns"})
            EXPECT_FALSE(Find<QWidget>(dialog, name)->isEnabled()) << name;
        Tick(dialog, "chkEnableDHCP", false);
        EXPECT_TRUE(Find<QWidget>(dialog, "txtFstDns")->isEnabled());
        Tick(dialog, "chkEnableLog", false);
        EXPECT_FALSE(Find<QWidget>(dialog, "txtLogInterval")->isEnabled());
        Click(dialog, "btnCancel");
    }));
    // The opening's two reads come first, followed by one read per page shown.
    EXPECT_EQ(Requests(kLogGateway), (Bodies{"GETNET();", "GETLOG();", "GETADMIN();", "GETUSER();", "GETTIME();",
                                             "GETLOG();"}));
}

TEST_F(PropertiesTest, OkOnTheUsersPageSendsNothing)
{
    ListRow(kLogGateway);
    qsizetype before = 0;
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        ShowPage(dialog, Page::UsersPage);
        before = Requests(kLogGateway).size();
        Type(dialog, "txtUsername", "changed");
        // OK on the Users page does not send the typed user name, by HTTP or by UDP.
        Click(dialog, "btnOk");
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(Requests(kLogGateway).size(), before);
    EXPECT_EQ(UdpConfigs(), 0);
}

TEST_F(PropertiesTest, OkWithDhcpSendsTheZeroAddressThenResetsAndCloses)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        Tick(dialog, "chkEnableDHCP", true);
        // With DHCP the address is not checked, so an empty field does not stop OK.
        Find<TEditIPAddr>(dialog, "txtIPAddress")->SetText({});  // not checked with DHCP
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "Device Successfully Configured!.");
        Press(dialog, "btnOk");
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(Since(kLogGateway, 2),
              (Bodies{"SETNET(PWD=admin,NAME=boiler-room,IP=0.0.0.0,NETMASK=0.0.0.0,GATEWAY=0.0.0.0,FSTDNS=0.0.0.0,"
                      "SNDDNS=0.0.0.0,);",
                      "RESET();"}));
}

TEST_F(PropertiesTest, NetworkChecksComeFirstAndARefusedPasswordStillCloses)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        auto* ip = Find<TEditIPAddr>(dialog, "txtIPAddress");
        ASSERT_FALSE(ip->SetText("10.77.0.0"));
        ShowPage(dialog, Page::LogPage);  // OK on another page checks the network too
        Prompts.ExpectMessage(PromptKind::Error, "Not valid IP Address.");
        Press(dialog, "btnOk");
        EXPECT_TRUE(dialog.isVisible());
        // A failed network check brings back the Network page, with the focus in the address's
        // first box.
        EXPECT_EQ(Find<QTabWidget>(dialog, "pgcProperties")->currentIndex(), Page::NetworkPage);
        EXPECT_EQ(dialog.focusWidget(), ip->Box(0));

        ASSERT_FALSE(ip->SetText("10.77.0.44"));
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtGateway")->SetText("127.0.0.1"));
        Prompts.ExpectMessage(PromptKind::Error, "Not valid Gateway Address.");
        Press(dialog, "btnOk");
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtGateway")->SetText("0.0.0.0"));
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtSndDns")->SetText("10.0.0.255"));
        Prompts.ExpectMessage(PromptKind::Error, "Not valid DNS Server Address.");
        Press(dialog, "btnOk");
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtSndDns")->SetText("0.0.0.0"));

        ExpectPassword("admin", false);  // cancelled: nothing happens, the dialog stays
        Press(dialog, "btnOk");
        EXPECT_TRUE(dialog.isVisible());

        // A refused password shows its error, yet the dialog still closes.
        ExpectPassword("wrong");
        Prompts.ExpectMessage(PromptKind::Error, "Error Setting Device Configuration.\r\nCheck the Password.");
        Press(dialog, "btnOk");
        EXPECT_FALSE(dialog.isVisible());
    }));
    // One SETNET carrying the wrong password, and no RESET after it.
    EXPECT_EQ(Since(kLogGateway, 2), (Bodies{"SETNET(PWD=wrong,NAME=boiler-room,IP=10.77.0.44,NETMASK=255.255.255.0,"
                                             "GATEWAY=0.0.0.0,FSTDNS=10.77.0.1,SNDDNS=0.0.0.0,);"}));
}

TEST_F(PropertiesTest, TheGatewayReportsTheNewNetworkDataAtTheNextOpening)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        // The changes reach the gateway, and the next opening reads them back.
        Type(dialog, "txtHostname", "line-4");
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtIPAddress")->SetText("10.77.0.44"));
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtSndDns")->SetText("10.77.0.3"));
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "Device Successfully Configured!.");
        Press(dialog, "btnOk");
    }));
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtHostname")->text(), "line-4");
        EXPECT_EQ(Address(dialog, "txtIPAddress"), "10.77.0.44");
        EXPECT_EQ(Address(dialog, "txtSndDns"), "10.77.0.3");
        Click(dialog, "btnCancel");
    }));
}

// Gateway texts are Latin-1 throughout: a password and a host name with accented letters set in
// the properties come back alike and are the ones Connect sends; a character outside Latin-1 is
// refused where it was typed, before anything is sent.
TEST_F(PropertiesTest, NonAsciiPasswordAndHostNameWorkThroughPropertiesAndConnect)
{
    const QString password = QString::fromUtf8("Grüße");
    const QString hostName = QString::fromUtf8("chaufferie-é");
    // The same refusal text serves the password, the host name and Connect.
    const QString refused = QString::fromUtf8("The character \"Ω\" cannot be sent to a Kavro gateway.\r\n"
                                              "Passwords, user and host names may hold only single-byte (Latin-1) "
                                              "characters.");
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        ShowPage(dialog, Page::UsersPage);
        const qsizetype before = Requests(kLogGateway).size();
        // "Ω" is outside Latin-1, so Set Admin refuses it before sending, as the unchanged request
        // count shows.
        Type(dialog, "txtAdminPassword", QString::fromUtf8("Ωmega"));
        Type(dialog, "txtAdminRetypePassword", QString::fromUtf8("Ωmega"));
        Prompts.ExpectMessage(PromptKind::Error, refused);
        Press(dialog, "btnSetAdmin");
        EXPECT_EQ(Requests(kLogGateway).size(), before);

        Type(dialog, "txtAdminPassword", password);
        Type(dialog, "txtAdminRetypePassword", password);
        // The gateway's current admin password is asked for, not the new one being set.
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "Administrator Data successfully configured.");
        Press(dialog, "btnSetAdmin");

        ShowPage(dialog, Page::NetworkPage);
        Type(dialog, "txtHostname", QString::fromUtf8("Ωmega"));
        Prompts.ExpectMessage(PromptKind::Error, refused);
        Press(dialog, "btnOk");
        EXPECT_EQ(dialog.focusWidget(), Find<QWidget>(dialog, "txtHostname"));
        Type(dialog, "txtHostname", hostName);
        // The admin password just set is the one asked for now.
        ExpectPassword(password);
        Prompts.ExpectMessage(PromptKind::Information, "Device Successfully Configured!.");
        Press(dialog, "btnOk");
    }));
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtHostname")->text(), hostName);
        Click(dialog, "btnCancel");
    }));

    // Connect refuses the same character before sending.
    ExpectPassword(QString::fromUtf8("Ωmega"));
    Prompts.ExpectMessage(PromptKind::Error, refused);
    EXPECT_FALSE(Connect());
    ExpectPassword(password);
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    ASSERT_TRUE(Connect());
    // The stored password is the Latin-1 bytes of "Grüße": ü is 0xfc and ß is 0xdf. The literal is
    // split so that 'e' is not read as a further hex digit.
    EXPECT_EQ(Window->ConnectedDevice().Password, "Gr\xfc\xdf" "e");
}

TEST_F(PropertiesTest, EachPageButtonSendsItsPacket)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        ShowPage(dialog, Page::UsersPage);
        qsizetype before = Requests(kLogGateway).size();

        // Checks before anything is sent.
        Type(dialog, "txtUserPassword", "pw1");
        Type(dialog, "txtUserRetypePassword", "pw2");
        Prompts.ExpectMessage(PromptKind::Error, "Passwords do not match.");
        Press(dialog, "btnSetUser");
        // Mismatched passwords return the focus to the first password field.
        EXPECT_EQ(dialog.focusWidget(), Find<QWidget>(dialog, "txtUserPassword"));
        Type(dialog, "txtUserRetypePassword", "pw1");
        // The wrong admin password is refused without any request, as the count below shows.
        ExpectPassword("Admin");
        Prompts.ExpectMessage(PromptKind::Error, "Not valid Password.");
        Press(dialog, "btnSetUser");
        EXPECT_EQ(Requests(kLogGateway).size(), before);

        Type(dialog, "txtUsername", "");
        // An empty user name only warns; the command is still sent after the password.
        Prompts.ExpectMessage(PromptKind::Warning, "An empty Username will disable Authentication.");
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "User Data successfully configured.");
        Press(dialog, "btnSetUser");
        // SETUSER goes out with the empty user name and the new password.
        EXPECT_EQ(Since(kLogGateway, before), (Bodies{"SETUSER(USERNAME=,PWD=pw1,);"}));

        before = Requests(kLogGateway).size();
        Type(dialog, "txtAdminPassword", "n3w");
        Type(dialog, "txtAdminRetypePassword", "n3w");
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "Administrator Data successfully configured.");
        Press(dialog, "btnSetAdmin");
        // The stored password is now the new one.
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Error, "Not valid Password.");
        Press(dialog, "btnSetAdmin");
        EXPECT_EQ(Since(kLogGateway, before), (Bodies{"SETADMIN(PWD=n3w,);"}));

        ShowPage(dialog, Page::DateTimePage);
        before = Requests(kLogGateway).size();
        Find<QDateEdit>(dialog, "dteDate")->setDate(QDate(2006, 3, 5));
        Find<QTimeEdit>(dialog, "dteTime")->setTime(QTime(14, 7, 9));
        Prompts.ExpectMessage(PromptKind::Information, "Date and Time successfully configured.");
        Press(dialog, "btnSetDateTime");
        // The TIME field is day, month, year, hour, minute, second: 5 March 2006, 14:07:09 becomes
        // "05032006140709".
        EXPECT_EQ(Since(kLogGateway, before), (Bodies{"SETTIME(TIME=05032006140709,);"}));
        Click(dialog, "btnNow");  // the time picker only
        EXPECT_EQ(Find<QDateEdit>(dialog, "dteDate")->date(), QDate(2006, 3, 5));
        EXPECT_NE(Find<QTimeEdit>(dialog, "dteTime")->time(), QTime(14, 7, 9));

        ShowPage(dialog, Page::LogPage);
        before = Requests(kLogGateway).size();
        Tick(dialog, "chkEnableLog", true);
        const struct {
            const char* interval;
            const char* count;
            const char* error;
        } refused[] = {{"9", "0", "Error"},
                       {"3601", "0", "Error"},
                       {"10", "17", "Error"},
                       {"6o", "1", "'6o' is not a valid integer value"}};
        for (const auto& r : refused) {
            Type(dialog, "txtLogInterval", r.interval);
            Type(dialog, "txtLogCount", r.count);
            Prompts.ExpectMessage(PromptKind::Error, r.error);
            Press(dialog, "btnSetLog");
        }
        EXPECT_EQ(Requests(kLogGateway).size(), before);
        Type(dialog, "txtLogInterval", "3600");
        Type(dialog, "txtLogCount", "16");
        Prompts.ExpectMessage(PromptKind::Information, "Log Configuration sent.");
        Press(dialog, "btnSetLog");
        // ENABLE=1 because the log box was ticked above.
        EXPECT_EQ(Since(kLogGateway, before), (Bodies{"SETLOG(ENABLE=1,TIME=3600,COUNT=16,);"}));
        Click(dialog, "btnCancel");
    }));
}

TEST_F(PropertiesTest, ARefusedOrUnansweredCommandShowsItsMessages)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        ShowPage(dialog, Page::LogPage);
        // A refused SETLOG is reported as no logging capability.
        ArmFault("http,SETLOG,nak");
        Prompts.ExpectMessage(PromptKind::Error, "No Logging capabilities in Device.");
        Press(dialog, "btnSetLog");
        // A closed connection gives two messages in turn: no response, then the invalid response.
        ArmFault("http,SETTIME,close");
        ShowPage(dialog, Page::DateTimePage);
        Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
        Prompts.ExpectMessage(PromptKind::Error, "Not Valid Response from Device.");
        Press(dialog, "btnSetDateTime");
        Click(dialog, "btnCancel");
    }));
}

TEST_F(PropertiesTest, AMalformedAddressFromTheGatewayKeepsTheDialogClosed)
{
    // The sim takes any dotted quad; the address field does not take a leading zero.
    const auto host = s_sim->GatewayByMac(kLogGateway);
    // Sets an address with a leading zero straight through the gateway's HTTP port. The simulator
    // takes it, but the dialog's address field cannot.
    ASSERT_TRUE(qvs::test::HttpPost("127.0.0.1", host.Http, "/admpost.cgi",
                                    "SETNET(PWD=admin,NAME=x,IP=010.77.0.11,NETMASK=255.255.255.0,GATEWAY=0.0.0.0,"
                                    "FSTDNS=0.0.0.0,SNDDNS=0.0.0.0,);")
                    .Ok);
    ListRow(kLogGateway);
    Prompts.ExpectMessage(PromptKind::Error, "Leading zero not allowed. IPAddressString[010.77.0.11]");
    // The parse error of the read address keeps the dialog from being shown.
    EXPECT_FALSE(Trigger());
}

TEST_F(PropertiesTest, NetworkDataThatDidNotReadIsLeftBlankAndOkSendsNothing)
{
    ListRow(kLogGateway);
    // The first opening reads the network data successfully.
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) { Click(dialog, "btnCancel"); }));
    // The next opening's GETNET is refused; GETLOG answers, so the dialog opens without the
    // network data read at the opening before.
    ArmFault("http,GETNET,nak");
    // Registered before the opening, because the error shows while the dialog opens.
    Prompts.ExpectMessage(PromptKind::Error, "Not Valid Response from Device.");
    const qsizetype before = Requests(kLogGateway).size();
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "txtHostname")->text(), "");
        EXPECT_FALSE(Find<QCheckBox>(dialog, "chkEnableDHCP")->isChecked());
        for (const char* name : {"txtIPAddress", "txtNetmask", "txtGateway", "txtFstDns", "txtSndDns"})
            EXPECT_EQ(Address(dialog, name), "") << name;
        // OK fails on the empty address fields before anything is sent.
        Prompts.ExpectMessage(PromptKind::Error, "IPAddress must include 4 pieces of length 1..3. IPAddressString[]");
        Press(dialog, "btnOk");
        Click(dialog, "btnCancel");
    }));
    // Only the opening's two reads: OK sent nothing.
    EXPECT_EQ(Since(kLogGateway, before), (Bodies{"GETNET();", "GETLOG();"}));
}

TEST_F(PropertiesTest, NoAnswerAtAllKeepsTheDialogClosed)
{
    ListRow(kLogGateway);
    ArmFault("http,GETNET,close");
    ArmFault("http,GETLOG,close");
    // Both reads fail, giving three messages, and the dialog is not shown.
    Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
    Prompts.ExpectMessage(PromptKind::Error, "Not Valid Response from Device.");
    Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
    EXPECT_FALSE(Trigger());
}

TEST_F(PropertiesTest, ADeviceWithoutAnIpAddressGetsTheUdpConfig)
{
    ListRow(kNoIp, [](qvs::TDeviceData& r) { r.IP = "0.0.0.0"; });
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_TRUE(Find<QCheckBox>(dialog, "chkEnableDHCP")->isChecked());  // the zero address means DHCP
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, "Device Successfully Configured!.");
        // A device without an IP address is configured by UDP through the simulator's responder.
        Press(dialog, "btnOk");
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_TRUE(Requests(kNoIp).isEmpty());  // not one HTTP request
    const auto journal = qvs::test::HttpGet("127.0.0.1", s_sim->ControlPort(), "/journal");
    // The CONFIG fields are the password, MAC, IP, netmask and gateway; with DHCP the three
    // addresses are 0.0.0.0.
    EXPECT_TRUE(journal.Body.contains("\"body\":\"CONFIG(admin,00:60:35:0A:00:0B,0.0.0.0,0.0.0.0,0.0.0.0)\""))
        << journal.Body.toStdString();

    // A fixed address typed into the boxes, and a password the device refuses.
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        // DHCP off lets fixed addresses be typed into the boxes.
        Tick(dialog, "chkEnableDHCP", false);
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtIPAddress")->SetText("10.77.0.21"));
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtNetmask")->SetText("255.255.255.0"));
        ASSERT_FALSE(Find<TEditIPAddr>(dialog, "txtGateway")->SetText("10.77.0.1"));
        ExpectPassword("nope");
        Prompts.ExpectMessage(PromptKind::Error, "Error Setting Device Configuration.\r\nCheck the Password.");
        Press(dialog, "btnOk");
    }));
    const auto after = qvs::test::HttpGet("127.0.0.1", s_sim->ControlPort(), "/journal");
    // The refused password is still sent in the packet; the device's refusal is then reported as
    // the error.
    EXPECT_TRUE(after.Body.contains("\"body\":\"CONFIG(nope,00:60:35:0A:00:0B,10.77.0.21,255.255.255.0,10.77.0.1)\""));
}

TEST_F(PropertiesTest, PicturesOfEachPage)
{
    ListRow(kLogGateway);
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        const struct {
            Page page;
            const char* name;
        } pages[] = {{Page::NetworkPage, "properties_network"},
                     {Page::UsersPage, "properties_users"},
                     {Page::DateTimePage, "properties_date_time"},
                     {Page::LogPage, "properties_log"}};
        for (const auto& p : pages) {
            ShowPage(dialog, p.page);
            EXPECT_EQ(Find<QTabWidget>(dialog, "pgcProperties")->currentIndex(), p.page);
            EXPECT_EQ(CutCaptions(dialog), "") << p.name;
            // Each page is shown first, so its read has finished before the picture is taken.
            EXPECT_FALSE(SavePicture(dialog, p.name).isEmpty());
        }
        Click(dialog, "btnCancel");
    }));
    // A row without an IP address shows only the Network page, pictured on its own.
    ListRow(kNoIp, [](qvs::TDeviceData& r) { r.IP = "0.0.0.0"; });
    EXPECT_TRUE(Open([&](TfrmProperties& dialog) {
        EXPECT_EQ(CutCaptions(dialog), "");
        EXPECT_FALSE(SavePicture(dialog, "properties_no_ip").isEmpty());
        Click(dialog, "btnCancel");
    }));
}

}  // namespace
