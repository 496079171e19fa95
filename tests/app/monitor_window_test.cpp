// The tag monitor, its tag-list download and its write dialog, offscreen against kavro-sim.
#include "common/gateway_runner.h"
#include "common/typing_limit.h"
#include "gateway_exchange.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/monitor_window.h"
#include "monitor/value_chart.h"
#include "monitor/write_value_dialog.h"
#include "monitor_texts.h"
#include "options/options_access.h"
#include "qvs_options.h"
#include "scripted_prompts.h"
#include "sim_test_helpers.h"
#include "tag_values.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace qvs::app::testing {
namespace {

using qvs::test::SimProcess;

// The gateway used by default: Open expects its six tags, and Device compares against this
// constant to choose the name and flavour 0.
constexpr const char* kModbusMac = "00:60:35:0A:00:01";    // LEVEL, TEMP, FLOW, PUMP, DOOR, _ALARM
// The two-tag gateway; Pictures opens it with Open(kHostlinkMac, 2) for the digital chart.
constexpr const char* kHostlinkMac = "00:60:35:0A:00:03";  // DM100, HR5BIT3

// One simulator process serves the whole suite, while each test gets a fresh runner and monitor
// window. Settings live in a temporary directory, so no test reads or leaves a real ini file.
class MonitorWindowTest : public ::testing::Test {
protected:
    // Started once per suite with the demo plant, whose tags and alarm limits the tests rely on. A
    // failed start is reported by SetUp, not here.
    static void SetUpTestSuite() { s_sim = new SimProcess({"--demo"}); }
    static void TearDownTestSuite()
    {
        delete s_sim;
        // Reset so the static pointer does not dangle between suites.
        s_sim = nullptr;
    }

    void SetUp() override
    {
        // A failed simulator start aborts each test here, with the simulator's own error text as
        // the message.
        ASSERT_TRUE(s_sim->Started()) << s_sim->Error().toStdString();
        // Resets the simulator through its control endpoint before each test, and again in
        // TearDown, so faults armed by one test do not reach the next.
        Clear();
        // The runner owns the exchange, and the monitor only takes the runner by reference. The
        // runner must therefore stay alive until the monitor's jobs have reported, which TearDown
        // keeps by its order of resets.
        Runner = std::make_unique<GatewayRunner>(std::make_unique<GatewayExchange>(5000));
        Monitor = std::make_unique<TfrmMonitor>(*Runner, Options, Prompts);
        // A short scan period keeps the tick-count waits in the tests brief; Pictures raises it.
        Monitor->SetScanPeriod(10);
    }

    void TearDown() override
    {
        // Only a running or paused scan is stopped here. When the scan is stopped the same button
        // reads "Close" and would hide the window instead.
        if (Monitor->isVisible() && Monitor->Scan().State() != monitor::MonitorState::Stopped)
            Click(*Monitor, "btnStop");
        // A tick may still be on its way; the window goes once it has landed.
        WaitFor([&] { return !Monitor->TickRunning(); });
        Monitor->hide();
        Runner.reset();  // its thread ends before the window the jobs report to
        Monitor.reset();
        Clear();
        // Fails the test if a dialog or message it expected was never shown.
        Prompts.VerifyDone();
    }

    static void Clear()
    {
        qvs::test::Control(*s_sim, "POST", "/clear");
    }
    static void ArmFault(const QByteArray& rule)
    {
        const auto armed = qvs::test::Control(*s_sim, "POST", "/fault", rule);
        // ASSERT inside a helper returns only from the helper, so the calling test goes on with
        // the failure recorded.
        ASSERT_TRUE(armed.Ok && armed.Status == 200) << rule.toStdString();
    }

    static TDeviceData Device(const QString& mac)
    {
        const auto& gw = s_sim->GatewayByMac(mac);
        TDeviceData device;
        // Only the two MAC constants are used. Any MAC other than kModbusMac gets the second name
        // and flavour 1.
        device.Name = mac == kModbusMac ? "Kavro-10-MB" : "Kavro-1C-HL";
        device.Host = "boiler-room";
        device.MAC = gw.Mac.toStdString();
        device.Version = gw.Firmware.toStdString();
        // The IP comes from the simulated gateway, so the exchange reaches the simulator and not a
        // real device.
        device.IP = gw.Host.toStdString();
        device.Flavour = mac == kModbusMac ? 0 : 1;
        return device;
    }

