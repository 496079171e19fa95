// The tag monitor and its download against a gateway in the test's hands: names from outside,
// the proxy of each opening, the focus, the chart's picture and Enter on a finished download.
#include "common/gateway_runner.h"
#include "monitor/get_tag_config_dialog.h"
#include "monitor/monitor_window.h"
#include "monitor/value_chart.h"
#include "options/options_access.h"
#include "qvs_options.h"
#include "scripted_prompts.h"
#include "widget_driving.h"
#include "widget_pictures.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace qvs::app::testing {
namespace {

constexpr const char* kMarkup = "<b>X";

// Two tags, the first named like markup; READ answers the value and status word the test sets.
// The second GETTAG waits while Hold is set. Runs on the runner's thread.
class FakeGateway : public IPacketExchange {
public:
    struct Shared {
        std::mutex Lock;
        std::string Value = "0";
        int Status = 0x0002;  // Reading, OK, no alarm
        std::vector<std::string> Proxies;  // the proxy server of each SinchronizeOptions
        std::atomic<bool> Hold{false};
    };
    explicit FakeGateway(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    ExchangeReply Exchange(const std::string&, Endpoint, const TPacket& request) override
    {
        const std::string name = request.GetName();
        std::string text = "NAK();";
        if (name == "GETTAGCOUNT") {
            text = "TAGCOUNT(COUNT=2,);";
        } else if (name == "GETTAG") {
            const bool second = request.GetText().find("TAG=1") != std::string::npos;
            for (int i = 0; second && m_shared->Hold && i < 1000; ++i)
                QThread::msleep(5);
            text = second ? "TAGCONFIG(NAME=PUMP,TYPE=8,);" : std::string("TAGCONFIG(NAME=") + kMarkup + ",TYPE=0,);";
        } else if (name == "READ") {
            std::lock_guard lock(m_shared->Lock);
            text = "VALUES(VAL1=" + m_shared->Value + ",ST1=" + std::to_string(m_shared->Status) + ",);";
        } else if (name == "MAILBOX") {
            text = "MAILBOX(COUNT=0,STATUS=0,);";
        }
        ExchangeReply reply;
        reply.Ok = true;
        reply.Reply.SetText(text);
        return reply;
    }
    void SinchronizeOptions(const HttpProxyOptions& proxy) override
    {
        std::lock_guard lock(m_shared->Lock);
        m_shared->Proxies.push_back(proxy.Enabled ? proxy.Server : "none");
    }

private:
    std::shared_ptr<Shared> m_shared;
};

// Every label that shows `text` shows it as it is; and one does.
void ExpectShownPlain(QWidget& window, const QString& text)
{
    int showing = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->text().contains(text))
            continue;
        ++showing;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    EXPECT_GT(showing, 0) << text.toStdString();
}

class MonitorOnFakeGateway : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoreProxy("proxy-one");
        Runner = std::make_unique<GatewayRunner>(std::make_unique<FakeGateway>(Gateway));
        Monitor = std::make_unique<TfrmMonitor>(*Runner, Options, Prompts);
        Monitor->SetScanPeriod(10);
        TDeviceData device;
        device.Name = "Kavro-10-MB";
        device.IP = "10.0.0.9";
        Monitor->SetDevice(device);
    }
    void TearDown() override
    {
        if (Monitor->isVisible() && Monitor->Scan().State() != monitor::MonitorState::Stopped)
            Click(*Monitor, "btnStop");
        WaitFor([&] { return !Monitor->TickRunning(); });
        Monitor->hide();
        Runner.reset();
        Monitor.reset();
        Prompts.VerifyDone();
    }

    // qvs.ini with the HTTP proxy on at `server`.
    void StoreProxy(const std::string& server)
    {
        ProxyOptions settings;
        settings.Http.Enabled = true;
        settings.Http.Server = server;
        settings.Http.Port = 8080;
        ASSERT_TRUE(Stored.Write(settings));
    }
    std::vector<std::string> Proxies()
    {
        std::lock_guard lock(Gateway->Lock);
        return Gateway->Proxies;
    }

    void ExpectDownload()
    {
        Prompts.ExpectDialog("TfrmGetTagConfig", [](QDialog& dialog) {
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            EXPECT_TRUE(WaitFor([&] { return status->text() == "Done."; }));
            Click(dialog, "btnClose");
            return dialog.result();
        });
    }
    void Open()
    {
        ExpectDownload();
        Monitor->show();
        ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() == 2 && Prompts.Done(); }));
    }
    QTreeWidget* List() const { return Monitor->findChild<QTreeWidget*>("lstTags"); }
    bool Ticks(int count)
    {
        QSignalSpy finished(Monitor.get(), &TfrmMonitor::TickFinished);
        return WaitFor([&] { return finished.size() >= count; }, 20000);
    }
    void SetReading(const std::string& value, int status)
    {
        std::lock_guard lock(Gateway->Lock);
        Gateway->Value = value;
        Gateway->Status = status;
    }

    QTemporaryDir Folder;
    QVSOptions Stored{Folder.filePath("qvs.ini").toStdString()};
    QVSOptionsAccess Options{Stored};
    std::shared_ptr<FakeGateway::Shared> Gateway = std::make_shared<FakeGateway::Shared>();
    ScriptedPrompts Prompts;
    std::unique_ptr<GatewayRunner> Runner;
    std::unique_ptr<TfrmMonitor> Monitor;
};

