// The watch poller over an in-process exchange: the order of a tick's requests, gateways that
// do not answer, replies that do not convert, tags that are gone, writes and acknowledgements,
// Play/Pause/Stop, and the recording.
#include "monitor_texts.h"
#include "save_faults.h"
#include "watch_poller.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/resource.h>

namespace qvs::monitor {
namespace {

// Gateways by address: each answers by the test's function, or not at all when it has none.
class HostExchange : public IPacketExchange {
public:
    using Answer = std::function<std::string(const TPacket& request)>;

    // Every request is logged as "host endpoint text" before the gateway lookup, so requests to a
    // silent or missing host are counted too. A host with no entry, or with an empty function,
    // gives Ok false and a Failure text. Otherwise the reply is Ok and holds the function's text.
    ExchangeReply Exchange(const std::string& host, Endpoint endpoint, const TPacket& request) override
    {
        Sent.push_back(host + " " + (endpoint == Endpoint::App ? "app " : "adm ") + request.GetText());
        ExchangeReply reply;
        const auto gateway = Gateways.find(host);
        if (gateway == Gateways.end() || !gateway->second) {
            reply.Failure = "no answer";
            return reply;
        }
        reply.Ok = true;
        reply.Reply.SetText(gateway->second(request));
        return reply;
    }

    // Tests replace a host's answer between ticks, and assigning nullptr makes that host silent
    // from the next request on.
    std::map<std::string, Answer> Gateways;
    // Tests clear this between ticks so that an expectation covers only the requests of the next
    // tick.
    std::vector<std::string> Sent;
};

// VAL1 = 10 * (tag index + 1), in the exponent form of reals for tag 1 (TEMP); the status word
// from the test.
HostExchange::Answer Values(int st1 = 0x0002)
{
    // Any request that is not READ, such as a write or an acknowledgement, gets ACK. A READ gets
    // VAL1 from its TAG1 index: index 0 gives "10" and index 3 gives "40". The poller shows 40 for
    // the Digital PUMP row as "1".
    return [st1](const TPacket& request) {
        if (!request.IsName("READ"))
            return std::string("ACK();");
        const int tag = request.GetInteger("TAG1", 0);
        // Only tag 1 comes back in exponent form, so TEMP's "2.00000000E1" checks that reals are
        // converted; the tests expect it shown as "20".
        const std::string value = tag == 1 ? "2.00000000E1" : std::to_string(10 * (tag + 1));
        return "VALUES(VAL1=" + value + ",ST1=" + std::to_string(st1) + ",);";
    };
}

// Only the IP is set, and the tests use the bare names "a" and "b" as IPs, which are the keys
// HostExchange looks up.
TDeviceData At(const std::string& ip)
{
    TDeviceData device;
    device.IP = ip;
    return device;
}

// Rows in table order are LEVEL (gateway a, index 0), TEMP (b, 1) and PUMP (a, 3). Gateway a
// answers with status 0x0002 and b with 0x0112, the status under which TEMP is expected to show
// "No Work" and "IN ALARM".
struct Poller : ::testing::Test {
    void SetUp() override
    {
        poller.SetSeparator('.');
        // AddGateway returns the gateway's index, which AddRow takes first. AddRow returns the row
        // id that Display and the reports use.
        const size_t a = list.AddGateway(At("a"));
        const size_t b = list.AddGateway(At("b"));
        // Rows in the table mix the gateways; a tick still reads one gateway after the other.
        level = list.AddRow(a, 0, "LEVEL", TagKind::Integer);
        temp = list.AddRow(b, 1, "TEMP", TagKind::Real);
        pump = list.AddRow(a, 3, "PUMP", TagKind::Digital);
        exchange.Gateways["a"] = Values();
        exchange.Gateways["b"] = Values(0x0112);
    }
    TWatchTickReport Tick() { return poller.Tick(exchange, list); }