    // The download runs to "Done." and is closed with "Close".
    void ExpectDownload()
    {
        // Runs when the tag-download dialog is shown; its returned result becomes the outcome of
        // that dialog.
        Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            auto* button = dialog.findChild<QPushButton*>("btnClose");
            // "Done." may show a moment before the run has handed over its list and the button
            // turned back to "Close".
            EXPECT_TRUE(WaitFor([&] { return status->text() == "Done." && button->text() == "Close"; }))
                << status->text().toStdString() << ", " << button->text().toStdString();
            // Close is pressed only after the wait, so the dialog does not end before the tag list
            // has been handed over.
            Click(dialog, "btnClose");
            return dialog.result();
        });
    }

    // Opens the monitor on a gateway and waits for its tag list.
    void Open(const QString& mac = kModbusMac, int tags = 6)
    {
        // The expectation must be registered before SetDevice and show, because showing the window
        // starts the download, which opens the dialog.
        ExpectDownload();
        Monitor->SetDevice(Device(mac));
        Monitor->show();
        // Waits both for the row count and for the scripted dialog to be used up. An ASSERT
        // failure returns only from Open, so the test continues with the failure recorded.
        ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() == tags && Prompts.Done(); }));
    }

    QTreeWidget* List() const { return Monitor->findChild<QTreeWidget*>("lstTags"); }
    QPushButton* Button(const char* name) const { return Monitor->findChild<QPushButton*>(name); }
    QString FieldText(const char* name) const { return Monitor->findChild<QLineEdit*>(name)->text(); }
    QString MonitorStatus() const { return Monitor->findChild<QLabel*>("lblMonitorStatus")->text(); }

    // Setting the current item is what enables Play, as the first test checks.
    void Select(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }
    void Play(int row)
    {
        Select(row);
        // A row that leaves Play disabled fails here, instead of the click doing nothing
        // unnoticed.
        ASSERT_TRUE(Button("btnPlay")->isEnabled());
        Click(*Monitor, "btnPlay");
    }
    // Waits for this many more ticks to land.
    bool Ticks(int count)
    {
        // The spy is created first, so only ticks landing after the call are counted. For example,
        // Ticks(4) returns true once four more TickFinished signals have arrived, and false if the
        // 20000 wait runs out first.
        QSignalSpy finished(Monitor.get(), &TfrmMonitor::TickFinished);
        return WaitFor([&] { return finished.size() >= count; }, 20000);
    }

    QTemporaryDir Settings;
    // Members are built in declaration order, so Settings must stay above Stored and Options,
    // which use its path.
    QVSOptions Stored{Settings.filePath("qvs.ini").toStdString()};
    QVSOptionsAccess Options{Stored};
    ScriptedPrompts Prompts;
    std::unique_ptr<GatewayRunner> Runner;
    // Declared after Runner. TearDown still resets both explicitly, Runner first, so that order
    // does not rest on destruction order.
    std::unique_ptr<TfrmMonitor> Monitor;
    // Inline static: one simulator pointer shared by every test of the fixture.
    static inline SimProcess* s_sim = nullptr;
};

