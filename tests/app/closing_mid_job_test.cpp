// Each long-running dialog destroyed while its job runs, against kavro-sim with slowed replies:
// the job stops at its next check (the runner is soon idle, the gateway gets no further command)
// and nothing of it lands afterwards (no message, no call into the freed dialog, which the
// sanitizers would catch). The configuration transfer dialog's case is in transfer_dialog_test.
#include "common/gateway_runner.h"
#include "common/info_message.h"
#include "device/password_dialog.h"
#include "device/properties_dialog.h"
#include "device_locator.h"
#include "gateway_exchange.h"
#include "monitor/get_tag_config_dialog.h"
#include "site/site_transfer_dialog.h"

#include "app_fakes.h"
#include "scripted_prompts.h"
#include "sim_test_helpers.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace qvs::app {
namespace {

using testing::WaitFor;

class ClosingMidJob : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Sim.Started()) << Sim.Error().toStdString(); }
    void TearDown() override { Prompts.VerifyDone(); }

    void ArmFault(const QByteArray& rule) const
    {
        ASSERT_EQ(test::Control(Sim, "POST", "/fault", rule).Status, 200) << rule.toStdString();
    }
    int Sent(const std::string& packet) const
    {
        const auto bodies = test::JournalBodies(Sim, test::kModbusLogMac);
        return static_cast<int>(std::count(bodies.begin(), bodies.end(), packet));
    }
    TDeviceData Device() const
    {
        const test::SimGateway& gateway = Sim.GatewayByMac(test::kModbusLogMac);
        TDeviceData device;
        device.Name = "Kavro-10-MB";
        device.MAC = gateway.Mac.toStdString();
        device.Version = gateway.Firmware.toStdString();
        device.IP = gateway.Host.toStdString();
        device.IsKavro = true;
        device.Flavour = 0;
        device.User = "admin";
        device.Password = "admin";
        return device;
    }
    // The runner has nothing left to run, well before the job would have ended by itself.
    bool RunnerIdleWithin(int ms) { return WaitFor([&] { return !Runner.Busy(); }, ms); }

    test::SimProcess Sim{{"--demo"}};
    testing::ScriptedPrompts Prompts;
    testing::MemoryOptions Options;
    GatewayRunner Runner{std::make_unique<GatewayExchange>(5000)};
};

TEST_F(ClosingMidJob, TheTagListDownloadStopsBetweenTwoTags)
{
    // Six tags at a second each: the whole download would take six seconds.
    ArmFault("http,GETTAG,delay=1000,lasting");
    auto* dialog = new TfrmGetTagConfig(Runner, Options, Prompts);
    dialog->SetDevice(Device());
    dialog->show();
    auto* bar = dialog->findChild<QProgressBar*>("prgProgress");
    ASSERT_TRUE(WaitFor([&] { return bar->value() >= 1; }, 15000));
    delete dialog;
    EXPECT_TRUE(RunnerIdleWithin(3000));
    // Tag 0 was read; tag 1 (perhaps 2) was under way when the dialog went.
    EXPECT_EQ(Sent("GETTAG(TAG=3,);"), 0) << "the download went on after its dialog was gone";
    EXPECT_EQ(Sent("GETTAG(TAG=5,);"), 0);
}

TEST_F(ClosingMidJob, TheWebSiteTransferAborts)
{
    // 1.5 MB at 20000 bytes a second would take over a minute.
    ASSERT_EQ(test::Control(Sim, "POST", "/fault", "ftp,STOR,rate=20000").Status, 200);
    auto* dialog = new TfrmTransferSite(Prompts, Options, Runner);
    dialog->SetFtpPort(Sim.GatewayByMac(test::kModbusLogMac).Ftp);
    dialog->SetDirection(true);
    dialog->SetDevice(Device());
    dialog->SetPackage(QByteArray(1500000, 'k'));
    dialog->show();
    auto* progress = dialog->findChild<QLabel*>("lblProgress");
    ASSERT_TRUE(WaitFor([&] { return dialog->Busy() && !progress->text().isEmpty(); }, 30000));
    delete dialog;
    EXPECT_TRUE(RunnerIdleWithin(10000));
    std::vector<std::string> lines;
    for (const auto& entry : test::JournalEntries(Sim, "ftp"))
        lines.push_back(entry.value("body").toString().toStdString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ABOR"), lines.end()) << ::testing::PrintToString(lines);
}

TEST_F(ClosingMidJob, ThePropertiesReadSendsNothingMore)
{
    ArmFault("http,GETNET,delay=1500");
    DeviceLocator::Settings loopback;
    loopback.Target.Address = Ipv4Address::Loopback();
    loopback.Target.Port = Sim.UdpPort();
    loopback.LocalPort = 0;
    loopback.LocalAddresses = {Ipv4Address::Loopback()};
    DeviceLocator locator(loopback);
    TfrmPassword password;
    TInfoMessage info;
    auto* dialog = new TfrmProperties({Prompts, Runner, locator, password, info});
    bool initialized = false;
    dialog->Initialize(Device(), [&](bool) { initialized = true; });
    ASSERT_TRUE(dialog->Busy());
    ASSERT_TRUE(WaitFor([&] { return Sent("GETNET();") == 1; }, 15000));
    delete dialog;
    EXPECT_TRUE(RunnerIdleWithin(5000));
    EXPECT_FALSE(initialized) << "the read of a dialog that is gone came back";
    EXPECT_EQ(Sent("GETLOG();"), 0);
}

}  // namespace
}  // namespace qvs::app
