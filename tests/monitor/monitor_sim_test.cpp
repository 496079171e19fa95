// The download and the scan against kavro-sim's live tags over loopback.
#include "gateway_exchange.h"
#include "monitor_scan.h"
#include "monitor_texts.h"
#include "sim_test_helpers.h"
#include "tag_list_download.h"

#include <gtest/gtest.h>

namespace qvs::monitor {
namespace {

using test::SimProcess;

using NoObserver = SilentProgress;

struct Fixture : ::testing::Test {
    void SetUp() override
    {
        // Each test starts its own simulator in demo mode and stops at once, printing the
        // simulator's error, if it did not start.
        sim = std::make_unique<SimProcess>(QStringList{"--demo"});
        ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
        // The gateway is picked by its MAC, and Journal reads the request bodies recorded for the
        // same MAC, so both refer to one simulated gateway.
        gateway = sim->GatewayByMac(test::kModbusLogMac);
        // The scan shows decimal values with '.' as separator.
        scan.SetSeparator('.');
    }
    std::string Host() const { return gateway.Host.toStdString(); }
    // Each call runs one phase of the scan; the journal in the alarm test shows the phases going
    // read, mailbox, write in turn.
    TickReport Tick() { return scan.Tick(exchange, Host(), ""); }
    // Ticks up to and including the next write phase; its report.
    TickReport TickThroughWritePhase()
    {
        TickReport report;
        // The phase is taken before the tick, so the loop ends right after the tick that ran phase
        // 2: three ticks when starting from the read phase, one when starting from the write
        // phase.
        do {
            const int phase = scan.Phase();
            report = Tick();
            if (phase == 2)
                break;
        } while (true);
        return report;
    }
    std::vector<std::string> Journal() const { return test::JournalBodies(*sim, test::kModbusLogMac); }