TEST_F(MonitorWindowTest, OpensWithTheGatewaysTagsAndNothingRunning)
{
    Open();
    const QStringList expected = {"LEVEL/Integer", "TEMP/Float", "FLOW/Float", "PUMP/Digital", "DOOR/Digital",
                                  "_ALARM/Digital"};
    // Column 0 holds the tag name and column 1 its type, compared in the gateway's order.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(List()->topLevelItem(i)->text(0) + "/" + List()->topLevelItem(i)->text(1), expected[i]);
    EXPECT_EQ(FieldText("txtDevice"), "Kavro-10-MB");
    EXPECT_EQ(FieldText("txtMAC"), kModbusMac);
    // "-" stands in these fields until a scan has run.
    EXPECT_EQ(FieldText("txtSendingTo"), "-");
    EXPECT_EQ(FieldText("txtRetry"), "-");
    EXPECT_EQ(FieldText("txtValue"), "");
    EXPECT_EQ(MonitorStatus(), "Stopped");
    // Nothing is selected after the download, so Play stays disabled until a row is chosen.
    EXPECT_FALSE(Button("btnPlay")->isEnabled());
    EXPECT_FALSE(Button("btnPause")->isEnabled());
    EXPECT_TRUE(Button("btnStop")->isEnabled());
    EXPECT_EQ(Button("btnStop")->text(), "Close");
    EXPECT_FALSE(Button("btnWrite")->isEnabled());
    EXPECT_FALSE(Button("btnAck")->isEnabled());
    Select(1);
    EXPECT_TRUE(Button("btnPlay")->isEnabled());
    List()->clearSelection();
    EXPECT_FALSE(Button("btnPlay")->isEnabled());
    // With the scan stopped this button closes the window.
    Click(*Monitor, "btnStop");  // "Close"
    EXPECT_FALSE(Monitor->isVisible());
}

// Play, Pause and Stop: the buttons, the status and the chart of each state.
TEST_F(MonitorWindowTest, PlayPauseStopTable)
{
    Open();
    Play(1);  // TEMP
    EXPECT_EQ(MonitorStatus(), "Running - Tag: TEMP");
    EXPECT_FALSE(Button("btnPlay")->isEnabled());
    EXPECT_TRUE(Button("btnPause")->isEnabled());
    EXPECT_EQ(Button("btnStop")->text(), "Stop");
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_TRUE(Button("btnWrite")->isEnabled());
    EXPECT_TRUE(Button("btnAck")->isEnabled());
    // Four ticks are enough for a value, the read status and the queue field to have been filled.
    ASSERT_TRUE(Ticks(4));
    EXPECT_FALSE(FieldText("txtValue").isEmpty());
    EXPECT_EQ(FieldText("txtStatus"), "Reading - OK");
    // The plant's mail sender runs on its own clock: only the form of the queue is certain.
    EXPECT_TRUE(FieldText("txtQueue").endsWith("/128"));

    Click(*Monitor, "btnPause");
    EXPECT_EQ(MonitorStatus(), "PAUSED - Tag: TEMP");
    EXPECT_TRUE(Button("btnPlay")->isEnabled());
    EXPECT_FALSE(Button("btnPause")->isEnabled());
    EXPECT_EQ(Button("btnStop")->text(), "Stop");
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_FALSE(Button("btnWrite")->isEnabled());
    EXPECT_FALSE(Button("btnAck")->isEnabled());
    // The timer check is only meaningful once any tick already in flight has landed.
    WaitFor([&] { return !Monitor->TickRunning(); });
    EXPECT_FALSE(Monitor->TimerScan().isActive());
    const int counter = Monitor->Scan().Chart().Counter();
    // The chart counter starts at 25 on a fresh run, as checked below, and grows as ticks land.
    // After the ticks waited for above it must exceed 25.
    EXPECT_GT(counter, 25);

    // Closing is refused while paused.
    Prompts.ExpectMessage(PromptKind::Information, "Stop Monitoring before closing this window.");
    // reject is the close path. While paused it shows the information message and the window stays
    // open.
    Monitor->reject();
    EXPECT_TRUE(Monitor->isVisible());

    Click(*Monitor, "btnPlay");  // resumes, chart kept
    ASSERT_TRUE(Ticks(1));
    EXPECT_GT(Monitor->Scan().Chart().Counter(), counter);
    // The counter has grown past 25, yet the chart still holds 25 points: the chart keeps a fixed
    // window of points.
    EXPECT_EQ(Monitor->Scan().Chart().Points().size(), 25u);

    Click(*Monitor, "btnStop");
    EXPECT_EQ(MonitorStatus(), "Stopped");
    EXPECT_EQ(Button("btnStop")->text(), "Close");
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_TRUE(Button("btnPlay")->isEnabled());  // the row is still selected
    // Play is pressed only after the last tick lands, so the restart does not overlap it.
    WaitFor([&] { return !Monitor->TickRunning(); });
    Click(*Monitor, "btnPlay");  // restarts the chart
    // A restart resets both the counter and the point count to 25, unlike the resume after a
    // pause.
    EXPECT_EQ(Monitor->Scan().Chart().Counter(), 25);
    EXPECT_EQ(Monitor->findChild<TValueChart*>("chtValue")->Points().size(), 25u);
}

