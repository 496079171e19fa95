/*
 * Tests a tag monitor that, tick by tick, sends one request to a scripted gateway and turns its
 * replies into a display, a 25-point chart and reports of what changed. Plant answers READ,
 * MAILBOX, WRITE and ALARMACK with replies a test can change, and it records each request with its
 * text, host and endpoint. The ticks go round in a cycle of three phases: read, mailbox, and a
 * write phase that sends a pending write first, then a pending acknowledgement, or else nothing.
 * Some tests split a tick into BeginTick, RunScanRequest and EndTick, so that Pause, Stop, Reset
 * or a new Play comes between a request and its reply.
 */
#include "monitor_scan.h"

#include "monitor_texts.h"
#include "script_exchange.h"

#include <gtest/gtest.h>

#include <limits>

namespace qvs::monitor {
namespace {

using test::ScriptExchange;

// A gateway whose READ answers `value` with status word `st1`; MAILBOX and the rest as given.
struct Plant {
    std::string value = "5";
    int st1 = 0;
    std::optional<std::string> write = "ACK();";
    std::optional<std::string> ack = "ACK();";
    std::optional<std::string> mailbox = "MAILBOX(COUNT=0,STATUS=3,);";
    // std::nullopt stands for a gateway that does not answer; any command the script does not know
    // gets a bare NAK.
    ScriptExchange gateway{[this](const std::string& name, const TPacket&) -> std::optional<std::string> {
        if (name == "READ")
            return "VALUES(VAL1=" + value + ",ST1=" + std::to_string(st1) + ",);";
        if (name == "MAILBOX")
            return mailbox;
        if (name == "WRITE")
            return write;
        if (name == "ALARMACK")
            return ack;
        return "NAK();";
    }};
    TMonitorScan scan;

    Plant() { scan.SetSeparator('.'); }
    TickReport Tick() { return scan.Tick(gateway, "10.0.0.9", ""); }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& request : gateway.Requests)
            names.push_back(TPacket(request.Text).GetName());
        return names;
    }
};

TEST(MonitorScan, PhasesTakeTurnsOnTheirEndpoints)
{
    Plant p;
    ASSERT_TRUE(p.scan.Play(4, "TEMP", TagKind::Integer));
    // Six ticks give only four requests, because ticks 3 and 6 are write phases with nothing
    // pending.
    p.Ticks(6);
    EXPECT_EQ(p.gateway.Texts(), (std::vector<std::string>{"READ(TAG1=4,);", "MAILBOX();", "READ(TAG1=4,);",
                                                           "MAILBOX();"}));
    EXPECT_EQ(p.gateway.Requests[0].Where, Endpoint::App);
    EXPECT_EQ(p.gateway.Requests[1].Where, Endpoint::Admin);
    EXPECT_EQ(p.gateway.Requests[0].Host, "10.0.0.9");
}

TEST(MonitorScan, ShowsValueStatusAlarmAndMailbox)
{
    Plant p;
    // 0x0112 holds alarm nibble 1 (IN ALARM, AlarmState 1), 1 in bits 4 to 7 and 2 in the low
    // nibble, which the display shows as "Reading - No Work".
    p.st1 = 0x0112;
    p.mailbox = "MAILBOX(COUNT=5,STATUS=1,TOO=3,RETRY=2,ERROR=2,);";
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    const auto read = p.Tick();
    EXPECT_TRUE(read.ValueChanged);
    // The first value after Play reports Restart.
    EXPECT_TRUE(read.Restart);
    const auto mail = p.Tick();
    EXPECT_TRUE(mail.MailboxChanged);
    TMonitorDisplay expected;
    expected.Value = "5";
    expected.Status = "Reading - No Work";
    expected.Alarm = "IN ALARM";
    expected.AlarmState = 1;
    // COUNT=5 is shown against a queue of 128; STATUS=1 and ERROR=2 become their texts.
    expected.Queue = "5/128";
    expected.MailStatus = "Sending mail...";
    expected.SendingTo = "3";
    expected.CurrentRetry = "2";
    expected.MailError = "Timeout while Sending";
    EXPECT_EQ(p.scan.Display(), expected);
    EXPECT_EQ(p.scan.Chart().Points().back().Color, kRed);
    EXPECT_EQ(p.scan.MonitorStatus(), "Running - Tag: LEVEL");
}

