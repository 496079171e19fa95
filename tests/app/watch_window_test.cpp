// The watch window in the main window, against kavro-sim's demo plant: tags of two gateways
// polled together, a gateway that stops answering, write and acknowledge on a row, the list
// saved and reopened, a damaged list, and a picture with six series on two axes.
#include "latin1_text.h"
#include "monitor/value_chart.h"
#include "sim_test_helpers.h"
#include "sim_window_fixture.h"
#include "watch/watch_chart.h"
#include "watch/watch_documents.h"
#include "watch/watch_window.h"
#include "watch_poller.h"
#include "widget_pictures.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>

namespace qvs::app::testing {
namespace {

// AddTags picks by position in this gateway's tag list, so LEVEL is pick 0 and PUMP pick 3, in the
// order the trailing comment gives.
constexpr const char* kModbusMac = "00:60:35:0A:00:01";    // LEVEL, TEMP, FLOW, PUMP, DOOR, _ALARM
constexpr const char* kHostlinkMac = "00:60:35:0A:00:03";  // DM100, HR5BIT3

// Cell and the checks index the tree's columns by these values, so the order must match lstRows;
// ColOnChart holds the check box that puts a row on the chart.
enum Column { ColGateway, ColTag, ColKind, ColValue, ColStatus, ColAlarm, ColLastUpdate, ColOnChart };

// s_sim is shared by the whole suite and its request journal is never emptied, so request counts
// are taken relative to a mark (see Mark and Count).
class WatchWindowTest : public SimWindowTest {
protected:
    void SetUp() override
    {
        SimWindowTest::SetUp();
        // Watch documents are registered on each SetUp, before any test opens a new or saved list.
        RegisterWatchDocuments(Registry, *Window);
        // Clears any fault armed by an earlier test; the first test shows that after /clear a
        // faulted gateway answers again.
        qvs::test::Control(*s_sim, "POST", "/clear");
    }

    void TearDown() override
    {
        // A watch still polling is stopped before the base teardown closes the window, so no tick
        // is left running. An enabled Stop button is taken as the sign that it is polling.
        for (TMDIChild* doc : Window->Documents())
            if (auto* watch = qobject_cast<TMDIWatch*>(doc); watch && watch->findChild<QPushButton*>("btnStop")->isEnabled())
                Click(*watch, "btnStop");
        qvs::test::Control(*s_sim, "POST", "/clear");
        SimWindowTest::TearDown();
    }

    // The gateway's model name from the simulator, as the application shows it; used to build the
    // expected gateway cell and the connect message.
    static QString NameOf(const QString& mac) { return Latin1Text(ModelName(s_sim->GatewayByMac(mac).Model.toStdString())); }

    // Connects the main window to the gateway (disconnecting from another first).
    void ConnectTo(const QString& mac)
    {
        // The actions follow the runner's work on the next turn of the event loop.
        ASSERT_TRUE(WaitFor([&] {
            Update();
            // Waits until the connect action can be used again, or until the window has no
            // connection left to drop.
            return Enabled("DevicesConnect") || !Window->Connected();
        }));
        // DevicesConnect toggles: when connected it disconnects, which frees the window for the
        // next gateway.
        if (Window->Connected())
            Window->Action("DevicesConnect")->trigger();
        ASSERT_FALSE(Window->Connected());
        // The password and the success message are queued before Connect, because Connect raises
        // the prompts they answer, in this order.
        ListGateway(mac);
        ExpectPassword("admin");
        Prompts.ExpectMessage(PromptKind::Information, QString("Succesfully Connected to %1/%2.").arg(NameOf(mac), mac));
        ASSERT_TRUE(Connect());
    }

    TMDIWatch* NewWatch()
    {
        Window->Action("ToolsWatchTags")->trigger();
        Update();
        // The new window is the active document. EXPECT is used because ASSERT cannot be used in a
        // function returning a value, so a null pointer reaches the caller, which checks it where
        // needed.
        auto* watch = qobject_cast<TMDIWatch*>(Window->ActiveDocument());
        EXPECT_NE(watch, nullptr);
        return watch;
    }

