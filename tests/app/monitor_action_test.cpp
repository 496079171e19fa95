// "Tag Monitor" of the main window opens the monitor on the connected gateway.
#include "monitor/monitor_window.h"
#include "sim_window_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace qvs::app::testing {
namespace {

// No members of its own: the simulated gateways, the Window and the scripted Prompts come from
// SimWindowTest.
class MonitorActionTest : public SimWindowTest {};

TEST_F(MonitorActionTest, OpensOnTheConnectedGatewayWithItsTags)
{
    // The action stays off until a gateway is connected.
    EXPECT_FALSE(Enabled("ToolsTagMonitor"));
    // The gateway is listed by its MAC. Connecting to it asks for a password and then shows the
    // success message queued here.
    ListGateway("00:60:35:0A:00:05");
    ExpectPassword("admin");
    Prompts.ExpectMessage(PromptKind::Information, "Succesfully Connected to Kavro-10-DF1/00:60:35:0A:00:05.");
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Enabled("ToolsTagMonitor"));

    // Both dialogs are queued before the trigger. The monitor's list is waited for until it holds
    // the gateway's two tags, and its second tag is a Float named F8_1.
    Prompts.ExpectDialog("TfrmMonitor", [](QDialog& monitor) {
        EXPECT_EQ(monitor.windowTitle(), "Tag Monitor");
        auto* list = monitor.findChild<QTreeWidget*>("lstTags");
        EXPECT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 2; }));
        EXPECT_EQ(monitor.findChild<QLineEdit*>("txtDevice")->text(), "Kavro-10-DF1");
        EXPECT_EQ(list->topLevelItem(1)->text(0), "F8_1");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "Float");
        Click(monitor, "btnStop");  // "Close"
        return monitor.result();
    });
    Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
        auto* status = dialog.findChild<QLabel*>("lblStatus");
        EXPECT_TRUE(WaitFor([&] { return status->text() == "Done."; }));
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Window->Action("ToolsTagMonitor")->trigger();
    EXPECT_TRUE(Prompts.Done());
    // The gateway's last three requests are the tag count followed by one GETTAG for each tag
    // index.
    const QList<QByteArray> requests = Requests("00:60:35:0A:00:05");
    EXPECT_EQ(requests.mid(requests.size() - 3),
              (QList<QByteArray>{"GETTAGCOUNT();", "GETTAG(TAG=0,);", "GETTAG(TAG=1,);"}));
}

}  // namespace
}  // namespace qvs::app::testing