    TWatchList list;
    TWatchPoller poller;
    HostExchange exchange;
    unsigned level = 0, temp = 0, pump = 0;
};

// Reads are grouped by gateway: a's indices 0 and 3 in row order, then b's index 1. The Points
// follow that order too, so TEMP is Points[2] although it is the second row.
TEST_F(Poller, ATickReadsEveryRowOneGatewayAfterTheOther)
{
    ASSERT_TRUE(poller.Play());
    const TWatchTickReport report = Tick();
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=0,);", "a app READ(TAG1=3,);",
                                                        "b app READ(TAG1=1,);"}));
    // This counts gateways, not rows: two, although three reads were sent.
    EXPECT_EQ(report.GatewaysAnswered, 2);
    // Restart is set because the poller is still Running; a tick that ends while Paused leaves it
    // false.
    EXPECT_TRUE(report.Restart);
    EXPECT_TRUE(poller.AnyAnswer());

    EXPECT_EQ(poller.Display(level).State, WatchRowState::Answered);
    EXPECT_EQ(poller.Display(level).Value, "10");
    EXPECT_EQ(poller.Display(level).Status, "Reading - OK");
    EXPECT_EQ(poller.Display(level).Alarm, "No");
    EXPECT_EQ(poller.Display(pump).Value, "1");
    EXPECT_EQ(poller.Display(temp).Value, "20");
    EXPECT_EQ(poller.Display(temp).Status, "Reading - No Work");
    EXPECT_EQ(poller.Display(temp).Alarm, "IN ALARM");
    // Gateway a's status gives "OK" and no alarm. Gateway b's status gives "No Work", an alarm and
    // AlarmState 1.
    EXPECT_EQ(poller.Display(temp).AlarmState, 1);
    EXPECT_FALSE(poller.Display(temp).LastUpdate.isNull());
    EXPECT_FALSE(poller.Display(temp).Greyed());

    ASSERT_EQ(report.Points.size(), 3u);
    EXPECT_EQ(report.Points[0].Row, level);
    EXPECT_EQ(report.Points[0].Value, 10);
    // Colours follow the alarm: lime for LEVEL with no alarm, red for TEMP in alarm.
    EXPECT_EQ(report.Points[0].Colour, kLime);
    EXPECT_EQ(report.Points[2].Row, temp);
    EXPECT_EQ(report.Points[2].Colour, kRed);
    // The bound is loose because the clock runs during the test; the check is only that the offset
    // is small and not negative.
    EXPECT_GE(report.Points[2].Seconds, 0);
    EXPECT_LT(report.Points[2].Seconds, 5);
}

// After the first unanswered request to a, its later rows that tick are skipped and marked
// alongside it. Gateway b is still read.
TEST_F(Poller, AGatewayWithoutAnswerIsAskedOncePerTickItsRowsMarkedAndTheOthersGoOn)
{
    exchange.Gateways["a"] = nullptr;
    ASSERT_TRUE(poller.Play());
    TWatchTickReport report = Tick();
    // PUMP is not asked after LEVEL went unanswered: the tick does not wait out a second time-out.
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=0,);", "b app READ(TAG1=1,);"}));
    EXPECT_EQ(report.GatewaysAnswered, 1);
    for (unsigned row : {level, pump}) {
        EXPECT_EQ(poller.Display(row).State, WatchRowState::NoResponse);
        EXPECT_EQ(poller.Display(row).Status, "no response");
        EXPECT_TRUE(poller.Display(row).Greyed());
    }
    EXPECT_EQ(poller.Display(temp).Value, "20");
    // Unanswered rows give no point, so only TEMP is charted.
    ASSERT_EQ(report.Points.size(), 1u);
    EXPECT_EQ(report.Points[0].Row, temp);

    // Retried each tick: once it answers, its rows read again.
    exchange.Gateways["a"] = Values();
    exchange.Sent.clear();
    report = Tick();
    // The earlier failure leaves no mark: all three reads go out again.
    EXPECT_EQ(exchange.Sent.size(), 3u);
    EXPECT_EQ(poller.Display(level).State, WatchRowState::Answered);
    EXPECT_EQ(poller.Display(level).Status, "Reading - OK");
    EXPECT_EQ(report.GatewaysAnswered, 2);
}

TEST_F(Poller, AnOfflineGatewayIsNotAskedAndItsRowsShowNoResponse)
{
    // Gateways()[1] is b, the second one added in SetUp. Switching it offline stops its requests
    // without a failed exchange.
    poller.SetGatewayOnline(list.Gateways()[1], false);
    ASSERT_TRUE(poller.Play());
    Tick();
    // Only a's two reads are sent, yet TEMP still shows "no response".
    EXPECT_EQ(exchange.Sent.size(), 2u);
    EXPECT_EQ(poller.Display(temp).Status, "no response");
    poller.SetGatewayOnline(list.Gateways()[1], true);
    Tick();
    EXPECT_EQ(poller.Display(temp).Value, "20");
}