// A tag named "<b>X" reads "<b>X" in the download's status line and in the monitor's status.
TEST_F(MonitorOnFakeGateway, ATagNamedLikeMarkupIsShownAsItIs)
{
    Gateway->Hold = true;
    Prompts.ExpectDialog("TfrmGetTagConfig", [&](QDialog& dialog) {
        auto* status = dialog.findChild<QLabel*>("lblStatus");
        EXPECT_TRUE(WaitFor([&] { return status->text() == QString("Getting Tag 1 of 2: ") + kMarkup; }));
        ExpectShownPlain(dialog, kMarkup);
        Gateway->Hold = false;
        EXPECT_TRUE(WaitFor([&] { return status->text() == "Done."; }));
        Click(dialog, "btnClose");
        return dialog.result();
    });
    Monitor->show();
    ASSERT_TRUE(WaitFor([&] { return List()->topLevelItemCount() == 2 && Prompts.Done(); }));
    EXPECT_EQ(List()->topLevelItem(0)->text(0), kMarkup);
    List()->setCurrentItem(List()->topLevelItem(0));
    Click(*Monitor, "btnPlay");
    EXPECT_EQ(Monitor->findChild<QLabel*>("lblMonitorStatus")->text(), QString("Running - Tag: ") + kMarkup);
    ExpectShownPlain(*Monitor, kMarkup);
    Click(*Monitor, "btnPause");
    EXPECT_EQ(Monitor->findChild<QLabel*>("lblMonitorStatus")->text(), QString("PAUSED - Tag: ") + kMarkup);
    ExpectShownPlain(*Monitor, kMarkup);
}

// The proxy comes from qvs.ini as it is when the monitor opens, and again when its download opens.
TEST_F(MonitorOnFakeGateway, EachOpeningReadsTheProxyFromTheSettingsFile)
{
    Open();
    EXPECT_EQ(Proxies(), (std::vector<std::string>{"proxy-one", "proxy-one"}));
    Click(*Monitor, "btnStop");  // "Close"

    StoreProxy("proxy-two");
    Open();
    ASSERT_EQ(Proxies().size(), 4u);
    EXPECT_EQ(Proxies().back(), "proxy-two");
    Click(*Monitor, "btnStop");

    // The download on its own, with the proxy switched off meanwhile.
    ASSERT_TRUE(Stored.Write(ProxyOptions{}));
    ExpectDownload();
    TfrmGetTagConfig& download = Monitor->GetTagConfigDialog();
    Prompts.RunDialog(download);
    ASSERT_EQ(Proxies().size(), 5u);
    EXPECT_EQ(Proxies().back(), "none");
}

TEST_F(MonitorOnFakeGateway, OpensWithTheFocusInTheTagList)
{
    Open();
    EXPECT_TRUE(WaitFor([&] { return Monitor->focusWidget() == List(); }))
        << (Monitor->focusWidget() ? Monitor->focusWidget()->objectName().toStdString() : "no focus");
}

// A file that takes no header is told once and nothing is recorded: no "Recording to", no
// second message at the next ticks.
TEST_F(MonitorOnFakeGateway, AFileThatTakesNoHeaderIsToldOnce)
{
    Open();
    List()->setCurrentItem(List()->topLevelItem(1));
    Click(*Monitor, "btnPlay");
    Prompts.ExpectFile("/dev/full");
    Prompts.ExpectMessage(PromptKind::Error, "Cannot write the file /dev/full");
    Click(*Monitor, "btnRecord");
    EXPECT_TRUE(Prompts.Done());
    ASSERT_TRUE(Ticks(3));
    EXPECT_EQ(Monitor->findChild<QLabel*>("lblRecording")->text(), "");
    EXPECT_TRUE(Monitor->findChild<QPushButton*>("btnRecord")->isEnabled());
}