// Pause and "Write..." answer at once while a READ waits on a slow gateway.
TEST_F(MonitorWindowTest, ButtonsAnswerWhileAReadWaits)
{
    Open();
    // Delays every READ, so a tick stays in flight long enough for the buttons to be pressed
    // during it.
    ArmFault("http,READ,delay=1500,lasting");
    QSignalSpy started(Monitor.get(), &TfrmMonitor::TickStarted);
    Play(0);
    // The spy is created before Play, so a tick that starts at once is still seen.
    ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }));
    ASSERT_TRUE(Monitor->TickRunning());  // the READ is on its way
    Click(*Monitor, "btnPause");
    EXPECT_EQ(MonitorStatus(), "PAUSED - Tag: LEVEL");
    // Pause returned while the READ is still pending: the window is not blocked by the exchange.
    EXPECT_TRUE(Monitor->TickRunning());
    Click(*Monitor, "btnPlay");
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        Click(dialog, "btnCancel");
        return dialog.result();
    });
    // The write dialog opens, and is cancelled, while the delayed READ is still on its way.
    Click(*Monitor, "btnWrite");
    EXPECT_TRUE(Monitor->TickRunning());
    // Done shows the scripted dialog was shown and handled during the click itself.
    EXPECT_TRUE(Prompts.Done());
    ASSERT_TRUE(Ticks(1));
    EXPECT_FALSE(FieldText("txtValue").isEmpty());
    Click(*Monitor, "btnStop");
}

TEST_F(MonitorWindowTest, WriteRaisesTheAlarmAckAcknowledgesIt)
{
    Open();
    Play(0);  // LEVEL, writable 0 to 100, alarm below 10 and above 90
    ASSERT_TRUE(Ticks(1));
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Write new Value");
        EXPECT_EQ(dialog.findChild<QGroupBox*>("grpTag")->title(), "LEVEL");
        EXPECT_FALSE(dialog.findChild<QRadioButton*>("rdoOn")->isVisible());
        auto* edit = dialog.findChild<QLineEdit*>("txtNewValue");
        EXPECT_EQ(TypingLimitOf(*edit), 12);
        edit->clear();
        // The integer filter drops the letter and the point, so "9x5." keeps only "95".
        QTest::keyClicks(edit, "9x5.");
        EXPECT_EQ(edit->text(), "95");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*Monitor, "btnWrite");
    // Only one WRITE may reach the gateway; the journal count below checks it.
    Click(*Monitor, "btnWrite");  // again before the write phase: no second dialog
    ASSERT_TRUE(WaitFor([&] { return FieldText("txtValue") == "95" && FieldText("txtAlarm") == "IN ALARM"; }));
    auto* alarm = Monitor->findChild<QLineEdit*>("txtAlarm");
    // An alarm turns the alarm field's text red.
    EXPECT_EQ(alarm->palette().color(QPalette::Text), QColor(255, 0, 0));
    ASSERT_TRUE(Ticks(1));
    // The chart point that follows the alarm is drawn red.
    EXPECT_EQ(Monitor->Scan().Chart().Points().back().Color, monitor::kRed);

    // The acknowledge turns the field text blue, and the next chart point blue.
    Click(*Monitor, "btnAck");
    ASSERT_TRUE(WaitFor([&] { return FieldText("txtAlarm") == "Acknowledged"; }));
    EXPECT_EQ(alarm->palette().color(QPalette::Text), QColor(0, 0, 255));
    ASSERT_TRUE(Ticks(1));
    EXPECT_EQ(Monitor->Scan().Chart().Points().back().Color, monitor::kBlue);

    const auto journal = qvs::test::JournalBodies(*s_sim, kModbusMac);
    // Exactly one WRITE and one ALARMACK: the second Write click sent nothing, and the acknowledge
    // was sent once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "WRITE(TAG=0,VALUE=95,);"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ALARMACK(TAG=0,);"), 1);

    // Back to normal for the tests after this one.
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>("txtNewValue");
        // The dialog starts from the value last written, 95.
        EXPECT_EQ(edit->text(), "95");
        edit->setText("50");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*Monitor, "btnWrite");
    ASSERT_TRUE(WaitFor([&] { return FieldText("txtAlarm") == "No"; }));
}

