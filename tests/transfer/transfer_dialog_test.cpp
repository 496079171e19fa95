/*
 * Tests the configuration transfer dialog as it drives a send or a get against an in-process fake
 * gateway through a GatewayRunner. DialogRun builds the fake gateway, then a runner that is handed
 * a LentExchange wrapping it, then the dialog, whose message callback appends to `messages`. Most
 * tests set the direction and record, show the dialog, and wait for TransferFinished before
 * checking widgets, packets and messages. HeldExchange blocks every exchange on a semaphore. That
 * lets a test look at the window while the worker thread waits, and check that deleting the dialog
 * mid-run stops the sequence and silences its callbacks.
 */
#include "config/transfer_dialog.h"

#include "config_transfer.h"
#include "fake_gateway.h"
#include "recording_observer.h"
#include "sample_configs.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qvs {
namespace {

using app::TfrmTransferConfig;
using test::FakeGateway;

// Processes events until the condition holds; false after 20 s.
template <class Condition>
bool WaitUntil(Condition condition)
{
    // The condition is checked before the deadline, so one that already holds returns true at
    // once; qWait(5) keeps processing events so signals queued from the worker thread reach the
    // dialog between checks.
    QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

// The device the dialog displays; SendCompletesAndBlinks checks each of these values in its field,
// and the empty RemoteHost must show as an empty txtRemoteIP.
TDeviceData Device()
{
    TDeviceData device;
    device.Name = "Kavro-10-MB";
    device.Host = "boiler-room";
    device.MAC = "00:60:35:0A:00:01";
    device.Version = "2.0.7";
    device.IP = "10.0.0.7";
    device.RemoteHost = "";
    return device;
}

// Lends the test's exchange to the runner, which owns what it is given.
class LentExchange : public IPacketExchange {
public:
    // Holds only a reference, so the wrapped exchange must outlive the runner; in DialogRun the
    // gateway is declared before the runner and is therefore destroyed after it.
    explicit LentExchange(IPacketExchange& exchange) : m_exchange(exchange) {}
    ExchangeReply Exchange(const std::string& host, Endpoint endpoint, const TPacket& request) override
    {
        return m_exchange.Exchange(host, endpoint, request);
    }

private:
    IPacketExchange& m_exchange;
};

struct DialogRun {
    // Members are built in declaration order (gateway, messages, runner, dialog), so the runner
    // can wrap `gateway` and the dialog's callback can append to `messages`; destruction runs in
    // reverse, dialog first. With no exchange given, the run's own fake gateway answers.
    explicit DialogRun(ConfigFlavour flavour, IPacketExchange* exchange = nullptr)
        : runner(std::make_unique<LentExchange>(exchange ? *exchange : gateway)),
          dialog(flavour, runner, [this](const QString& text) { messages << text; })
    {
        dialog.SetDevice(Device());
    }

    bool ShowAndWait()
    {
        // The spy is attached before show() so a TransferFinished emitted as soon as the run ends
        // is not missed; wait() gives false after 20 s without it.
        QSignalSpy finished(&dialog, &TfrmTransferConfig::TransferFinished);
        dialog.show();
        return finished.wait(20000);
    }
    bool RetryAndWait()
    {
        QSignalSpy finished(&dialog, &TfrmTransferConfig::TransferFinished);
        // A click on a disabled button does nothing, so this only restarts a run when the dialog
        // has enabled Retry.
        QTest::mouseClick(Button("btnRetry"), Qt::LeftButton);
        return finished.wait(20000);
    }

    QPushButton* Button(const char* name) { return dialog.findChild<QPushButton*>(name); }
    QLabel* Label(const char* name) { return dialog.findChild<QLabel*>(name); }
    // The findChild result is used without a check, so a wrong widget name crashes the test
    // instead of failing an expectation.
    QString Field(const char* name) { return dialog.findChild<QLineEdit*>(name)->text(); }
    QProgressBar* Progress() { return dialog.findChild<QProgressBar*>("prgProgress"); }

    FakeGateway gateway;
    QStringList messages;
    qvs::app::GatewayRunner runner;
    TfrmTransferConfig dialog;
};

TEST(TransferDialog, SendCompletesAndBlinks)
{
    DialogRun run(ConfigFlavour::Modbus);
    ASSERT_TRUE(run.dialog.SetConfiguration(test::SampleModbus()));
    run.dialog.SetDirection(true);
    ASSERT_TRUE(run.ShowAndWait());

    EXPECT_EQ(run.dialog.objectName(), "TfrmTransferModbusConfig");
    EXPECT_EQ(run.dialog.windowTitle(), "Send Configuration To Kavro Modbus");
    EXPECT_EQ(run.Label("lblDescription")->text(), "Sending Configuration To Kavro Modbus...");
    EXPECT_EQ(run.Field("txtDevice"), "Kavro-10-MB");
    EXPECT_EQ(run.Field("txtHostName"), "boiler-room");
    EXPECT_EQ(run.Field("txtMAC"), "00:60:35:0A:00:01");
    EXPECT_EQ(run.Field("txtFirmware"), "2.0.7");
    EXPECT_EQ(run.Field("txtIP"), "10.0.0.7");
    EXPECT_EQ(run.Field("txtRemoteIP"), "");
    // The sample Modbus send must post exactly the packets the shared helper lists for its serial
    // settings and tags, in order.
    EXPECT_EQ(run.gateway.Texts(), test::SendTexts(test::kSampleModbusCom, test::SampleModbusTags()));

    EXPECT_TRUE(run.dialog.Completed());
    EXPECT_TRUE(run.messages.isEmpty());
    EXPECT_EQ(run.Label("lblStatus")->text(), "TRANSFER COMPLETED!");
    // For this record the progress range is 17 steps, and a completed send leaves the bar full.
    EXPECT_EQ(run.Progress()->maximum(), 17);
    EXPECT_EQ(run.Progress()->value(), 17);
    EXPECT_TRUE(run.Button("btnClose")->isEnabled());
    EXPECT_FALSE(run.Button("btnRetry")->isEnabled());
    EXPECT_EQ(run.Button("btnClose")->text(), "Close");
    EXPECT_EQ(run.Button("btnRetry")->text(), "&Retry");

    EXPECT_TRUE(run.dialog.BlinkTimer().isActive());
    EXPECT_EQ(run.dialog.BlinkTimer().interval(), 500);
    // Blinking moves nothing: every widget keeps its place with the status line shown and hidden.
    const auto layout = [&] {
        // Pending events are processed first so any geometry change caused by the last visibility
        // toggle is applied before it is read.
        QApplication::processEvents();
        std::vector<QRect> places;
        for (QWidget* child : run.dialog.findChildren<QWidget*>())
            places.push_back(child->geometry());
        places.push_back(run.dialog.geometry());
        return places;
    };
    const bool visible = run.Label("lblStatus")->isVisible();
    const auto before = layout();
    // Calling the timer slot directly toggles the status line once per call, so two calls bring
    // back the first visibility.
    run.dialog.TimerBlinkTimer();
    EXPECT_NE(run.Label("lblStatus")->isVisible(), visible);
    EXPECT_EQ(layout(), before);
    run.dialog.TimerBlinkTimer();
    EXPECT_EQ(run.Label("lblStatus")->isVisible(), visible);
    EXPECT_EQ(layout(), before);

    // The device fields only show values: read-only, on the window's background.
    for (const char* name : {"txtDevice", "txtHostName", "txtMAC", "txtFirmware", "txtIP", "txtRemoteIP"}) {
        auto* field = run.dialog.findChild<QLineEdit*>(name);
        EXPECT_TRUE(field->isReadOnly()) << name;
        // The field's base colour must equal the window background, which is what makes the
        // read-only fields look like plain text.
        EXPECT_EQ(field->palette().color(QPalette::Base), run.dialog.palette().color(QPalette::Window)) << name;
    }

    QTest::mouseClick(run.Button("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(run.dialog.isVisible());
    // Closing the dialog also stops the blink timer.
    EXPECT_FALSE(run.dialog.BlinkTimer().isActive());
}

TEST(TransferDialog, TitlesByDirectionAndFlavour)
{
    struct Case {
        ConfigFlavour flavour;
        bool send;
        const char* title;
        const char* description;
    };
    // The Modbus send case is covered by SendCompletesAndBlinks. A send always starts with STOP();
    // and a get with GETTAGCOUNT();, which the loop checks from the first recorded packet.
    const Case cases[] = {
        {ConfigFlavour::Modbus, false, "Get Configuration From Kavro Modbus", "Getting Configuration From Kavro Modbus..."},
        {ConfigFlavour::Hostlink, true, "Send Configuration To Kavro Hostlink", "Sending Configuration To Kavro Hostlink..."},
        {ConfigFlavour::Hostlink, false, "Get Configuration From Kavro Hostlink", "Getting Configuration From Kavro Hostlink..."},
        {ConfigFlavour::DF1, true, "Send Configuration To Kavro DF1", "Sending Configuration To Kavro DF1..."},
        {ConfigFlavour::DF1, false, "Get Configuration From Kavro DF1", "Getting Configuration From Kavro DF1..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        DialogRun run(c.flavour);
        run.dialog.SetDirection(c.send);
        ASSERT_TRUE(run.ShowAndWait());
        EXPECT_EQ(run.dialog.windowTitle(), c.title);
        EXPECT_EQ(run.Label("lblDescription")->text(), c.description);
        EXPECT_TRUE(run.dialog.Completed());
        EXPECT_EQ(run.gateway.Texts().front(), c.send ? "STOP();" : "GETTAGCOUNT();");
    }
}

TEST(TransferDialog, RecordOfAnotherFlavourIsRefused)
{
    DialogRun run(ConfigFlavour::DF1);
    // A DF1 dialog refuses a Modbus record and accepts a DF1 one.
    EXPECT_FALSE(run.dialog.SetConfiguration(test::SampleModbus()));
    EXPECT_TRUE(run.dialog.SetConfiguration(test::SampleDF1()));
}

TEST(TransferDialog, FailureThenRetryFromStop)
{
    DialogRun run(ConfigFlavour::Modbus);
    run.dialog.SetConfiguration(test::SampleModbus());
    // The fake answers one request with a NAK. The run then stops with the bar at 14 and the fifth
    // tag's status still shown, reports a single message, enables both buttons and does not blink.
    run.gateway.ReplyAt(14, "NAK();");
    ASSERT_TRUE(run.ShowAndWait());
    EXPECT_FALSE(run.dialog.Completed());
    EXPECT_EQ(run.messages, QStringList{"Configuration Transfer was unable to complete."});
    EXPECT_EQ(run.Label("lblStatus")->text(), "Sending Tag Configuration... (5)");
    EXPECT_EQ(run.Progress()->value(), 14);
    EXPECT_TRUE(run.Button("btnRetry")->isEnabled());
    EXPECT_TRUE(run.Button("btnClose")->isEnabled());
    EXPECT_FALSE(run.dialog.BlinkTimer().isActive());

    run.gateway.ClearFaults();
    // Faults and the request log are cleared so the retry succeeds and Texts() holds only the
    // retry's packets: a full 17-packet send starting again at STOP();.
    run.gateway.ClearRequests();
    ASSERT_TRUE(run.RetryAndWait());
    EXPECT_TRUE(run.dialog.Completed());
    EXPECT_EQ(run.gateway.Texts().front(), "STOP();");
    EXPECT_EQ(run.gateway.Texts().size(), 17u);
    EXPECT_FALSE(run.Button("btnRetry")->isEnabled());
}

TEST(TransferDialog, TransportFailureShowsNoResponseFirst)
{
    DialogRun run(ConfigFlavour::Hostlink);
    run.dialog.SetDirection(false);
    // A transport failure at one request must produce the no-response message before the general
    // failure message, and leave the status of the step that failed.
    run.gateway.NoResponseAt(3);
    ASSERT_TRUE(run.ShowAndWait());
    EXPECT_EQ(run.messages, (QStringList{"No Response from Device. Check the connection and try again.",
                                         "Configuration Transfer was unable to complete."}));
    EXPECT_EQ(run.Label("lblStatus")->text(), "Getting E-Mail Configuration...");
}

TEST(TransferDialog, GetFillsTheRecord)
{
    DialogRun run(ConfigFlavour::DF1);
    test::RecordingObserver observer;
    // The DF1 sample is first sent straight through TConfigTransfer so the fake holds it; clearing
    // the log then leaves only the dialog's get, whose packets and filled record are compared with
    // the sample.
    ASSERT_TRUE(transfer::TConfigTransfer(run.gateway, "h", "", observer).Send(test::SampleDF1()).Completed());
    run.gateway.ClearRequests();
    run.dialog.SetDirection(false);
    ASSERT_TRUE(run.ShowAndWait());
    EXPECT_TRUE(run.dialog.Completed());
    EXPECT_EQ(std::get<TDF1KavroConfig>(run.dialog.Configuration()), test::SampleDF1());
    EXPECT_EQ(run.gateway.Texts(), test::GetTexts(7));
    EXPECT_EQ(run.Progress()->maximum(), 16);
}

// Holds every exchange until the test lets it go, to look at the window while a run waits.
class HeldExchange : public IPacketExchange {
public:
    ExchangeReply Exchange(const std::string& host, Endpoint endpoint, const TPacket& request) override
    {
        // Signals that a request arrived, then blocks the worker thread on m_go until the test
        // releases it; each released count lets one exchange through.
        m_waiting.release();
        m_go.acquire();
        return m_gateway.Exchange(host, endpoint, request);
    }
    // Does not block, and consumes one arrival signal, so each true result stands for one exchange
    // that arrived.
    bool RequestWaiting() { return m_waiting.tryAcquire(1, 0); }
    void Release(int count) { m_go.release(count); }

private:
    QSemaphore m_waiting, m_go;
    FakeGateway m_gateway;
};

TEST(TransferDialog, WindowStaysResponsiveWhileAnExchangeWaits)
{
    HeldExchange held;
    DialogRun run(ConfigFlavour::Modbus, &held);
    run.dialog.SetDirection(true);
    QSignalSpy finished(&run.dialog, &TfrmTransferConfig::TransferFinished);
    run.dialog.show();
    // The first exchange is waiting on the worker thread; the user-interface thread is free.
    ASSERT_TRUE(WaitUntil([&] { return held.RequestWaiting(); }));
    // While the first exchange is held, the status already shows the stop step and both buttons
    // are disabled.
    EXPECT_TRUE(WaitUntil([&] { return run.Label("lblStatus")->text() == "Stopping Kavro Modbus machine..."; }));
    EXPECT_TRUE(run.dialog.Running());
    EXPECT_FALSE(run.Button("btnClose")->isEnabled());
    EXPECT_FALSE(run.Button("btnRetry")->isEnabled());
    // The dialog stays open when rejected (Escape) while the run is under way.
    run.dialog.reject();  // Escape while running does not close it
    EXPECT_TRUE(run.dialog.isVisible());
    bool timerFired = false;
    // A zero-delay timer firing proves the user-interface event loop keeps running while the
    // worker waits.
    QTimer::singleShot(0, [&] { timerFired = true; });
    EXPECT_TRUE(WaitUntil([&] { return timerFired; }));

    // The count has to cover every remaining exchange of this send, or the run stays blocked and
    // the wait below times out.
    held.Release(12);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(run.dialog.Completed());
}

// A dialog destroyed during a run (its window going away) stops the sequence after the exchange
// under way and is never called again; nothing on the user-interface thread waits for the run.
TEST(TransferDialog, DestroyedDuringARunStopsItAndHearsNothingMore)
{
    HeldExchange held;
    // The runner is built outside any dialog so it outlives the deleted dialog and its Busy() can
    // still be checked.
    qvs::app::GatewayRunner runner(std::make_unique<LentExchange>(held));
    QStringList messages;
    auto* dialog = new TfrmTransferConfig(ConfigFlavour::Modbus, runner, [&](const QString& text) { messages << text; });
    dialog->SetDevice(Device());
    dialog->SetConfiguration(test::SampleModbus());
    dialog->SetDirection(true);
    dialog->show();
    ASSERT_TRUE(WaitUntil([&] { return held.RequestWaiting(); }));
    ASSERT_TRUE(runner.Busy());
    // Deleting while the worker is still blocked on m_go shows the destructor does not wait for
    // the run; waiting there would never return.
    delete dialog;
    // Every exchange may go now: only the stop keeps the sequence from sending the rest.
    held.Release(100);
    EXPECT_TRUE(WaitUntil([&] { return !runner.Busy(); }));
    // The arrival signal of the first exchange was already taken, so any further signal means
    // another step reached the exchange after deletion.
    EXPECT_FALSE(held.RequestWaiting()) << "a step was sent after the dialog was gone";
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace qvs