    // Add Tags on the connected gateway, picking the tags at these places of its list.
    void AddTags(TMDIWatch& watch, QList<int> picks)
    {
        // The tag configuration dialog reads the gateway's tag list first. The handler waits for
        // "Done." and for the button to read "Close", then closes the dialog and returns its
        // result as the prompt's outcome.
        Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            auto* button = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(WaitFor([&] { return status->text() == "Done." && button->text() == "Close"; }));
            Click(dialog, "btnClose");
            return dialog.result();
        });
        // Picks are row indexes into lstTags. Extended selection lets several be selected together
        // before OK.
        Prompts.ExpectDialog("TfrmPickTags", [picks](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("lstTags");
            EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
            for (int pick : picks)
                list->item(pick)->setSelected(true);
            Click(dialog, "btnOk");
            return dialog.result();
        });
        // One click raises both dialogs, in the order they were queued; Done confirms that both
        // came.
        Click(watch, "btnAddTags");
        EXPECT_TRUE(Prompts.Done());
    }

    // The requests a gateway received from the mark on (the journal runs for the whole suite).
    static size_t Mark(const char* mac) { return qvs::test::JournalBodies(*s_sim, mac).size(); }
    // Counts the journal entries after the mark that equal body. The mark is clamped to the
    // journal's size, so a journal shorter than the mark gives 0 rather than an iterator past the
    // end. For example, with mark 10 and a journal of 14 entries, only the last 4 are searched.
    static long Count(const char* mac, size_t mark, const std::string& body)
    {
        const auto journal = qvs::test::JournalBodies(*s_sim, mac);
        return std::count(journal.begin() + static_cast<long>(std::min(mark, journal.size())), journal.end(), body);
    }

    static QTreeWidget* Rows(TMDIWatch& watch) { return watch.findChild<QTreeWidget*>("lstRows"); }
    static QString Cell(TMDIWatch& watch, int row, int column) { return Rows(watch)->topLevelItem(row)->text(column); }
    static void Select(TMDIWatch& watch, int row) { Rows(watch)->setCurrentItem(Rows(watch)->topLevelItem(row)); }

    // Waits for this many more ticks to land.
    static bool Ticks(TMDIWatch& watch, int count)
    {
        // The spy is created before waiting, so only ticks that finish after this call are
        // counted, within a 30 s limit.
        QSignalSpy finished(&watch, &TMDIWatch::TickFinished);
        return WaitFor([&] { return finished.size() >= count; }, 30000);
    }

    // The interval is set before Play so the first tick already uses it. Play is disabled while
    // the list has no rows, hence the assert.
    static void Play(TMDIWatch& watch, int intervalMs = 200)
    {
        watch.findChild<QSpinBox*>("spnInterval")->setValue(intervalMs);
        ASSERT_TRUE(watch.findChild<QPushButton*>("btnPlay")->isEnabled());
        Click(watch, "btnPlay");
    }

    // A list of LEVEL and PUMP of the Modbus gateway and DM100 of the Hostlink one.
    TMDIWatch* TwoGatewayWatch()
    {
        // Tags are only added from the connected gateway, so the connection moves between the two
        // AddTags calls. The rows are LEVEL and PUMP, then DM100.
        ConnectTo(kModbusMac);
        TMDIWatch* watch = NewWatch();
        AddTags(*watch, {0, 3});
        ConnectTo(kHostlinkMac);
        AddTags(*watch, {0});
        return watch;
    }
};

