// Connecting, remote search and the demo plant's search, against kavro-sim on loopback.
#include "widget_pictures.h"
#include "common/app_texts.h"
#include "device_list_model.h"
#include "gateway_models.h"
#include "common/info_message.h"
#include "sim_window_fixture.h"
#include "loopback_client.h"
#include "sim_process.h"
#include "tinyproxy_process.h"
#include "device/version_dialog.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace qvs::app;
using namespace qvs::app::testing;
using qvs::DeviceListModel;
using qvs::test::SimProcess;

namespace {

// Turns a QString into std::string so gtest can print both sides of a failed comparison.
std::string Str(const QString& text)
{
    return text.toStdString();
}

// A device carrying only a MAC, used to look up a gateway's row in the device list.
qvs::TDeviceData WithMac(const std::string& mac)
{
    qvs::TDeviceData device;
    device.MAC = mac;
    return device;
}

// Tests of connecting to listed gateways and of remote search, each with its prompts scripted in
// advance, against the shared simulator.
class ConnectTest : public SimWindowTest {
protected:
    // Queues the answer to the version dialog: it checks the message, version line and title, then
    // closes the dialog by Close or by reject, the close-box path; the top-of-range tests show the
    // two ways lead to different outcomes.
    void ExpectVersionDialog(const QString& message, const QString& versionLine, bool closeButton)
    {
        Prompts.ExpectDialog("frmVersion", [=](QDialog& dialog) {
            EXPECT_EQ(Str(message), Str(dialog.findChild<QLabel*>("lblMessage")->text()));
            EXPECT_EQ(Str(versionLine), Str(dialog.findChild<QLabel*>("lblVersion")->text()));
            EXPECT_EQ("Non-compatible version", Str(dialog.windowTitle()));
            if (closeButton)
                Click(dialog, "btnClose");
            else
                dialog.reject();  // the window's own close box
            return dialog.result();
        });
    }

    // Searches for the host typed in Search Remote Device; the error shown, and no row added.
    void ExpectRemoteSearchFails(const QString& host, const QString& message)
    {
        // The error is queued before OK is pressed because it appears during the search, while
        // this handler is still waiting for the dialog to finish.
        Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>("txtRemoteIP"), host);
            Prompts.ExpectMessage(PromptKind::Error, message);
            QSignalSpy finished(&dialog, &QDialog::finished);
            Click(dialog, "btnOk");
            EXPECT_TRUE(finished.wait(15000));
            return dialog.result();
        });
        Window->Action("DevicesSearchRemote")->trigger();
        // A failed search leaves the device list empty.
        EXPECT_EQ(0, Window->Devices().Count());
    }
};

// The toggle's text, status tip, window title and status bar all name the device; the stored
// device keeps the firmware without "-R" and the credentials used.
TEST_F(ConnectTest, RightPasswordConnects)
{
    ListGateway("00:60:35:0A:00:01");  // Kavro-10-MB, 2.0.7-R
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Window->Connected());
    QAction* toggle = Window->Action("DevicesConnect");
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ("Disco&nnect from Kavro-10-MB/00:60:35:0A:00:01", Str(toggle->text()));
    EXPECT_EQ("Disconnect from Kavro-10-MB/00:60:35:0A:00:01", Str(toggle->statusTip()));
    EXPECT_EQ("QVS - [] - Kavro-10-MB/00:60:35:0A:00:01", Str(Window->windowTitle()));
    EXPECT_EQ("Connected To: Kavro-10-MB/00:60:35:0A:00:01",
              Str(Window->findChild<QLabel*>("StatusConnection")->text()));
    const qvs::TDeviceData& device = Window->ConnectedDevice();
    EXPECT_EQ("2.0.7", device.Version);  // later gates compare without "-R"
    EXPECT_TRUE(device.HasLog);
    EXPECT_EQ("admin", device.User);
    EXPECT_EQ("admin", device.Password);
    // These three actions are enabled once a gateway is connected.
    EXPECT_TRUE(Enabled("ConfigurationGetFromKavro") && Enabled("WebSiteGetFromKavro") && Enabled("ToolsTagMonitor"));

    // Another row selected changes nothing; the toggle then disconnects without a request.
    Window->DeviceList()->clearSelection();
    Update();
    EXPECT_TRUE(Enabled("DevicesConnect"));
    // Comparing the GETADMIN count before and after shows that disconnecting sends no admin
    // request.
    const int before = AdminRequests("GETADMIN");
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(Window->Connected());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ("Co&nnect...", Str(toggle->text()));
    EXPECT_EQ("Connect to Kavro", Str(toggle->statusTip()));
    EXPECT_EQ("QVS - [] - Not Connected", Str(Window->windowTitle()));
    EXPECT_EQ(before, AdminRequests("GETADMIN"));
}