TEST(MonitorScan, FailedOrOtherRepliesChangeNothingAndSayNothing)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    p.Ticks(3);
    const TMonitorDisplay before = p.scan.Display();
    // The three failures are no answer, a NAK, and VALUES with a value that is not a number; each
    // tick must report no error and change nothing.
    for (const std::optional<std::string>& reply : {std::optional<std::string>(), std::optional<std::string>("NAK();"),
                                                    std::optional<std::string>("VALUES(VAL1=x,);")}) {
        p.gateway.SetAnswer([&](const std::string&, const TPacket&) { return reply; });
        for (int i = 0; i < 3; ++i) {
            const auto report = p.Tick();
            EXPECT_FALSE(report.Error) << *report.Error;
            EXPECT_FALSE(report.ValueChanged);
            EXPECT_FALSE(report.MailboxChanged);
        }
        EXPECT_EQ(p.scan.Display(), before);
    }
}

TEST(MonitorScan, ChartHoldsTheLast25Ticks)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    // Play fills the chart with 25 zero points at once, and Counter counts every point ever added.
    EXPECT_EQ(p.scan.Chart().Points().size(), 25u);
    EXPECT_EQ(p.scan.Chart().Counter(), 25);
    EXPECT_FALSE(p.scan.Chart().FixedAxis());
    p.Ticks(10);
    const auto& points = p.scan.Chart().Points();
    ASSERT_EQ(points.size(), 25u);
    EXPECT_EQ(p.scan.Chart().Counter(), 35);
    // After 10 ticks the 10 oldest points have dropped out, so point i sits at X = 10 + i, up to
    // 34.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[i].X, 10.0 + double(i));
    // The first 15 are the restart's zeros, then a value every tick: read, and two repeats.
    EXPECT_EQ(points[14].Y, 0);
    EXPECT_EQ(points[14].Color, kLime);
    EXPECT_EQ(points[15].Y, 5);
}

TEST(MonitorScan, NoPointBeforeTheFirstValue)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    // The first tick after Play gets no answer, so no point is added.
    p.gateway.SetAnswer([](const std::string&, const TPacket&) { return std::nullopt; });
    const auto report = p.Tick();
    EXPECT_FALSE(report.PointAdded);
    EXPECT_EQ(p.scan.Chart().Counter(), 25);
}

TEST(MonitorScan, PointsTakeTheColourOfTheAlarm)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Real);
    const struct {
        int st1;
        Rgb color;
    } cases[] = {{0x000, kLime}, {0x100, kRed}, {0x200, kBlue}, {0x300, kGreen}, {0xF00, kGreen}};
    for (const auto& c : cases) {
        p.st1 = c.st1;
        p.Ticks(3);
        const auto& points = p.scan.Chart().Points();
        for (size_t i = 22; i < 25; ++i)
            EXPECT_EQ(points[i].Color, c.color) << c.st1;
    }
}