TEST_F(WatchWindowTest, RowsOfTwoGatewaysArePolledAndAFaultedGatewayIsMarkedWhileTheOthersGoOn)
{
    TMDIWatch* watch = TwoGatewayWatch();
    ASSERT_EQ(Rows(*watch)->topLevelItemCount(), 3);
    const QStringList tags = {Cell(*watch, 0, ColTag), Cell(*watch, 1, ColTag), Cell(*watch, 2, ColTag)};
    EXPECT_EQ(tags, (QStringList{"LEVEL", "PUMP", "DM100"}));
    EXPECT_EQ(Cell(*watch, 1, ColKind), "Digital");
    EXPECT_TRUE(Cell(*watch, 0, ColGateway).startsWith("Kavro-10-MB ("));
    EXPECT_TRUE(Cell(*watch, 2, ColGateway).startsWith(NameOf(kHostlinkMac) + " ("));
    // A newly added row is on the chart by default.
    EXPECT_EQ(Rows(*watch)->topLevelItem(0)->checkState(ColOnChart), Qt::Checked);

    Play(*watch);
    // After three ticks every row has a value, a status, an alarm state and a time.
    ASSERT_TRUE(Ticks(*watch, 3));
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Cell(*watch, row, ColValue).isEmpty()) << row;
        EXPECT_EQ(Cell(*watch, row, ColStatus), "Reading - OK") << row;
        EXPECT_FALSE(Cell(*watch, row, ColAlarm).isEmpty()) << row;  // LEVEL's ramp crosses its limits
        EXPECT_FALSE(Cell(*watch, row, ColLastUpdate).isEmpty()) << row;
    }
    EXPECT_EQ(watch->findChild<QLabel*>("lblWatchStatus")->text(), "Running");
    // One legend entry for each of the three rows that is on the chart.
    EXPECT_EQ(watch->Chart().LegendTexts().size(), 3);

    // The Hostlink gateway stops answering: its row is marked, the Modbus rows go on.
    ArmFault(QByteArray("http,READ,close,lasting,gw=") + kHostlinkMac);
    ASSERT_TRUE(Ticks(*watch, 2));
    // A faulted row's tag text takes the palette's disabled text colour.
    const QColor greyed = Rows(*watch)->palette().color(QPalette::Disabled, QPalette::Text);
    EXPECT_EQ(Cell(*watch, 2, ColStatus), "no response");
    EXPECT_EQ(Rows(*watch)->topLevelItem(2)->foreground(ColTag).color(), greyed);
    EXPECT_EQ(Cell(*watch, 0, ColStatus), "Reading - OK");
    EXPECT_NE(Rows(*watch)->topLevelItem(0)->foreground(ColTag).color(), greyed);
    // The mark is taken after the fault has shown, so the count below covers only the ticks that
    // follow.
    const size_t mark = Mark(kModbusMac);
    ASSERT_TRUE(Ticks(*watch, 2));
    EXPECT_GE(Count(kModbusMac, mark, "READ(TAG1=0,);"), 2) << "the answering gateway is still read every tick";
    EXPECT_EQ(Cell(*watch, 2, ColStatus), "no response");

    // It answers again: it was asked every tick, and its row comes back.
    qvs::test::Control(*s_sim, "POST", "/clear");
    // With the fault lifted, the next successful tick restores the row within 10 s.
    ASSERT_TRUE(WaitFor([&] { return Cell(*watch, 2, ColStatus) == "Reading - OK"; }, 10000));
    EXPECT_NE(Rows(*watch)->topLevelItem(2)->foreground(ColTag).color(), greyed);

    // Pause, Play (resume) and Stop as in the monitor.
    Click(*watch, "btnPause");
    // While paused, Play is enabled again to resume, and Add Tags stays disabled.
    EXPECT_EQ(watch->findChild<QLabel*>("lblWatchStatus")->text(), "PAUSED");
    EXPECT_TRUE(watch->findChild<QPushButton*>("btnPlay")->isEnabled());
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnAddTags")->isEnabled());
    Click(*watch, "btnPlay");
    ASSERT_TRUE(Ticks(*watch, 1));
    Click(*watch, "btnStop");
    EXPECT_EQ(watch->findChild<QLabel*>("lblWatchStatus")->text(), "Stopped");
    // Stop can return while a tick is still in flight, so the test waits for it to end.
    EXPECT_TRUE(WaitFor([&] { return !watch->TickRunning(); }));
}

