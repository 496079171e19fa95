// Connecting, disconnecting and opening Device Properties through the controller alone, with no
// main window: the dialogs it asks through, the exchange it makes, the connection it leaves.
#include "app_fakes.h"
#include "common/gateway_runner.h"
#include "common/info_message.h"
#include "device/password_dialog.h"
#include "device/properties_dialog.h"
#include "device/version_dialog.h"
#include "device_locator.h"
#include "main/connection_controller.h"
#include "scripted_prompts.h"
#include "widget_driving.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace qvs::app;
using namespace qvs::app::testing;

namespace {

class ConnectionControllerTest : public ::testing::Test {
protected:
    ConnectionControllerTest()
        : Shared(std::make_shared<FakeClients::Shared>()),
          Runner(std::make_unique<FakeClients>(Shared)),
          Properties({Prompts, Runner, Locator, Password, Info}),
          Controller({Prompts, Runner, Info, Password, Version, Properties})
    {
    }

    void TearDown() override { Prompts.VerifyDone(); }

    static qvs::TDeviceData Listed(const char* version)
    {
        qvs::TDeviceData row;
        row.Name = "Kavro-10-MB";
        row.Host = "-";
        row.MAC = "00:60:35:0A:00:01";
        row.Version = version;
        row.IP = "127.0.0.1";
        row.IsKavro = true;
        row.Password = "stale";
        return row;
    }

    void GatewayPassword(const std::string& password)
    {
        std::lock_guard lock(Shared->Lock);
        Shared->Replies["GETADMIN"] = "ADMIN(PWD=" + password + ",);";
    }

    int AdminRequests()
    {
        std::lock_guard lock(Shared->Lock);
        return static_cast<int>(Shared->Requests.size());
    }

    void ExpectPassword(const QString& typed, bool remember = false)
    {
        Prompts.ExpectDialog("frmPassword", [=](QDialog& dialog) {
            TypeKeys(dialog.findChild<QLineEdit*>("txtPassword"), typed);
            if (remember)
                dialog.findChild<QCheckBox*>("chkRemember")->setChecked(true);
            Click(dialog, "btnOk");
            return dialog.result();
        });
    }

    // Connects to the record and waits for the answer; the result.
    std::optional<bool> Connect(const qvs::TDeviceData& record)
    {
        std::optional<bool> result;
        Controller.ConnectToDevice(record, [&](bool connected) { result = connected; });
        for (int i = 0; i < 500 && !result; ++i)
            QTest::qWait(10);
        return result;
    }

    ScriptedPrompts Prompts;
    std::shared_ptr<FakeClients::Shared> Shared;
    GatewayRunner Runner;
    qvs::DeviceLocator Locator{qvs::DeviceLocator::Settings{}};
    TInfoMessage Info;
    TfrmPassword Password;
    TfrmVersion Version;
    TfrmProperties Properties;
    ConnectionController Controller;
};

// The record a device-list row gives: its cells, logged on as admin, nothing it had of its own.
TEST_F(ConnectionControllerTest, RecordFromARowKeepsItsCellsAndLogsOnAsAdmin)
{
    qvs::TDeviceData row = Listed("2.0.7");
    row.Flavour = 1;
    row.RemoteHost = "plant.example";
    const qvs::TDeviceData record = ConnectRecord(row);
    EXPECT_EQ(row.Name, record.Name);
    EXPECT_EQ(row.MAC, record.MAC);
    EXPECT_EQ(row.IP, record.IP);
    EXPECT_EQ(row.RemoteHost, record.RemoteHost);
    EXPECT_EQ(1, record.Flavour);
    EXPECT_EQ("admin", record.User);
    EXPECT_EQ("", record.Password);
}

// The password the gateway returns connects; the connection is announced before done, and a
// disconnect announces its end once.
TEST_F(ConnectionControllerTest, RightPasswordConnectsAndDisconnectEnds)
{
    GatewayPassword("secret");
    QSignalSpy changed(&Controller, &ConnectionController::ConnectionChanged);
    ExpectPassword("secret");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    EXPECT_EQ(std::optional(true), Connect(ConnectRecord(Listed("2.0.7"))));
    EXPECT_TRUE(Controller.Connected());
    EXPECT_EQ("secret", Controller.Device().Password);
    ASSERT_EQ(1, changed.count());
    EXPECT_TRUE(changed.takeFirst().at(0).toBool());

    Controller.Disconnect();
    EXPECT_FALSE(Controller.Connected());
    ASSERT_EQ(1, changed.count());
    EXPECT_FALSE(changed.takeFirst().at(0).toBool());
    Controller.Disconnect();
    EXPECT_EQ(0, changed.count());
}

// Refusals leave no connection and announce nothing: a wrong password, no reply, a cancelled
// password dialog (no request at all).
TEST_F(ConnectionControllerTest, RefusalsLeaveNoConnection)
{
    QSignalSpy changed(&Controller, &ConnectionController::ConnectionChanged);
    GatewayPassword("secret");
    ExpectPassword("Secret");
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device. Wrong Password.");
    EXPECT_EQ(std::optional(false), Connect(ConnectRecord(Listed("2.0.7"))));

    {
        std::lock_guard lock(Shared->Lock);
        Shared->Replies.clear();
    }
    ExpectPassword("secret");
    Prompts.ExpectMessage(PromptKind::Error, "No Response from Device. Check the connection and try again.");
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device.");
    EXPECT_EQ(std::optional(false), Connect(ConnectRecord(Listed("2.0.7"))));

    const int before = AdminRequests();
    Prompts.ExpectDialog("frmPassword", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    EXPECT_EQ(std::optional(false), Connect(ConnectRecord(Listed("2.0.7"))));
    EXPECT_EQ(before, AdminRequests());
    EXPECT_FALSE(Controller.Connected());
    EXPECT_EQ(0, changed.count());
}

// A remembered password is not asked again, but the gateway still checks it; once it fails there
// it is forgotten.
TEST_F(ConnectionControllerTest, RememberedPasswordIsAskedAgainOnlyAfterItFails)
{
    GatewayPassword("secret");
    const qvs::TDeviceData record = ConnectRecord(Listed("2.0.7"));
    ExpectPassword("secret", true);
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    EXPECT_EQ(std::optional(true), Connect(record));
    Controller.Disconnect();

    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    EXPECT_EQ(std::optional(true), Connect(record));
    Controller.Disconnect();

    GatewayPassword("changed");
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device. Wrong Password.");
    EXPECT_EQ(std::optional(false), Connect(record));
    ExpectPassword("changed");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-MB/00:60:35:0A:00:01.");
    EXPECT_EQ(std::optional(true), Connect(record));
}

// A firmware that cannot be managed gets the version notice instead of Device Properties, and no
// exchange.
TEST_F(ConnectionControllerTest, PropertiesOfAnUnmanageableFirmwareShowTheNotice)
{
    Prompts.ExpectDialog("frmVersion", [](QDialog& dialog) {
        EXPECT_EQ("Device version: 2.0.7-SN", dialog.findChild<QLabel*>("lblVersion")->text().toStdString());
        dialog.reject();
        return dialog.result();
    });
    std::optional<bool> shown;
    Controller.OpenProperties(Listed("2.0.7-SN"), [&](bool ok) { shown = ok; });
    EXPECT_EQ(std::optional(false), shown);
    EXPECT_EQ(0, AdminRequests());
}

}  // namespace