// Double-clicking a row connects to it with the Connect action's checks; the connected row shows
// in bold, and a second double-click does not disconnect.
TEST_F(ConnectTest, DoubleClickOnARowConnectsAndMarksIt)
{
    // The row starts out without bold; the GETADMIN count then shows that the double click made
    // exactly one request.
    const int row = ListGateway("00:60:35:0A:00:04");  // Kavro-1C-HL 2.0.4
    auto* list = Window->DeviceList();
    const QModelIndex cell = list->model()->index(row, 0);
    EXPECT_FALSE(cell.data(Qt::FontRole).value<QFont>().bold());
    const int before = AdminRequests("GETADMIN");
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-1C-HL/00:60:35:0A:00:04.");
    // The connect runs off the user-interface thread, so its end is awaited through
    // ConnectFinished.
    QSignalSpy finished(Window.get(), &TMainForm::ConnectFinished);
    const QRect place = list->visualRect(cell);
    // A double click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    // The signal may already have fired while the mouse events were processed, hence the count
    // check before waiting.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(15000));
    Update();
    EXPECT_TRUE(Window->Connected());
    EXPECT_EQ(before + 1, AdminRequests("GETADMIN"));
    // Once connected, the row's MAC cell is drawn in bold.
    EXPECT_TRUE(list->model()->index(row, DeviceListModel::ColMAC).data(Qt::FontRole).value<QFont>().bold());

    // Double-clicking the connected row again leaves the connection as it is.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    Update();
    EXPECT_TRUE(Window->Connected());
    Window->Action("DevicesConnect")->trigger();  // disconnecting unmarks the row
    EXPECT_FALSE(list->model()->index(row, 0).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(ConnectTest, WrongPasswordIsRefused)
{
    ListGateway("00:60:35:0A:00:03");  // Kavro-1C-HL 2.0.6
    ExpectPassword("Admin");           // the comparison is case-sensitive
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device. Wrong Password.");
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(Window->Connected());
    EXPECT_FALSE(Window->Action("DevicesConnect")->isChecked());
}

TEST_F(ConnectTest, EmptyPasswordOfAGatewayWithoutOne)
{
    // An empty typed password matches it, and the connect succeeds.
    ListGateway("00:60:35:0A:00:02");  // no administrator password set
    ExpectPassword("");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-1C-MB/00:60:35:0A:00:02.");
    EXPECT_TRUE(Connect());
}

// ExpectPassword with false cancels the password dialog; the connect then ends before any GETADMIN
// goes out.
TEST_F(ConnectTest, CancelledPasswordSendsNothing)
{
    ListGateway("00:60:35:0A:00:01");
    const int before = AdminRequests("GETADMIN");
    ExpectPassword("admin", false);
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(Window->Action("DevicesConnect")->isChecked());
    EXPECT_EQ(before, AdminRequests("GETADMIN"));
}

// A firmware with the "-SN" suffix is refused after the password with the not-manageable text and
// the support address, and no GETADMIN is sent.
TEST_F(ConnectTest, NotManageableIsRefusedWithoutARequest)
{
    ListGateway("00:60:35:0A:00:07");  // Kavro-1C-HL 2.1.0-SN
    const int before = AdminRequests("GETADMIN");
    ExpectPassword("admin");
    ExpectVersionDialog(QString(texts::kNotManageable) + texts::kSupportEmail, "Device version: 2.1.0-SN", true);
    EXPECT_FALSE(Connect());
    EXPECT_EQ(before, AdminRequests("GETADMIN"));
}

// 2.0.4 on a DF1 gateway lies below its range and gets the too-new text; dismissing it by the
// close box does not let the connect through.
TEST_F(ConnectTest, FirmwareBelowTheRangeIsTooNewHoweverClosed)
{
    ListGateway("00:60:35:0A:00:08");  // Kavro-10-DF1 2.0.4-R
    ExpectPassword("admin");
    ExpectVersionDialog(QString(texts::kTooNew) + texts::kSupportEmail, "Device version: 2.0.4", false);
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(Window->Connected());
}

// 2.0.4 is accepted for Hostlink, recorded as flavour 1, the second of the flavours in the order
// Modbus, Hostlink, DF1.
TEST_F(ConnectTest, LowestHostlinkFirmwarePassesTheGate)
{
    ListGateway("00:60:35:0A:00:04");  // Kavro-1C-HL 2.0.4
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-1C-HL/00:60:35:0A:00:04.");
    EXPECT_TRUE(Connect());
    EXPECT_EQ(1, Window->ConnectedDevice().Flavour);
}

// At 3.99.99 the too-old dialog's close decides: Close refuses, while the close box (below) lets
// the connect go on.
TEST_F(ConnectTest, FirmwareAtTheTopClosedWithCloseIsRefused)
{
    ListGateway("00:60:35:0A:00:09");  // 3.99.99
    ExpectPassword("admin");
    ExpectVersionDialog(QString(texts::kTooOld) + texts::kMakerWeb, "Device version: 3.99.99", true);
    EXPECT_FALSE(Connect());
}

TEST_F(ConnectTest, FirmwareAtTheTopDismissedGoesOn)
{
    ListGateway("00:60:35:0A:00:09");
    ExpectPassword("admin");
    ExpectVersionDialog(QString(texts::kTooOld) + texts::kMakerWeb, "Device version: 3.99.99", false);
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:09.");
    EXPECT_TRUE(Connect());
}

// A non-Kavro product is connected with no version dialog and recorded with IsKavro false.
TEST_F(ConnectTest, OtherProductsSkipTheVersionGates)
{
    ListGateway("00:60:35:0A:00:0A");  // Olvar-A 1.4.2
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Olvar-A/00:60:35:0A:00:0A.");
    EXPECT_TRUE(Connect());
    EXPECT_FALSE(Window->ConnectedDevice().IsKavro);
}

// With the connection closed on GETADMIN, two errors come in turn: no response, then unable to
// connect.
TEST_F(ConnectTest, NoResponseThenUnableToConnect)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:05");
    ArmFault("http,GETADMIN,close,gw=" + gw.Mac.toUtf8());
    ListGateway(gw.Mac);
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
    Prompts.ExpectMessage(PromptKind::Error, texts::kUnableToConnect);
    EXPECT_FALSE(Connect());
    EXPECT_FALSE(Window->Connected());
}

// An HTTP 404 on GETADMIN is treated like no reply at all.
TEST_F(ConnectTest, HttpErrorStatusIsNoResponse)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:06");
    ArmFault("http,GETADMIN,status=404,gw=" + gw.Mac.toUtf8());
    ListGateway(gw.Mac);
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
    Prompts.ExpectMessage(PromptKind::Error, texts::kUnableToConnect);
    EXPECT_FALSE(Connect());
}

