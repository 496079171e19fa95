// The watch poller against kavro-sim's live tags: two gateways read in one tick, a gateway that
// stops answering, and the recording.
#include "gateway_exchange.h"
#include "sim_test_helpers.h"
#include "watch_poller.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvs::monitor {
namespace {

using test::SimProcess;

// Each test starts its own simulator in demo mode and watches two of its gateways, found by MAC.
// Rows alternate between them: LEVEL (index 0) and PUMP (3) on the modbus-log gateway, N7_0 (0)
// and F8_1 (1) on the DF1 one.
struct WatchSim : ::testing::Test {
    void SetUp() override
    {
        sim = std::make_unique<SimProcess>(QStringList{"--demo"});
        // A fatal failure here keeps the test body from running, so no test talks to a simulator
        // that did not start.
        ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
        poller.SetSeparator('.');
        TDeviceData modbus, df1;
        modbus.IP = sim->GatewayByMac(test::kModbusLogMac).Host.toStdString();
        df1.IP = sim->GatewayByMac(test::kDF1Mac).Host.toStdString();
        const size_t a = list.AddGateway(modbus);
        const size_t b = list.AddGateway(df1);
        level = list.AddRow(a, 0, "LEVEL", TagKind::Integer);
        n7 = list.AddRow(b, 0, "N7_0", TagKind::Integer);
        pump = list.AddRow(a, 3, "PUMP", TagKind::Digital);
        f8 = list.AddRow(b, 1, "F8_1", TagKind::Real);
    }
    // These are the request bodies the simulator logged for the gateway with that MAC, in the
    // order received.
    std::vector<std::string> Journal(const QString& mac) const { return test::JournalBodies(*sim, mac); }
    // A rule POSTed to the simulator's control endpoint; the rules here close the connection on
    // READ for one gateway and last until /clear.
    void Fault(const QByteArray& rule)
    {
        ASSERT_EQ(test::Control(*sim, "POST", "/fault", rule).Status, 200);
    }

    std::unique_ptr<SimProcess> sim;
    GatewayExchange exchange{3000};
    TWatchList list;
    TWatchPoller poller;
    unsigned level = 0, n7 = 0, pump = 0, f8 = 0;
};

TEST_F(WatchSim, RowsOfTwoGatewaysAreReadEveryTick)
{
    ASSERT_TRUE(poller.Play());
    for (int tick = 0; tick < 2; ++tick) {
        const TWatchTickReport report = poller.Tick(exchange, list);
        EXPECT_EQ(report.GatewaysAnswered, 2);
        EXPECT_EQ(report.Points.size(), 4u);
    }
    // Two ticks give each gateway its rows' reads in index order, twice.
    EXPECT_EQ(Journal(test::kModbusLogMac),
              (std::vector<std::string>{"READ(TAG1=0,);", "READ(TAG1=3,);", "READ(TAG1=0,);", "READ(TAG1=3,);"}));
    EXPECT_EQ(Journal(test::kDF1Mac),
              (std::vector<std::string>{"READ(TAG1=0,);", "READ(TAG1=1,);", "READ(TAG1=0,);", "READ(TAG1=1,);"}));
    for (unsigned row : {level, n7, pump, f8}) {
        EXPECT_EQ(poller.Display(row).State, WatchRowState::Answered) << row;
        EXPECT_EQ(poller.Display(row).Status, "Reading - OK") << row;
        EXPECT_FALSE(poller.Display(row).Value.empty()) << row;
    }
    // The simulator's value changes, so only the Digital form is checked.
    EXPECT_TRUE(poller.Display(pump).Value == "0" || poller.Display(pump).Value == "1");
}

TEST_F(WatchSim, AGatewayThatStopsAnsweringIsMarkedWhileTheOtherGoesOn)
{
    ASSERT_TRUE(poller.Play());
    poller.Tick(exchange, list);
    const std::string levelBefore = poller.Display(level).Value;
    Fault("http,READ,close,lasting,gw=" + test::kDF1Mac.toUtf8());
    for (int tick = 0; tick < 2; ++tick) {
        const TWatchTickReport report = poller.Tick(exchange, list);
        EXPECT_EQ(report.GatewaysAnswered, 1);
        for (unsigned row : {n7, f8}) {
            EXPECT_EQ(poller.Display(row).State, WatchRowState::NoResponse);
            EXPECT_EQ(poller.Display(row).Status, "no response");
            EXPECT_TRUE(poller.Display(row).Greyed());
        }
        for (unsigned row : {level, pump})
            EXPECT_EQ(poller.Display(row).State, WatchRowState::Answered);
        ASSERT_EQ(report.Points.size(), 2u);
    }
    // One READ per tick reached the silent gateway: its second row was not asked.
    EXPECT_EQ(Journal(test::kDF1Mac),
              (std::vector<std::string>{"READ(TAG1=0,);", "READ(TAG1=1,);", "READ(TAG1=0,);", "READ(TAG1=0,);"}));
    EXPECT_FALSE(levelBefore.empty());

    // Clearing the rules makes DF1 answer again on the very next tick.
    ASSERT_EQ(test::Control(*sim, "POST", "/clear").Status, 200);
    EXPECT_EQ(poller.Tick(exchange, list).GatewaysAnswered, 2);
    EXPECT_EQ(poller.Display(f8).State, WatchRowState::Answered);
}

TEST_F(WatchSim, TheRecordingNamesEveryRowAndHasATickARow)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("plant.csv").toStdString();
    ASSERT_TRUE(poller.Play());
    ASSERT_EQ(poller.StartRecording(list, path), std::nullopt);
    poller.Tick(exchange, list);
    Fault("http,READ,close,lasting,gw=" + test::kModbusLogMac.toUtf8());
    poller.Tick(exchange, list);
    poller.Stop();

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The lines are the header, one line per tick, and the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 4);
    const QString modbus = sim->GatewayByMac(test::kModbusLogMac).Host;
    const QString df1 = sim->GatewayByMac(test::kDF1Mac).Host;
    EXPECT_EQ(QString(lines[0]), QString("time,%1/LEVEL (Integer),%2/N7_0 (Integer),%1/PUMP (Digital),%2/F8_1 (Float)")
                                     .arg(modbus, df1));
    for (int i = 1; i <= 2; ++i) {
        const QList<QByteArray> cells = lines[i].split(',');
        ASSERT_EQ(cells.size(), 5) << lines[i].toStdString();
        EXPECT_TRUE(QDateTime::fromString(QString(cells[0]), Qt::ISODateWithMs).isValid());
        // Cell 0 holds the time. Cells 2 and 4 are DF1's rows and are filled in both ticks; cells
        // 1 and 3 are the modbus-log rows and are empty only in the second tick.
        for (int column : {2, 4})
            EXPECT_FALSE(cells[column].isEmpty()) << lines[i].toStdString();
        for (int column : {1, 3})
            EXPECT_EQ(cells[column].isEmpty(), i == 2) << lines[i].toStdString();
    }
}

}  // namespace
}  // namespace qvs::monitor