TEST(MonitorScan, PauseAndPlayKeepTheChartStopAndPlayRestartIt)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    p.Ticks(4);
    // Pause succeeds only while running.
    EXPECT_TRUE(p.scan.Pause());
    EXPECT_FALSE(p.scan.Pause());
    EXPECT_EQ(p.scan.MonitorStatus(), "PAUSED - Tag: LEVEL");
    // The arguments are ignored: the paused tag resumes with its chart, 25 zero points plus 4
    // ticks giving 29.
    EXPECT_TRUE(p.scan.Play(9, "OTHER", TagKind::Digital));  // resumes the paused tag
    EXPECT_EQ(p.scan.TagIndex(), 0);
    EXPECT_EQ(p.scan.Chart().Counter(), 29);
    EXPECT_FALSE(p.scan.Play(9, "OTHER", TagKind::Digital));
    p.Tick();
    EXPECT_EQ(p.scan.Chart().Counter(), 30);

    EXPECT_TRUE(p.scan.Stop());
    EXPECT_EQ(p.scan.MonitorStatus(), "Stopped");
    EXPECT_FALSE(p.scan.Stop());
    // A Play after Stop starts over: a fresh chart, a fixed axis for the digital tag and an empty
    // value.
    EXPECT_TRUE(p.scan.Play(3, "DOOR", TagKind::Digital));
    EXPECT_EQ(p.scan.Chart().Counter(), 25);
    EXPECT_TRUE(p.scan.Chart().FixedAxis());
    EXPECT_EQ(p.scan.Display().Value, "");
    // Play, Pause and Stop leave the phase alone: after five ticks the next is a write phase.
    EXPECT_EQ(p.scan.Phase(), 2);
}

TEST(MonitorScan, WriteAndAckGoOutInConsecutiveWritePhasesWriteFirst)
{
    Plant p;
    p.scan.Play(2, "TEMP", TagKind::Real);
    p.Tick();  // read
    // The third field is the real value (read back through WriteValue().Real); a second request is
    // refused while the first one waits for its write phase.
    EXPECT_TRUE(p.scan.RequestWrite({false, 0, 42.5}));
    p.scan.RequestAck();
    EXPECT_FALSE(p.scan.RequestWrite({false, 0, 1}));  // "Write..." again before the write phase
    EXPECT_EQ(p.scan.WriteValue().Real, 42.5);
    p.Ticks(5);
    // Tick 3 is the first write phase and sends the write; the acknowledgement waits for the next
    // write phase, tick 6.
    EXPECT_EQ(p.gateway.Texts(),
              (std::vector<std::string>{"READ(TAG1=2,);", "MAILBOX();", "WRITE(TAG=2,VALUE=4.25000000E1,);",
                                        "READ(TAG1=2,);", "MAILBOX();", "ALARMACK(TAG=2,);"}));
    EXPECT_FALSE(p.scan.WritePending());
    EXPECT_FALSE(p.scan.AckPending());
    EXPECT_TRUE(p.scan.RequestWrite({false, 0, 1}));
}

TEST(MonitorScan, StopDropsWhatIsPending)
{
    Plant p;
    p.scan.Play(2, "TEMP", TagKind::Integer);
    p.Tick();
    // Stop drops the pending write and acknowledgement, so the write phase of the next run sends
    // nothing.
    p.scan.RequestWrite({false, 7, 0});
    p.scan.RequestAck();
    p.scan.Stop();
    EXPECT_FALSE(p.scan.WritePending());
    EXPECT_FALSE(p.scan.AckPending());
    p.scan.Play(5, "DOOR", TagKind::Digital);
    p.Ticks(3);
    for (const auto& text : p.gateway.Texts())
        EXPECT_TRUE(text.rfind("READ", 0) == 0 || text == "MAILBOX();") << text;
}