TEST_F(MonitorWindowTest, ARefusedWriteIsReportedWithTheReason)
{
    Open();
    // Write stays enabled for a read-only tag. The refusal comes back from the gateway and is
    // shown with its reason.
    Play(2);  // FLOW, read only
    ASSERT_TRUE(Ticks(1));
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("txtNewValue")->setText("3");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    // Both prompts are registered before the click, because the dialog and then the error follow
    // from it.
    Prompts.ExpectMessage(PromptKind::Error, "Tag Write Error.\r\nReason: Tag is read only");
    Click(*Monitor, "btnWrite");
    ASSERT_TRUE(WaitFor([&] { return Prompts.Done(); }));
}

TEST_F(MonitorWindowTest, WriteDialogFiltersKeysAndReportsConversionErrors)
{
    // The write dialog is driven directly, without a device or download, so no prompt for the
    // download is expected.
    TfrmWriteValue& dialog = Monitor->WriteValueDialog();
    auto* edit = dialog.findChild<QLineEdit*>("txtNewValue");
    // Taking the separator from the current locale lets the third case pass in any locale.
    const QChar separator = QLocale().decimalPoint().at(0);
    const struct {
        monitor::TagKind kind;
        QString typed;
        QString kept;
    } filters[] = {
        {monitor::TagKind::Integer, "a-1.5,e", "-15"},
        {monitor::TagKind::Real, "a-1.5,e", "-1.5,"},
        {monitor::TagKind::Real, QString("2") + separator + "5", QString("2") + separator + "5"},
    };
    for (const auto& f : filters) {
        dialog.SetTag("T", f.kind, {});
        dialog.show();
        edit->clear();
        QTest::keyClicks(edit, f.typed);
        EXPECT_EQ(edit->text(), f.kept) << f.typed.toStdString();
        dialog.hide();
    }

    // The value is given as {Boolean, Integer, Real}, as the digital and real cases below show.
    dialog.SetTag("T", monitor::TagKind::Integer, {false, 7, 0});
    dialog.show();
    EXPECT_EQ(edit->text(), "7");
    // A lone minus passes the key filter but fails conversion: the error is shown, the dialog
    // stays visible and the result is not Accepted.
    edit->setText("-");
    Prompts.ExpectMessage(PromptKind::Error, "'-' is not a valid integer value");
    Click(dialog, "btnOk");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    edit->setText("-12");
    Click(dialog, "btnOk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value().Integer, -12);

    // A real longer than the 12 typed characters starts whole, and OK writes it unchanged.
    for (const double real : {1.23456789e20, -1.23456789e-5, 0.00123456789}) {
        dialog.SetTag("T", monitor::TagKind::Real, {false, 0, real});
        dialog.show();
        // The starting text is the value as ShownWriteValue formats it, longer than the
        // 12-character typing limit.
        EXPECT_EQ(edit->text().toStdString(), monitor::ShownWriteValue(monitor::TagKind::Real, {false, 0, real}));
        EXPECT_GT(edit->text().size(), 12);
        Click(dialog, "btnOk");
        // The text shown converts back to exactly the same double, so OK writes it unchanged.
        EXPECT_EQ(dialog.Value().Real, real);
    }

    dialog.SetTag("T", monitor::TagKind::Digital, {true, 0, 0});
    dialog.show();
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rdoOn")->isChecked());
    // A digital tag shows the On/Off radio buttons instead of the edit field.
    EXPECT_FALSE(edit->isVisible());
    dialog.findChild<QRadioButton*>("rdoOff")->setChecked(true);
    Click(dialog, "btnOk");
    EXPECT_FALSE(dialog.Value().Boolean);
}

TEST_F(MonitorWindowTest, AFailingTagFiveEndsTheDownloadWithTheTagsBefore)
{
    // Only the fifth tag request is refused, so the tags before it are read.
    ArmFault("http,GETTAG#5,nak");
    Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Getting Tags");
        // The dialog closes by itself after the failure; the script only waits for that.
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        return dialog.result();
    });
    Prompts.ExpectMessage(PromptKind::Error, "Error while obtaining Tags.");
    Monitor->SetDevice(Device(kModbusMac));
    Monitor->show();
    ASSERT_TRUE(WaitFor([&] { return Prompts.Done() && !Monitor->GetTagConfigDialog().isVisible(); }));
    // Lets posted events run before the dialog result and the tag list are read.
    QCoreApplication::processEvents();
    // A failed download ends Rejected, yet the tags read before the failure stay listed: four
    // here.
    EXPECT_EQ(Monitor->GetTagConfigDialog().result(), QDialog::Rejected);
    EXPECT_EQ(List()->topLevelItemCount(), 4);
}