TEST_F(Poller, AReplyThatDoesNotConvertShowsADashAndGivesNoPoint)
{
    // The cases are a non-number, a fraction for an Integer row, a NAK, and a non-numeric status
    // word. Each must show "-" and give no point, while the gateway still counts as having
    // answered.
    const struct {
        std::string reply;
    } cases[] = {{"VALUES(VAL1=abc,ST1=2,);"}, {"VALUES(VAL1=1.5,ST1=2,);"}, {"NAK(REASON=busy,);"},
                 {"VALUES(VAL1=7,ST1=x,);"}};
    for (const auto& c : cases) {
        // Stop then Play starts each case from a fresh run, so no state is carried over from the
        // previous case. On the first pass Stop just returns false.
        poller.Stop();
        ASSERT_TRUE(poller.Play());
        exchange.Gateways["a"] = [&c](const TPacket&) { return c.reply; };
        const TWatchTickReport report = Tick();
        EXPECT_EQ(poller.Display(level).State, WatchRowState::NoValue) << c.reply;
        EXPECT_EQ(poller.Display(level).Value, "-") << c.reply;
        // NoValue is not greyed: a gateway that answered badly looks different from one that did
        // not answer.
        EXPECT_FALSE(poller.Display(level).Greyed());
        EXPECT_EQ(report.GatewaysAnswered, 2) << "the gateway answered";
        for (const TWatchPoint& point : report.Points)
            EXPECT_NE(point.Row, level) << c.reply;
    }
}

TEST_F(Poller, ATagThatIsGoneIsMarkedAndNoLongerRead)
{
    ASSERT_TRUE(poller.Play());
    // The gateway's tag list changed: PUMP is gone, LEVEL moved to index 2.
    const std::vector<unsigned> gone = poller.ApplyGatewayTags(
        list, 0, {{"TEMP", TagKind::Real}, {"FLOW", TagKind::Real}, {"LEVEL", TagKind::Integer}});
    EXPECT_EQ(gone, std::vector<unsigned>{pump});
    EXPECT_EQ(poller.Display(pump).State, WatchRowState::TagMissing);
    EXPECT_EQ(poller.Display(pump).Status, "tag not found on the gateway");
    EXPECT_TRUE(poller.Display(pump).Greyed());
    Tick();
    // PUMP gets no request, and LEVEL is read at its new index 2.
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=2,);", "b app READ(TAG1=1,);"}));
    // A write to a row whose tag is missing is refused.
    EXPECT_FALSE(poller.RequestWrite(list, pump, {true, 0, 0}));

    // A gateway that says "No such Tag name" for a row's tag: marked, not read again, also
    // after Stop and Play.
    exchange.Gateways["b"] = [](const TPacket&) { return std::string("VALUES(VAL1=0,ST1=162,);"); };
    Tick();
    EXPECT_EQ(poller.Display(temp).State, WatchRowState::TagMissing);
    poller.Stop();
    poller.Play();
    exchange.Sent.clear();
    Tick();
    // TEMP stays missing after Stop and Play, so b gets no request at all this tick.
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=2,);"}));

    // The tag list has them again: they read again.
    poller.ApplyGatewayTags(list, 0, {{"LEVEL", TagKind::Integer}, {"PUMP", TagKind::Digital}});
    EXPECT_EQ(poller.Display(pump).State, WatchRowState::Waiting);
    exchange.Sent.clear();
    Tick();
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=0,);", "a app READ(TAG1=1,);"}));
}