// A NAK reply carries no password, so a non-empty typed password is reported as wrong.
TEST_F(ConnectTest, AReplyWithoutPasswordMatchesOnlyAnEmptyOne)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:06");
    ArmFault("http,GETADMIN,nak,gw=" + gw.Mac.toUtf8());
    ListGateway(gw.Mac);
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Error, texts::kWrongPassword);
    EXPECT_FALSE(Connect());
}

// The GETADMIN reply is held back 300 ms, so the info window, the busy state and the disabled
// connect action can be checked before it arrives.
TEST_F(ConnectTest, InfoWindowShowsWhileConnecting)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:01");
    ArmFault("http,GETADMIN,delay=300,gw=" + gw.Mac.toUtf8());
    ListGateway(gw.Mac);
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    QSignalSpy finished(Window.get(), &TMainForm::ConnectFinished);
    Window->Action("DevicesConnect")->trigger();
    // The exchange runs off the user-interface thread: the window is free to paint meanwhile.
    EXPECT_TRUE(Window->InfoMessage().isVisible());
    EXPECT_EQ("Connecting...", Str(Window->InfoMessage().Text()));
    EXPECT_TRUE(Window->Busy());
    Update();
    // Update refreshes the actions; connecting is disabled while the window is busy.
    EXPECT_FALSE(Enabled("DevicesConnect"));
    ASSERT_TRUE(finished.wait(15000));
    EXPECT_FALSE(Window->InfoMessage().isVisible());
    EXPECT_TRUE(Window->Connected());
}