TEST_F(WatchWindowTest, WriteAndAcknowledgeOnTheSelectedRow)
{
    // The mark comes before connecting, so the counts at the end cover everything this test sent.
    const size_t mark = Mark(kModbusMac);
    ConnectTo(kModbusMac);
    TMDIWatch* watch = NewWatch();
    // Rows follow the gateway's list order, not the order in which the picks were selected.
    AddTags(*watch, {3, 0});  // PUMP and LEVEL, taken in the gateway's order
    ASSERT_EQ(Cell(*watch, 0, ColTag), "LEVEL");
    ASSERT_EQ(Cell(*watch, 1, ColTag), "PUMP");
    Play(*watch);
    ASSERT_TRUE(Ticks(*watch, 1));
    Rows(*watch)->clearSelection();
    // Write acts on the selected row, so it is disabled while none is selected.
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnWrite")->isEnabled()) << "no row selected";
    Select(*watch, 0);
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QGroupBox*>("grpTag")->title(), "LEVEL");
        auto* edit = dialog.findChild<QLineEdit*>("txtNewValue");
        edit->setText("95");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*watch, "btnWrite");
    // Writing 95 to LEVEL puts it in alarm, shown in red; acknowledging turns the text blue.
    ASSERT_TRUE(WaitFor([&] { return Cell(*watch, 0, ColValue) == "95" && Cell(*watch, 0, ColAlarm) == "IN ALARM"; }));
    EXPECT_EQ(Rows(*watch)->topLevelItem(0)->foreground(ColAlarm).color(), QColor(255, 0, 0));
    Click(*watch, "btnAck");
    ASSERT_TRUE(WaitFor([&] { return Cell(*watch, 0, ColAlarm) == "Acknowledged"; }));
    EXPECT_EQ(Rows(*watch)->topLevelItem(0)->foreground(ColAlarm).color(), QColor(0, 0, 255));
    // PUMP has no alarm: the gateway refuses, and the monitor's message says so.
    Select(*watch, 1);
    Prompts.ExpectMessageMatching(PromptKind::Error, "Alarm ackwnoledge error.\r\nReason: .*");
    Click(*watch, "btnAck");
    ASSERT_TRUE(WaitFor([&] { return Prompts.Done(); }));

    // Exactly one write and one acknowledge per row reached the gateway. TAG=0 and TAG=3 are
    // LEVEL's and PUMP's places in its list.
    EXPECT_EQ(Count(kModbusMac, mark, "WRITE(TAG=0,VALUE=95,);"), 1);
    EXPECT_EQ(Count(kModbusMac, mark, "ALARMACK(TAG=0,);"), 1);
    EXPECT_EQ(Count(kModbusMac, mark, "ALARMACK(TAG=3,);"), 1);

    // Back to normal for the tests after this one.
    Select(*watch, 0);
    Prompts.ExpectDialog("TfrmWriteValue", [](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("txtNewValue")->setText("50");
        Click(dialog, "btnOk");
        return dialog.result();
    });
    Click(*watch, "btnWrite");
    ASSERT_TRUE(WaitFor([&] { return Cell(*watch, 0, ColAlarm) == "No"; }));
}

TEST_F(WatchWindowTest, RecordWritesEveryTickAsACsvRow)
{
    ConnectTo(kModbusMac);
    TMDIWatch* watch = NewWatch();
    AddTags(*watch, {0, 3});  // LEVEL, PUMP
    // Record is disabled while stopped and again while recording.
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnRecord")->isEnabled()) << "nothing to record while stopped";
    Play(*watch);
    QTemporaryDir dir;
    const QString path = dir.filePath("values.csv");
    // The file dialog is answered with this path.
    Prompts.ExpectFile(path);
    Click(*watch, "btnRecord");
    EXPECT_EQ(watch->findChild<QLabel*>("lblRecording")->text(), "Recording to " + path);
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnRecord")->isEnabled());
    ASSERT_TRUE(Ticks(*watch, 3));
    Click(*watch, "btnStop");
    // Stop ends the recording as well and clears its label.
    EXPECT_EQ(watch->findChild<QLabel*>("lblRecording")->text(), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A header plus at least one line per tick; three ticks give at least four lines.
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_GE(lines.size(), 4);
    // Each header column is "gateway/tag (kind)" after a time column. With two rows, each line
    // therefore has three fields and two commas.
    const QString gateway = Latin1Text(monitor::GatewayLabel(watch->List().Gateways()[0]));
    EXPECT_EQ(QString(lines[0]).trimmed(),
              QString("time,%1/LEVEL (Integer),%1/PUMP (Digital)").arg(gateway));
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].count(','), 2) << lines[i].toStdString();
}

TEST_F(WatchWindowTest, OpensFromTheToolsMenuWithoutAConnectionAndAddsNothingWithoutOne)
{
    EXPECT_TRUE(Enabled("ToolsWatchTags"));
    TMDIWatch* watch = NewWatch();
    ASSERT_NE(watch, nullptr);
    // An untitled list gets the first numbered default name.
    EXPECT_EQ(watch->FileName().section('/', -1), "noname1.kwl");
    EXPECT_FALSE(Enabled("ConfigurationSendToKavro"));
    // Play stays disabled until the list has rows.
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnPlay")->isEnabled()) << "no rows";
    Prompts.ExpectMessage(PromptKind::Information, "Connect to a Kavro first: its tags are added from its tag list.");
    Click(*watch, "btnAddTags");
    EXPECT_EQ(Rows(*watch)->topLevelItemCount(), 0);
    // Adding nothing leaves the list unmodified.
    EXPECT_TRUE(watch->Saved());
}