TEST_F(MonitorWindowTest, StopDuringTheDownloadClosesItWithTheTagsRead)
{
    // The delay keeps the dialog in its first state long enough to check its label and button.
    ArmFault("http,GETTAGCOUNT,delay=300");
    // The delay keeps the download on its early tags when Stop is pressed.
    ArmFault("http,GETTAG#2,delay=800");
    Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
        auto* status = dialog.findChild<QLabel*>("lblStatus");
        // Until the count is known the button still reads "Close".
        EXPECT_EQ(status->text(), "Initializing Tag Configuration Download...");
        EXPECT_EQ(dialog.findChild<QPushButton*>("btnClose")->text(), "Close");
        EXPECT_TRUE(WaitFor([&] { return status->text() == "Getting Tag 1 of 6: LEVEL"; }));
        EXPECT_EQ(dialog.findChild<QPushButton*>("btnClose")->text(), "Stop");
        Click(dialog, "btnClose");
        EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        EXPECT_EQ(status->text(), "Download Stopped by user.");
        return dialog.result();
    });
    Monitor->SetDevice(Device(kModbusMac));
    Monitor->show();
    ASSERT_TRUE(WaitFor([&] { return Prompts.Done() && !Monitor->GetTagConfigDialog().isVisible(); }));
    QCoreApplication::processEvents();
    // A stopped download counts as Accepted, unlike the failed one above, and keeps the tags read:
    // two here.
    EXPECT_EQ(Monitor->GetTagConfigDialog().result(), QDialog::Accepted);
    EXPECT_EQ(List()->topLevelItemCount(), 2);
}

TEST_F(MonitorWindowTest, RecordsEachTickToCsvUntilStop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.csv");
    Open();
    Play(1);
    // Supplies this path as the answer to the save-file prompt that Record opens.
    Prompts.ExpectFile(path);
    Click(*Monitor, "btnRecord");
    // Record stays disabled while a recording runs.
    EXPECT_FALSE(Button("btnRecord")->isEnabled());
    ASSERT_TRUE(Ticks(7));
    Click(*Monitor, "btnStop");
    // Stop ends the recording, and its label is emptied.
    EXPECT_TRUE(Monitor->findChild<QLabel*>("lblRecording")->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !Monitor->TickRunning(); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming drops the final newline, so the split leaves no empty last line.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    // At least the header plus two rows.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "time,tag,value,status,alarm");
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(",TEMP,") && lines[i].contains(",Reading - OK,")) << lines[i].toStdString();
    // Stop ended the recording: ticks of the next run add nothing.
    const qint64 size = file.size();
    Click(*Monitor, "btnPlay");
    ASSERT_TRUE(Ticks(3));
    EXPECT_EQ(QFile(path).size(), size);
}