TEST_F(Poller, WritesAndAcksGoFirstInTheNextTickWithTheMonitorsMessages)
{
    EXPECT_FALSE(poller.RequestWrite(list, level, {false, 5, 0})) << "not while Stopped";
    ASSERT_TRUE(poller.Play());
    // A row of kind Real takes the third field: 2.5 goes out as "2.50000000E0". The Integer row
    // takes the second field.
    ASSERT_TRUE(poller.RequestWrite(list, temp, {false, 0, 2.5}));
    // While a write for a row waits, a second write to that row is refused.
    EXPECT_FALSE(poller.RequestWrite(list, temp, {false, 0, 9})) << "one write per row waits";
    ASSERT_TRUE(poller.RequestAck(list, temp));
    // LEVEL's write is asked for last yet is sent first. Pending writes and acks go out before any
    // read, and a row's write comes before its acknowledgement.
    ASSERT_TRUE(poller.RequestWrite(list, level, {false, 95, 0}));
    exchange.Gateways["b"] = [](const TPacket& request) {
        if (request.IsName("WRITE"))
            return std::string("NAK(REASON=Tag is read only,);");
        if (request.IsName("ALARMACK"))
            return std::string("NAK(REASON=Tag has no alarm,);");
        return Values()(request);
    };
    const TWatchTickReport report = Tick();
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{
                                 "a app WRITE(TAG=0,VALUE=95,);", "b app WRITE(TAG=1,VALUE=2.50000000E0,);",
                                 "b app ALARMACK(TAG=1,);", "a app READ(TAG1=0,);", "a app READ(TAG1=3,);",
                                 "b app READ(TAG1=1,);"}));
    // Each NAK becomes one message, and its reason follows a "\r\n".
    EXPECT_EQ(report.Messages, (std::vector<std::string>{"Tag Write Error.\r\nReason: Tag is read only",
                                                         "Alarm ackwnoledge error.\r\nReason: Tag has no alarm"}));
    exchange.Sent.clear();
    Tick();
    // Writes and acks are sent once even when refused: the next tick has only the three reads.
    EXPECT_EQ(exchange.Sent.size(), 3u) << "sent once";

    // An acknowledgement without answer is reported, a write without answer is not (the monitor's
    // rules); Stop drops what waits.
    exchange.Gateways["a"] = nullptr;
    poller.RequestWrite(list, level, {false, 1, 0});
    poller.RequestAck(list, pump);
    // With a silent, the write fails with no message, while the acknowledgement gives a message
    // without a reason.
    EXPECT_EQ(Tick().Messages, std::vector<std::string>{"Alarm acknowledge error."});
    poller.RequestWrite(list, level, {false, 1, 0});
    // Stop drops the write still waiting, so after Play only reads go out. PUMP is not asked
    // because a stops answering at LEVEL.
    poller.Stop();
    poller.Play();
    exchange.Sent.clear();
    Tick();
    EXPECT_EQ(exchange.Sent, (std::vector<std::string>{"a app READ(TAG1=0,);", "b app READ(TAG1=1,);"}));
}

TEST_F(Poller, PlayPauseStopAndATickOfAnEarlierRun)
{
    // Each call returns false when it changes nothing: Pause and Stop while Stopped, Play while
    // Running.
    EXPECT_FALSE(poller.Pause());
    EXPECT_FALSE(poller.Stop());
    ASSERT_TRUE(poller.Play());
    EXPECT_FALSE(poller.Play());
    Tick();
    // BeginTick, RunWatchTick and EndTick are Tick taken apart. The plan is taken while Running,
    // and Pause comes before the answers are applied.
    const TWatchTickPlan plan = poller.BeginTick(list);
    ASSERT_TRUE(poller.Pause());
    EXPECT_EQ(poller.State(), MonitorState::Paused);
    // A tick under way when Pause came still shows its values but does not restart.
    exchange.Gateways["a"] = [](const TPacket&) { return std::string("VALUES(VAL1=77,ST1=2,);"); };
    // The values from the plan are still shown, but Restart is false because the poller is now
    // Paused.
    TWatchTickReport report = poller.EndTick(plan, RunWatchTick(exchange, plan));
    EXPECT_FALSE(report.Restart);
    EXPECT_EQ(poller.Display(level).Value, "77");
    ASSERT_TRUE(poller.Play());
    EXPECT_EQ(poller.Display(level).Value, "77") << "resumed, not restarted";

    // Stop and Play while a tick is on its way: its answers belong to the earlier run.
    const TWatchTickPlan late = poller.BeginTick(list);
    poller.Stop();
    poller.Play();
    EXPECT_EQ(poller.Display(level).State, WatchRowState::Waiting);
    report = poller.EndTick(late, RunWatchTick(exchange, late));
    EXPECT_TRUE(report.Points.empty());
    EXPECT_EQ(poller.Display(level).State, WatchRowState::Waiting);
}