// The search field is disabled while the search runs; the row added carries the typed host in the
// remote-host column and flavour "1", that is Hostlink.
TEST_F(ConnectTest, RemoteSearchAddsTheGatewayWithTheTypedHost)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:04");  // 1110
    Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
        EXPECT_EQ("Search Remote Device", Str(dialog.windowTitle()));
        auto* field = dialog.findChild<QLineEdit*>("txtRemoteIP");
        EXPECT_TRUE(field->text().isEmpty());
        QTest::keyClicks(field, gw.Host);
        QSignalSpy finished(&dialog, &QDialog::finished);
        Click(dialog, "btnOk");
        EXPECT_FALSE(field->isEnabled());  // while the search runs
        EXPECT_TRUE(finished.wait(15000));
        EXPECT_TRUE(field->isEnabled());
        return dialog.result();
    });
    QSignalSpy done(Window.get(), &TMainForm::RemoteSearchFinished);
    Window->Action("DevicesSearchRemote")->trigger();
    // RemoteSearchFinished fires once, with true as its first argument for a found gateway.
    ASSERT_EQ(1, done.size());
    ASSERT_TRUE(done.first().first().toBool());
    ASSERT_EQ(1, Window->Devices().Count());
    const auto& cells = Window->Devices().RowCells(0);
    EXPECT_EQ("Kavro-1C-HL", cells[DeviceListModel::ColDevice]);
    EXPECT_EQ(gw.Mac.toStdString(), cells[DeviceListModel::ColMAC]);
    EXPECT_EQ("2.0.4", cells[DeviceListModel::ColVersion]);
    EXPECT_EQ(gw.Ip.toStdString(), cells[DeviceListModel::ColIP]);
    EXPECT_EQ(gw.Host.toStdString(), cells[DeviceListModel::ColRemoteHost]);
    EXPECT_EQ("1", cells[DeviceListModel::ColHasHostName]);
    EXPECT_EQ("1", cells[DeviceListModel::ColIsKavro]);
    EXPECT_EQ("1", cells[DeviceListModel::ColFlavour]);

    // The remote row connects through its remote host.
    Window->DeviceList()->setCurrentIndex(Window->DeviceList()->model()->index(0, 0));
    Update();
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information,
                          QString("Succesfully Connected to Kavro-1C-HL/%1.").arg(gw.Mac));
    EXPECT_TRUE(Connect());
}

// An empty host shows an error and keeps the dialog open; Cancel then closes it with no search and
// no row.
TEST_F(ConnectTest, RemoteSearchEmptyFieldStaysOpen)
{
    Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
        Prompts.ExpectMessage(PromptKind::Error, "You must provide Host or an IP Address.");
        Click(dialog, "btnOk");
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    Window->Action("DevicesSearchRemote")->trigger();
    EXPECT_EQ(0, Window->Devices().Count());
}

// A reply renamed to NETWORKX fails the check of the reply's name and is reported as not valid.
TEST_F(ConnectTest, RemoteSearchWrongReplyIsNotValid)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:03");
    ArmFault("http,GETNET,name=NETWORKX,gw=" + gw.Mac.toUtf8());
    ExpectRemoteSearchFails(gw.Host, "Not Valid Response from Device.");
}

// Closing the connection on GETDEVICE gives the no-response error.
TEST_F(ConnectTest, RemoteSearchNoResponse)
{
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:03");
    ArmFault("http,GETDEVICE,close,gw=" + gw.Mac.toUtf8());
    ExpectRemoteSearchFails(gw.Host, texts::kNoResponse);
}