TEST(MonitorScan, WhatTheUserIsToldAboutWritesAndAcks)
{
    // A write that gets no answer or a reply other than NAK reports nothing, while an
    // acknowledgement without an answer does; "NAK(REASON=x);" lacks the final comma, so its
    // reason is shown as Unknown.
    const struct {
        bool ack;
        std::optional<std::string> reply;
        std::optional<std::string> message;
    } cases[] = {
        {false, "ACK();", std::nullopt},
        {false, "OK();", std::nullopt},
        {false, std::nullopt, std::nullopt},  // a write without answer is not reported
        {false, "NAK(REASON=Tag is read only,);", "Tag Write Error.\r\nReason: Tag is read only"},
        {false, "NAK();", "Tag Write Error.\r\nReason: Unknown"},
        {false, "NAK(REASON=x);", "Tag Write Error.\r\nReason: Unknown"},
        {true, "ACK();", std::nullopt},
        {true, std::nullopt, "Alarm acknowledge error."},
        {true, "NAK(REASON=Alarm not enabled,);", "Alarm ackwnoledge error.\r\nReason: Alarm not enabled"},
        {true, "NAK();", "Alarm ackwnoledge error.\r\nReason: Unknown"},
    };
    for (const auto& c : cases) {
        Plant p;
        (c.ack ? p.ack : p.write) = c.reply;
        p.scan.Play(1, "T", TagKind::Integer);
        if (c.ack)
            p.scan.RequestAck();
        else
            p.scan.RequestWrite({false, 3, 0});
        // The read and mailbox ticks come first; the third tick is the write phase, which sends
        // only the write or only the acknowledgement, making three requests.
        p.Ticks(2);
        const auto report = p.Tick();
        EXPECT_EQ(report.Error, c.message) << (c.reply ? *c.reply : "no answer");
        EXPECT_EQ(p.gateway.Requests.size(), 3u);
    }
}

TEST(MonitorScan, ATickThatEndsAfterPauseOrStopDoesNotGoOn)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    // Pause comes between request and reply: the value is still shown but no Restart is reported.
    auto request = p.scan.BeginTick();
    p.scan.Pause();
    auto report = p.scan.EndTick(request, RunScanRequest(p.gateway, "h", "", request));
    EXPECT_FALSE(report.Restart);
    EXPECT_TRUE(report.ValueChanged);  // the answer of the paused tick is still shown

    p.scan.Play(0, "LEVEL", TagKind::Integer);
    request = p.scan.BeginTick();
    p.scan.Stop();
    report = p.scan.EndTick(request, RunScanRequest(p.gateway, "h", "", request));
    EXPECT_FALSE(report.Restart);
}

TEST(MonitorScan, AReplyOfAnEarlierRunIsNotShownForTheNextTag)
{
    Plant p;
    p.scan.Play(0, "LEVEL", TagKind::Integer);
    // This reply belongs to LEVEL's run; after Stop and a Play of DOOR it must neither show 77 nor
    // add a point, while DOOR's run reports its own Restart.
    const auto request = p.scan.BeginTick();  // READ of LEVEL on its way
    p.scan.Stop();
    p.scan.Play(3, "DOOR", TagKind::Digital);
    p.value = "77";
    const auto report = p.scan.EndTick(request, RunScanRequest(p.gateway, "h", "", request));
    EXPECT_FALSE(report.ValueChanged);
    EXPECT_FALSE(report.PointAdded);
    EXPECT_TRUE(report.Restart);
    EXPECT_EQ(p.scan.Display().Value, "");
    EXPECT_EQ(p.scan.Chart().Counter(), 25);
}

// Stop, close and open again while a request of the first opening is on its way: its reply
// neither moves the new opening's phase nor shows what the gateway said about the first one.
TEST(MonitorScan, AReplyOfAnEarlierOpeningChangesNothingAndShowsNothing)
{
    // Each case advances to the phase that sends the late command: 0 ticks for READ, 1 for
    // MAILBOX, 2 for WRITE or ALARMACK with a request pending. The NAK write reply and the
    // unanswered acknowledgement would each report an error if they counted.
    for (const ScanCommand late : {ScanCommand::Read, ScanCommand::Mailbox, ScanCommand::Write, ScanCommand::AlarmAck}) {
        Plant p;
        p.write = "NAK(REASON=Tag is read only,);";
        p.ack = std::nullopt;
        p.scan.Play(0, "LEVEL", TagKind::Integer);
        const int before = late == ScanCommand::Read ? 0 : late == ScanCommand::Mailbox ? 1 : 2;
        p.Ticks(before);
        if (late == ScanCommand::Write)
            p.scan.RequestWrite({false, 7, 0});
        if (late == ScanCommand::AlarmAck)
            p.scan.RequestAck();
        const auto request = p.scan.BeginTick();
        ASSERT_EQ(request.Command, late);
        p.scan.Stop();
        p.scan.Reset();
        p.scan.Play(2, "FLOW", TagKind::Integer);
        const auto report = p.scan.EndTick(request, RunScanRequest(p.gateway, "h", "", request));
        const int index = static_cast<int>(late);
        EXPECT_EQ(report.Error, std::nullopt) << index;
        EXPECT_FALSE(report.ValueChanged || report.MailboxChanged || report.PointAdded) << index;
        EXPECT_TRUE(report.Restart) << index;
        EXPECT_EQ(p.scan.Phase(), 0) << index;
        EXPECT_EQ(p.scan.Display(), TMonitorDisplay{}) << index;
        EXPECT_EQ(p.scan.Chart().Counter(), 25) << index;
        // The new opening starts with its own read.
        EXPECT_EQ(p.scan.BeginTick().Command, ScanCommand::Read) << index;
    }
}