// Once the download is done its progress says so, Close is the default button and Enter closes;
// Escape closes a finished download too.
TEST_F(MonitorOnFakeGateway, AFinishedDownloadClosesWithEnterOrEscape)
{
    TfrmGetTagConfig& download = Monitor->GetTagConfigDialog();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        Prompts.ExpectDialog("TfrmGetTagConfig", [key](QDialog& dialog) {
            auto* status = dialog.findChild<QLabel*>("lblStatus");
            EXPECT_TRUE(WaitFor([&] { return status->text() == "Done."; }));
            auto* close = dialog.findChild<QPushButton*>("btnClose");
            EXPECT_TRUE(close->isDefault());
            EXPECT_EQ(dialog.findChild<QProgressBar*>("prgProgress")->text(), "2 of 2");
            QTest::keyClick(&dialog, key);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        });
        const int result = Prompts.RunDialog(download);
        EXPECT_EQ(result, key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
    }
}

// Picture of the monitor's chart as it stands on screen, against the same points drawn afresh.
QImage OnScreen(QWidget& widget)
{
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// After the value axis rescaled up and down, the chart on screen is exactly a fresh drawing of
// its last 25 points: nothing of an earlier scale is left behind.
TEST_F(MonitorOnFakeGateway, TheChartShowsTheLast25TicksAndNothingElse)
{
    Open();
    List()->setCurrentItem(List()->topLevelItem(0));
    Click(*Monitor, "btnPlay");
    const struct {
        const char* value;
        int status;
    } steps[] = {{"5", 0x0002}, {"500", 0x0102}, {"-40", 0x0202}, {"7", 0x0002}};
    Monitor->resize(980, 640);
    for (const auto& step : steps) {
        SetReading(step.value, step.status);
        ASSERT_TRUE(Ticks(4));
        QApplication::processEvents();
        if (&step == &steps[0])
            SavePicture(*Monitor, "monitor_before_rescale");  // before 500 in alarm comes in
    }
    Click(*Monitor, "btnPause");
    ASSERT_TRUE(WaitFor([&] { return !Monitor->TickRunning(); }));
    auto* chart = Monitor->findChild<TValueChart*>("chtValue");
    ASSERT_NE(chart, nullptr);
    QTest::qWait(50);  // every paint has landed

    const auto& points = Monitor->Scan().Chart().Points();
    EXPECT_EQ(chart->Points(), std::vector<monitor::ChartPoint>(points.begin(), points.end()));
    TValueChart fresh;
    fresh.resize(chart->size());
    fresh.Show(Monitor->Scan().Chart());
    const QImage expected = fresh.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = OnScreen(*chart);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected);
    SavePicture(*Monitor, "monitor_after_rescale");
}

// Each segment is drawn in the colour of the point it leads to: twelve red points after thirteen
// lime ones on one level make a line lime on its left and red on its right.
TEST(ValueChart, EachSegmentTakesTheColourOfItsPoint)
{
    monitor::TMonitorChart points;
    for (int i = 0; i < 12; ++i)
        points.AddPoint2Graph(monitor::kRed, 0);
    TValueChart chart;
    chart.resize(840, 240);
    chart.Show(points);
    const QImage picture = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int bestRow = 0, bestRed = 0;
    const auto count = [&](int row, QRgb colour, int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += picture.pixel(x, row) == colour;
        return n;
    };
    for (int y = 0; y < picture.height(); ++y) {
        if (const int red = count(y, qRgb(255, 0, 0), 0, picture.width()); red > bestRed) {
            bestRed = red;
            bestRow = y;
        }
    }
    const int half = picture.width() / 2;
    // Markers alone would give 12 x 7 pixels; the segments cover most of each half.
    EXPECT_GT(count(bestRow, qRgb(255, 0, 0), half, picture.width()), half * 2 / 3);
    EXPECT_GT(count(bestRow, qRgb(0, 255, 0), 0, half), half * 2 / 3);
    EXPECT_EQ(count(bestRow, qRgb(0, 255, 0), half + 20, picture.width()), 0);
}

}  // namespace
}  // namespace qvs::app::testing