TEST_F(WatchWindowTest, RowsAreRemovedAndReorderedAndTheChartFollowsTheCheckBoxes)
{
    ConnectTo(kModbusMac);
    TMDIWatch* watch = NewWatch();
    AddTags(*watch, {0, 1, 3});  // LEVEL, TEMP, PUMP
    // Adding rows marks the list unsaved.
    EXPECT_FALSE(watch->Saved());
    Select(*watch, 2);
    // The last row cannot move down.
    EXPECT_FALSE(watch->findChild<QPushButton*>("btnDown")->isEnabled());
    // Up swaps PUMP with TEMP, and the selection moves with the row.
    Click(*watch, "btnUp");
    EXPECT_EQ(Cell(*watch, 1, ColTag), "PUMP");
    EXPECT_EQ(Rows(*watch)->currentItem(), Rows(*watch)->topLevelItem(1));
    Select(*watch, 0);
    // Removing LEVEL leaves PUMP then TEMP.
    Click(*watch, "btnRemove");
    ASSERT_EQ(Rows(*watch)->topLevelItemCount(), 2);
    EXPECT_EQ(Cell(*watch, 0, ColTag), "PUMP");
    EXPECT_EQ(Cell(*watch, 1, ColTag), "TEMP");
    // Unchecking the box updates the list's row and drops that series from the chart, leaving one
    // legend entry.
    Rows(*watch)->topLevelItem(1)->setCheckState(ColOnChart, Qt::Unchecked);
    EXPECT_FALSE(watch->List().Rows()[1].OnChart);
    EXPECT_EQ(watch->Chart().LegendTexts().size(), 1);
    // The same tag is not added twice.
    AddTags(*watch, {3});
    EXPECT_EQ(Rows(*watch)->topLevelItemCount(), 2);
}

TEST_F(WatchWindowTest, ASavedListHoldsNoPasswordAndReopensAskingEachGatewayOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plant.kwl");
    {
        TMDIWatch* watch = TwoGatewayWatch();
        Select(*watch, 1);
        // Row 1 (PUMP) is moved to the right axis; the axis and the 500 ms interval are both
        // checked after reopening.
        Click(*watch, "btnRightAxis");
        watch->findChild<QSpinBox*>("spnInterval")->setValue(500);
        Prompts.ExpectFile(path);
        Window->Action("FileSave")->trigger();
        EXPECT_TRUE(watch->Saved());
        Window->Action("FileClose")->trigger();
        Update();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file begins with its [WATCH] section.
    EXPECT_TRUE(text.startsWith("[WATCH]")) << text.toStdString();
    EXPECT_FALSE(text.contains("admin")) << "no password in the file";
    EXPECT_FALSE(text.toUpper().contains("PASSWORD"));

    // Reopened from the File menu's list: each gateway's password is asked once, then it polls.
    Window->Action("DevicesConnect")->trigger();  // not connected: the list's own gateways are asked
    // One password per gateway of the list, in its order: Modbus first, then Hostlink.
    ExpectPassword("admin");
    ExpectPassword("admin");
    // FileRecent1 is the newest entry of the recent-files list.
    QAction* recent = Window->findChild<QAction*>("FileRecent1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().endsWith("plant.kwl"));
    recent->trigger();
    Update();
    auto* watch = qobject_cast<TMDIWatch*>(Window->ActiveDocument());
    ASSERT_NE(watch, nullptr);
    // Logins to both gateways can take up to 15 s.
    ASSERT_TRUE(WaitFor([&] { return watch->LoginsDone(); }, 15000));
    EXPECT_TRUE(Prompts.Done());
    ASSERT_EQ(Rows(*watch)->topLevelItemCount(), 3);
    EXPECT_EQ(watch->findChild<QSpinBox*>("spnInterval")->value(), 500);
    EXPECT_EQ(watch->List().Rows()[1].Axis, monitor::ChartAxis::Right);
    ASSERT_TRUE(Ticks(*watch, 2));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Cell(*watch, row, ColStatus), "Reading - OK") << row;
    // Reopening, logging in and polling do not mark the list modified.
    EXPECT_TRUE(watch->Saved());
}

TEST_F(WatchWindowTest, AWrongPasswordLeavesThatGatewayOutAndTheOthersArePolled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plant.kwl");
    {
        TMDIWatch* watch = TwoGatewayWatch();
        Prompts.ExpectFile(path);
        ASSERT_TRUE(watch->SaveAs());
        // Closing the MDI subwindow closes the document.
        watch->parentWidget()->close();
        Update();
    }
    // The mark comes before reopening, so any READ sent to the Hostlink gateway afterwards would
    // be counted.
    const size_t mark = Mark(kHostlinkMac);
    ExpectPassword("admin");
    // The second gateway, Hostlink, is given a wrong password and is refused with the error below.
    ExpectPassword("wrong");
    Prompts.ExpectMessage(PromptKind::Error, "Unable to connect to Device. Wrong Password.");
    ASSERT_TRUE(Window->OpenFile(path));
    auto* watch = qobject_cast<TMDIWatch*>(Window->ActiveDocument());
    ASSERT_TRUE(WaitFor([&] { return watch->LoginsDone(); }, 15000));
    ASSERT_TRUE(Ticks(*watch, 2));
    EXPECT_EQ(Cell(*watch, 0, ColStatus), "Reading - OK");
    // The refused gateway's row shows "no response" while the Modbus row reads normally.
    EXPECT_EQ(Cell(*watch, 2, ColStatus), "no response");
    EXPECT_EQ(Count(kHostlinkMac, mark, "READ(TAG1=0,);"), 0) << "a refused gateway is not read";
}

TEST_F(WatchWindowTest, ADamagedListOpensNothingAndSaysWhere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.kwl");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[WATCH]\nVERSION=1\nINTERVAL=fast\n");
    file.close();
    // The error names the file, the line number and the key.
    Prompts.ExpectMessageMatching(PromptKind::Error, "damaged\\.kwl: Line 3: .*INTERVAL.*");
    EXPECT_FALSE(Window->OpenFile(path));
    // A failed open leaves no document behind.
    EXPECT_TRUE(Window->Documents().isEmpty());
}