// The value axis holds every point with some room, its ends on whole steps; a digital tag's is fixed.
TEST(MonitorChart, ValueAxisHoldsEveryPointOnWholeSteps)
{
    // Each axis is given as the lowest value, the highest value and the step: 500 gives -200 to
    // 600 in steps of 200, and 97.5 with 12.25 gives -50 to 150 in steps of 50.
    const struct {
        TagKind kind;
        std::vector<double> values;
        TValueAxis axis;
    } cases[] = {
        {TagKind::Integer, {}, {-1, 1, 0.5}},                  // the 25 zeros of a fresh chart
        {TagKind::Integer, {500}, {-200, 600, 200}},
        {TagKind::Real, {500, -40}, {-200, 600, 200}},
        {TagKind::Real, {97.5, 12.25}, {-50, 150, 50}},
        {TagKind::Integer, {std::numeric_limits<double>::infinity()}, {-1, 1, 0.5}},
        {TagKind::Digital, {1, 0, 1}, {-0.5, 1.5, 0.5}},
    };
    for (const auto& c : cases) {
        TMonitorChart chart;
        chart.RestartGraphic(c.kind);
        for (double value : c.values)
            chart.AddPoint2Graph(kLime, value);
        EXPECT_EQ(chart.ValueAxis(), c.axis) << c.values.size();
    }
}

TEST(MonitorScan, DigitalValuesChartOnTheFixedAxis)
{
    Plant p;
    p.value = "1";
    p.scan.Play(3, "PUMP", TagKind::Digital);
    p.Ticks(3);
    EXPECT_TRUE(p.scan.Chart().FixedAxis());
    EXPECT_EQ(p.scan.Chart().Points().back().Y, 1);
    // The value "1" read on the digital tag becomes the starting write value, true.
    EXPECT_EQ(p.scan.InitialWriteValue().Boolean, true);
}

TEST(MonitorScan, OpeningAgainResetsEverything)
{
    Plant p;
    p.scan.Play(3, "PUMP", TagKind::Digital);
    p.Ticks(4);
    p.scan.RequestWrite({true, 0, 0});
    p.scan.Pause();
    // Reset clears even a paused run with a pending write: stopped, phase 0, Integer kind, no
    // name, no write, an empty display and a fresh chart.
    p.scan.Reset();
    EXPECT_EQ(p.scan.State(), MonitorState::Stopped);
    EXPECT_EQ(p.scan.Phase(), 0);
    EXPECT_EQ(p.scan.Kind(), TagKind::Integer);
    EXPECT_EQ(p.scan.TagName(), "");
    EXPECT_FALSE(p.scan.WritePending());
    EXPECT_EQ(p.scan.WriteValue(), TWriteValue{});
    EXPECT_EQ(p.scan.Display(), TMonitorDisplay{});
    EXPECT_EQ(p.scan.Chart().Counter(), 25);
}

}  // namespace
}  // namespace qvs::monitor