// Skipped when tinyproxy cannot be started. The window is made anew so that the stored proxy
// options with basic authentication are applied, and the search then goes through the proxy.
TEST_F(ConnectTest, RemoteSearchThroughTheProxy)
{
    qvs::test::TinyproxyProcess proxy("tech", "s3cret");
    if (!proxy.Ready())
        GTEST_SKIP() << "tinyproxy is not available";
    Options.Stored.Http.Enabled = true;
    Options.Stored.Http.Server = "127.0.0.1";
    Options.Stored.Http.Port = proxy.Port();
    Options.Stored.Http.BasicAuth = true;
    Options.Stored.Http.User = "tech";
    Options.Stored.Http.Password = "s3cret";
    MakeWindow(std::make_unique<qvs::GatewayExchange>(5000));  // applies the options when shown
    const qvs::test::SimGateway& gw = s_sim->GatewayByMac("00:60:35:0A:00:05");
    Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtRemoteIP"), gw.Host);
        QSignalSpy finished(&dialog, &QDialog::finished);
        Click(dialog, "btnOk");
        EXPECT_TRUE(finished.wait(15000));
        return dialog.result();
    });
    Window->Action("DevicesSearchRemote")->trigger();
    ASSERT_EQ(1, Window->Devices().Count());
    EXPECT_EQ("Kavro-10-DF1", Window->Devices().RowCells(0)[DeviceListModel::ColDevice]);

    // With wrong credentials the proxy refuses, which is no response.
    Options.Stored.Http.Password = "wrong";
    // SinchronizeOptions passes the changed password on to the exchange without rebuilding the
    // window.
    Window->SinchronizeOptions();
    Update();
    Prompts.ExpectDialog("frmSearchRemote", [&](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtRemoteIP"), gw.Host);
        Prompts.ExpectMessage(PromptKind::Error, texts::kNoResponse);
        QSignalSpy finished(&dialog, &QDialog::finished);
        Click(dialog, "btnOk");
        EXPECT_TRUE(finished.wait(15000));
        return dialog.result();
    });
    Window->Action("DevicesSearchRemote")->trigger();
}

// The window is rebuilt with a locator aimed at the simulator's UDP port on loopback; a local
// search must list each simulated gateway with the host name, firmware and IP the simulator
// reports.
TEST_F(ConnectTest, SearchOfTheDemoPlantListsEveryGateway)
{
    Window.reset();
    Locator = std::make_unique<qvs::DeviceLocator>(LoopbackLocator(s_sim->UdpPort()));
    MakeWindow(std::make_unique<qvs::GatewayExchange>(5000));
    QSignalSpy done(Window.get(), &TMainForm::LocalSearchFinished);
    Window->Action("DevicesSearchLocal")->trigger();
    ASSERT_TRUE(done.wait(5000));
    DeviceListModel& rows = Window->Devices();
    ASSERT_EQ(static_cast<int>(s_sim->Gateways().size()), rows.Count());
    // Rows come in non-decreasing order of device name.
    for (int i = 1; i < rows.Count(); ++i)
        EXPECT_LE(rows.RowCells(i - 1)[DeviceListModel::ColDevice], rows.RowCells(i)[DeviceListModel::ColDevice]);
    const int boiler = rows.DeviceIsListed(WithMac("00:60:35:0A:00:01"));
    ASSERT_GE(boiler, 0);
    EXPECT_EQ("Kavro-10-MB", rows.RowCells(boiler)[DeviceListModel::ColDevice]);
    EXPECT_EQ("boiler-room", rows.RowCells(boiler)[DeviceListModel::ColHost]);
    EXPECT_EQ("2.0.7-R", rows.RowCells(boiler)[DeviceListModel::ColVersion]);
    EXPECT_EQ("10.77.0.11", rows.RowCells(boiler)[DeviceListModel::ColIP]);
    EXPECT_EQ("1", rows.RowCells(boiler)[DeviceListModel::ColHasHostName]);
    const int other = rows.DeviceIsListed(WithMac("00:60:35:0A:00:0A"));
    ASSERT_GE(other, 0);
    EXPECT_EQ("Olvar-A", rows.RowCells(other)[DeviceListModel::ColDevice]);
    // The non-Kavro product is listed too, with its IsKavro cell "0".
    EXPECT_EQ("0", rows.RowCells(other)[DeviceListModel::ColIsKavro]);
}

// A picture of the plant as a technician sees it, with the boiler-room gateway connected (its
// row bold, the title and status bar naming it). The rows carry the gateways' loopback
// addresses: the plant's own are not routed here.
TEST_F(ConnectTest, PictureOfThePlantWithOneGatewayConnected)
{
    // The window gets a fixed size for the saved picture.
    Window->resize(1280, 800);
    Window->show();
    for (const auto& gateway : s_sim->Gateways())
        ListGateway(gateway.Mac);
    // The boiler-room gateway is listed once more, as the last call before Connect.
    ListGateway("00:60:35:0A:00:01");
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(Window->windowTitle().contains("Kavro-10-MB")) << Str(Window->windowTitle());
    SavePicture(*Window, "main_window_plant_connected");
}

}  // namespace