// Pictures of a digital and a float tag with red and blue points, and of the write dialog.
TEST_F(MonitorWindowTest, Pictures)
{
    // A fixed size makes the saved pictures comparable from run to run.
    Monitor->resize(980, 640);
    // Writes a value through the dialog: the radio buttons for a digital tag, the edit field
    // otherwise. It then lets three ticks show the result on the chart.
    const auto write = [&](const QString& value) {
        Prompts.ExpectDialog("TfrmWriteValue", [value](QDialog& dialog) {
            // rdoOn is visible only for a digital tag, as the write tests above check.
            if (auto* on = dialog.findChild<QRadioButton*>("rdoOn"); on->isVisible())
                (value == "1" ? on : dialog.findChild<QRadioButton*>("rdoOff"))->setChecked(true);
            else
                dialog.findChild<QLineEdit*>("txtNewValue")->setText(value);
            Click(dialog, "btnOk");
            return dialog.result();
        });
        Click(*Monitor, "btnWrite");
        Ticks(3);
    };
    // A longer scan period spreads the chart points over the picture.
    Monitor->SetScanPeriod(30);

    Open(kHostlinkMac, 2);
    Play(1);  // HR5BIT3: digital, in alarm while 0
    Ticks(6);
    write("0");
    Ticks(6);
    Click(*Monitor, "btnAck");
    Ticks(9);
    write("1");
    Ticks(3);
    Click(*Monitor, "btnPause");
    WaitFor([&] { return !Monitor->TickRunning(); });
    const monitor::TValueAxis axis = Monitor->findChild<TValueChart*>("chtValue")->Axis();
    // A digital tag's axis runs from -0.5 to 1.5, so both 0 and 1 sit inside it with room above
    // and below.
    EXPECT_EQ(axis.Min, -0.5);
    EXPECT_EQ(axis.Max, 1.5);
    bool red = false, blue = false;
    for (const auto& point : Monitor->Scan().Chart().Points()) {
        red = red || point.Color == monitor::kRed;
        blue = blue || point.Color == monitor::kBlue;
    }
    // The write of 0 raised the alarm and the acknowledge turned it blue, so the chart holds
    // points of both colours.
    EXPECT_TRUE(red && blue);
    SavePicture(*Monitor, "monitor_digital");
    // The first Stop ends the paused scan. The second, now "Close", hides the window, so Open can
    // show it again for the other gateway.
    Click(*Monitor, "btnStop");
    Click(*Monitor, "btnStop");

    Open(kModbusMac, 6);
    Play(1);  // TEMP: a sine, in alarm below 15 and above 85
    Ticks(6);
    write("97.5");
    Ticks(4);
    Click(*Monitor, "btnAck");
    Ticks(5);
    write("50");
    Ticks(3);
    Click(*Monitor, "btnPause");
    WaitFor([&] { return !Monitor->TickRunning(); });
    // What the picture must show: the alarm raised (red), acknowledged (blue), and the value back
    // in range; the axis holding every point; every caption whole.
    EXPECT_EQ(MonitorStatus(), "PAUSED - Tag: TEMP");
    EXPECT_EQ(FieldText("txtAlarm"), "No");
    EXPECT_EQ(FieldText("txtStatus"), "Reading - OK");
    const auto* chart = Monitor->findChild<TValueChart*>("chtValue");
    bool raised = false, acknowledged = false;
    for (const auto& point : chart->Points()) {
        // A red point above 85 shows that the write of 97.5 raised the alarm.
        raised = raised || (point.Color == monitor::kRed && point.Y > 85);
        acknowledged = acknowledged || point.Color == monitor::kBlue;
        EXPECT_GE(point.Y, chart->Axis().Min);
        EXPECT_LE(point.Y, chart->Axis().Max);
    }
    EXPECT_TRUE(raised && acknowledged);
    // The last point is lime once 50 brought the value back in range.
    EXPECT_EQ(chart->Points().back().Color, monitor::kLime);
    // An empty result means no caption of the window is cut off.
    EXPECT_EQ(CutCaptions(*Monitor), "");
    SavePicture(*Monitor, "monitor_float");

    TfrmWriteValue& dialog = Monitor->WriteValueDialog();
    dialog.SetTag("TEMP", monitor::TagKind::Real, {false, 0, 50});
    dialog.show();
    SavePicture(dialog, "write_value_float");
    dialog.SetTag("HR5BIT3", monitor::TagKind::Digital, {true, 0, 0});
    // Switching to a digital tag changes the dialog's layout, so it is resized before the picture.
    dialog.adjustSize();
    SavePicture(dialog, "write_value_digital");
    dialog.hide();
    Click(*Monitor, "btnStop");
}

}  // namespace
}  // namespace qvs::app::testing