TEST_F(WatchWindowTest, PictureOfSixSeriesOnTwoAxes)
{
    ConnectTo(kModbusMac);
    TMDIWatch* watch = NewWatch();
    AddTags(*watch, {0, 1, 2, 3, 4});  // LEVEL, TEMP, FLOW, PUMP, DOOR
    ConnectTo(kHostlinkMac);
    AddTags(*watch, {0});  // DM100
    // DOOR first: the digital series on the left axis, the analog ones, ten and more times
    // larger, on the right by the range rule.
    Select(*watch, 4);
    for (int i = 0; i < 4; ++i)
        Click(*watch, "btnUp");
    ASSERT_EQ(Cell(*watch, 0, ColTag), "DOOR");
    // Both windows are maximized so the picture has the size of a full window.
    Window->showMaximized();
    watch->parentWidget()->showMaximized();
    // 40 ticks at 250 ms give about ten seconds of history per series.
    Play(*watch, 250);
    ASSERT_TRUE(Ticks(*watch, 40));
    ASSERT_EQ(watch->Chart().LegendTexts().size(), 6);
    EXPECT_TRUE(watch->Chart().ShowsRightAxis());
    // One axis per series, taken from the chart model; both sides must be in use.
    const auto axes = watch->ChartModel().Axes();
    EXPECT_NE(std::count(axes.begin(), axes.end(), WatchAxis::Left), 0);
    EXPECT_NE(std::count(axes.begin(), axes.end(), WatchAxis::Right), 0);
    EXPECT_EQ(axes[0], WatchAxis::Left);
    EXPECT_EQ(watch->List().Rows()[0].Axis, WatchAxis::Left) << "the rule's choice is kept in the list";
    Click(*watch, "btnPause");
    // The picture is taken only after the last tick has finished drawing.
    WaitFor([&] { return !watch->TickRunning(); });
    SavePicture(*Window, "watch_window");
    EXPECT_EQ(CutCaptions(*watch), "");

    // Export Picture writes the chart as it is shown.
    QTemporaryDir dir;
    Prompts.ExpectFile(dir.filePath("chart.png"));
    Click(*watch, "btnExportPicture");
    QImage exported(dir.filePath("chart.png"));
    ASSERT_FALSE(exported.isNull());
    // The exported image has the pixel size of the chart widget.
    EXPECT_EQ(exported.size(), watch->Chart().size());
}

}  // namespace
}  // namespace qvs::app::testing