TEST_F(Poller, TheStopFlagEndsATickBetweenTwoRequestsAndLeavesTheRestAsItWas)
{
    ASSERT_TRUE(poller.Play());
    Tick();
    // The answer raises the flag, so only the request during which it went up is completed.
    std::atomic<bool> stop{false};
    exchange.Gateways["a"] = [&stop](const TPacket&) {
        stop = true;
        return std::string("VALUES(VAL1=5,ST1=2,);");
    };
    const TWatchTickReport report = poller.Tick(exchange, list, &stop);
    // The earlier tick made three requests; this one adds only LEVEL's.
    EXPECT_EQ(exchange.Sent.size(), 4u) << "one request after the flag went up: none";
    EXPECT_EQ(poller.Display(level).Value, "5");
    EXPECT_EQ(poller.Display(pump).State, WatchRowState::Answered);
    EXPECT_EQ(poller.Display(pump).Value, "1") << "not asked: as it was";
    EXPECT_EQ(poller.Display(temp).Value, "20");
    // Rows left unasked keep their earlier values and states but give no point.
    EXPECT_EQ(report.Points.size(), 1u);
}

TEST_F(Poller, TheRecordingHasATimeAndOneColumnPerRow)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("watch.csv").toStdString();
    // Gateway 1 is b. Tag index -1 and a comma in the name check the header's quoting and a column
    // with no kind.
    const unsigned typed = list.AddRow(1, -1, "a,b", TagKind::Integer);  // not found yet: no kind
    ASSERT_TRUE(poller.Play());
    EXPECT_EQ(poller.StartRecording(list, path), std::nullopt);
    EXPECT_TRUE(poller.Recording());
    Tick();
    exchange.Gateways["a"] = nullptr;
    exchange.Gateways["b"] = [](const TPacket&) { return std::string("VALUES(VAL1=xE1,);"); };
    const TWatchTickReport report = Tick();
    // Neither a silent gateway nor an unconverted reply puts a message in the report.
    EXPECT_TRUE(report.Messages.empty());
    poller.Stop();
    EXPECT_FALSE(poller.Recording());
    (void)typed;

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The lines are the header, one line per tick, and an empty piece after the last newline.
    ASSERT_EQ(lines.size(), 4);
    // Kind Real is written as "Float", and the row with no tag has no kind and is quoted because
    // of its comma.
    EXPECT_EQ(lines[0], "time,a/LEVEL (Integer),b/TEMP (Float),a/PUMP (Digital),\"b/a,b\"");
    // Each tick: its start, then the value, "-" for a reply that did not convert, empty without one.
    const QList<QByteArray> first = lines[1].split(',');
    ASSERT_EQ(first.size(), 5);
    EXPECT_TRUE(QDateTime::fromString(QString(first[0]), Qt::ISODateWithMs).isValid()) << first[0].toStdString();
    // LEVEL 10, TEMP 20 and PUMP 1, followed by an empty cell for the row that was never read.
    EXPECT_EQ(lines[1].mid(first[0].size()), ",10,20,1,");
    // In the second tick a is silent, leaving LEVEL and PUMP empty. TEMP's "xE1" did not convert
    // and shows "-".
    EXPECT_EQ(lines[2].mid(lines[2].indexOf(',')), ",,-,,");
    // CsvLine is the line as written, without its newline.
    EXPECT_EQ(report.CsvLine, lines[2].toStdString());
    EXPECT_EQ(lines[3], "");
}

TEST_F(Poller, ARecordingThatCannotBeWrittenStopsWithOneMessage)
{
    ASSERT_TRUE(poller.Play());
    QTemporaryDir dir;
    const std::string nowhere = dir.filePath("no/folder/x.csv").toStdString();
    // A path in a folder that does not exist fails at start with a message naming the path.
    EXPECT_EQ(poller.StartRecording(list, nowhere), "Cannot write the file " + nowhere);

    // A file that took its header and then no more (a full disk): in a child whose files may not
    // grow past the header.
    const std::string path = dir.filePath("full.csv").toStdString();
    // Each non-zero return names the step that failed, so the parent sees which expectation broke.
    const int status = test::RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        if (poller.StartRecording(list, path))
            return 10;
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The limit is set to the file's size after the header, so the first data line cannot be
        // written.
        limit.rlim_cur = static_cast<rlim_t>(QFileInfo(QString::fromStdString(path)).size());
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 11;
        if (Tick().Messages != std::vector<std::string>{"Cannot write the file " + path})
            return 12;
        if (poller.Recording())
            return 13;
        // The failure is reported on the tick it happens, and not on the ticks after it.
        if (!Tick().Messages.empty())  // said once
            return 14;
        return poller.State() == MonitorState::Running ? 0 : 15;  // the polling goes on
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qvs::monitor