    std::unique_ptr<SimProcess> sim;
    test::SimGateway gateway;
    GatewayExchange exchange{5000};
    TMonitorScan scan;
};

TEST_F(Fixture, DownloadsTheDemoTagsWithTheirKinds)
{
    TDeviceData device;
    device.IP = Host();
    NoObserver observer;
    // The download asks the gateway for its tag count, then for each tag in index order.
    const auto result = TTagListDownload(exchange, device, observer).PoblateTagsList();
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_EQ(result.Tags, (std::vector<TTagConfigInfo>{{"LEVEL", TagKind::Integer},
                                                        {"TEMP", TagKind::Real},
                                                        {"FLOW", TagKind::Real},
                                                        {"PUMP", TagKind::Digital},
                                                        {"DOOR", TagKind::Digital},
                                                        {"_ALARM", TagKind::Digital}}));

    // A second simulated gateway with no tags gives the no-configured-tags message instead of an
    // empty list.
    device.IP = sim->GatewayByMac(test::kModbusEmptyPwdMac).Host.toStdString();
    EXPECT_EQ(TTagListDownload(exchange, device, observer).PoblateTagsList().Message, monitor_texts::kNoConfiguredTags);
}

TEST_F(Fixture, ALiveValueChangesFromTickToTick)
{
    ASSERT_TRUE(scan.Play(1, "TEMP", TagKind::Real));
    Tick();
    const std::string first = scan.Display().Value;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(scan.Display().Status, "Reading - OK");
    bool changed = false;
    // Only one tick in three reads, so 30 ticks allow about ten readings for the live value to
    // move.
    for (int i = 0; i < 30 && !changed; ++i) {
        Tick();
        changed = scan.Display().Value != first;
    }
    EXPECT_TRUE(changed) << first;
    EXPECT_FALSE(scan.Display().MailStatus.empty());  // the sender runs on the plant's own clock
}

TEST_F(Fixture, AWriteSticksRaisesTheAlarmAndTheAckAcknowledgesIt)
{
    ASSERT_TRUE(scan.Play(0, "LEVEL", TagKind::Integer));
    Tick();
    // TWriteValue carries a digital, an integer and a real value; for an Integer tag only the 95
    // is sent.
    ASSERT_TRUE(scan.RequestWrite({false, 95, 0}));
    EXPECT_FALSE(TickThroughWritePhase().Error);
    Tick();  // read
    // The written value is seen only after the next read phase, one tick after the write phase.
    EXPECT_EQ(scan.Display().Value, "95");
    EXPECT_EQ(scan.Display().Alarm, "IN ALARM");
    // The newest chart point takes the colour of the alarm state: red while in alarm, blue once
    // acknowledged.
    EXPECT_EQ(scan.Chart().Points().back().Color, kRed);
    Tick();  // mailbox: LEVEL's alarm waits to be mailed
    // The queue text is the count of mails waiting, over 128.
    EXPECT_EQ(scan.Display().Queue, "1/128");

    // The ack is sent in the next write phase, which follows straight after the mailbox tick, so a
    // single tick is enough here.
    scan.RequestAck();
    EXPECT_FALSE(TickThroughWritePhase().Error);
    Tick();
    EXPECT_EQ(scan.Display().Alarm, "Acknowledged");
    EXPECT_EQ(scan.Chart().Points().back().Color, kBlue);

    ASSERT_TRUE(scan.RequestWrite({false, 50, 0}));
    TickThroughWritePhase();
    Tick();
    EXPECT_EQ(scan.Display().Value, "50");
    // At 50 the alarm goes back to "No" without another ack.
    EXPECT_EQ(scan.Display().Alarm, "No");

    // The journal holds the phases in their order, the writes and the ack where they went out.
    const std::vector<std::string> expected = {
        "READ(TAG1=0,);", "MAILBOX();", "WRITE(TAG=0,VALUE=95,);", "READ(TAG1=0,);", "MAILBOX();",
        "ALARMACK(TAG=0,);", "READ(TAG1=0,);", "MAILBOX();", "WRITE(TAG=0,VALUE=50,);", "READ(TAG1=0,);"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(Fixture, RefusedWritesAndAcksAreReportedWithTheGatewaysReason)
{
    // Tag 2 is read-only, 500 is outside tag 0's write limits and tag 3 has no alarm; after the
    // error title and CRLF comes the reason the gateway gave.
    const struct {
        int tag;
        TagKind kind;
        bool ack;
        std::string message;
    } cases[] = {
        {2, TagKind::Real, false, "Tag Write Error.\r\nReason: Tag is read only"},
        {0, TagKind::Integer, false, "Tag Write Error.\r\nReason: Value outside write limits"},
        {3, TagKind::Digital, true, "Alarm ackwnoledge error.\r\nReason: Tag has no alarm"},
    };
    for (const auto& c : cases) {
        // Stop comes before Play so that each case starts a new scan on its own tag.
        scan.Stop();
        scan.Play(c.tag, "T", c.kind);
        if (c.ack)
            scan.RequestAck();
        else
            scan.RequestWrite({true, 500, 3.5});
        EXPECT_EQ(TickThroughWritePhase().Error, c.message);
    }
}

TEST_F(Fixture, AnAckWithoutAnswerIsReportedAWriteWithoutAnswerIsNot)
{
    scan.Play(0, "LEVEL", TagKind::Integer);
    sim->Stop();
    // A write and an ack are both queued. The first write phase sends the write, and its lost
    // answer is not reported. The ack waits for the next write phase.
    scan.RequestWrite({false, 5, 0});
    scan.RequestAck();
    EXPECT_FALSE(TickThroughWritePhase().Error);
    // With no answers, the failed reads leave the shown value empty.
    EXPECT_EQ(scan.Display().Value, "");
    // The second write phase sends the ack, and its missing answer is reported as the alarm-ack
    // failure.
    EXPECT_EQ(TickThroughWritePhase().Error, monitor_texts::kAlarmAckFailed);
}

}  // namespace
}  // namespace qvs::monitor
