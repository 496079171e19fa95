// qvsctl tags, monitor, write and ack against kavro-sim over loopback.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_monitor.h"
#include "command_tags.h"
#include "command_write.h"

#include "comma_locale.h"
#include "sim_command_fixture.h"

#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace qvs::cli {
namespace {

using test::SimProcess;

// Start must be called before Host or any command, since sim is empty until then. Each helper runs
// its command in the test process.
struct Fixture : test::SimCommandFixture {
    CliRun Tags(const QStringList& args) { return RunCli(RunTagsCommand, "tags", args); }
    CliRun Monitor(const QStringList& args) { return RunCli(RunMonitorCommand, "monitor", args); }
    CliRun Write(const QStringList& args) { return RunCli(RunWriteCommand, "write", args); }
    CliRun Ack(const QStringList& args) { return RunCli(RunAckCommand, "ack", args); }
    // The lines of one monitor tick for LEVEL (tag 0) alone.
    QStringList LevelTick()
    {
        // With one tick the first line is LEVEL's, followed by the mailbox line.
        const auto run = Monitor({Host(), "LEVEL", "--password", "admin", "--count", "1"});
        EXPECT_EQ(run.code, kExitOk) << run.err.toStdString();
        return run.out.split('\n', Qt::SkipEmptyParts);
    }

};

TEST_F(Fixture, TagsListsIndexNameAndKind)
{
    Start();
    // Six tags of the kModbusLogMac gateway, with their index, name and kind in aligned columns.
    const auto run = Tags({Host(), "--password", "admin"});
    EXPECT_EQ(run.code, kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.out, "  0  LEVEL   Integer\n"
                       "  1  TEMP    Float\n"
                       "  2  FLOW    Float\n"
                       "  3  PUMP    Digital\n"
                       "  4  DOOR    Digital\n"
                       "  5  _ALARM  Digital\n");
    const auto json = Tags({Host(test::kDF1Mac), "--password", "admin", "--json"});
    ASSERT_EQ(json.code, kExitOk) << json.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject(), (QJsonObject{{"index", 1}, {"name", "F8_1"}, {"kind", "Float"}}));
    // Listing sends the device query, the password check and the tag count, then one GETTAG per
    // tag.
    EXPECT_EQ(test::JournalBodies(*sim, test::kDF1Mac),
              (std::vector<std::string>{"GETDEVICE();", "GETADMIN();", "GETTAGCOUNT();", "GETTAG(TAG=0,);",
                                        "GETTAG(TAG=1,);"}));
}

TEST_F(Fixture, TagsFailuresExitWithTheirMessage)
{
    // The faults are armed before the simulator starts, so the first requests already meet them.
    Start({"http,GETTAGCOUNT,nak,gw=00:60:35:0A:00:03", "http,GETTAG#5,close,gw=00:60:35:0A:00:01"});
    const struct {
        QString mac;
        QString password;
        int code;
        QString err;
    } cases[] = {
        {test::kModbusEmptyPwdMac, "", kExitRefused, "No Configured Tags in connected Kavro.\n"},
        {test::kHostlinkMac, "admin", kExitRefused, "Error while obtaining Tags.\n"},
        {test::kModbusLogMac, "admin", kExitRefused, "Error while obtaining Tags.\n"},
        {test::kDF1Mac, "wrong", kExitRefused, "Unable to connect to Device. Wrong Password.\n"},
    };
    // Each failure exits with its message on stderr and prints nothing on stdout.
    for (const auto& c : cases) {
        const auto run = Tags({Host(c.mac), "--password", c.password});
        EXPECT_EQ(run.code, c.code) << c.mac.toStdString();
        EXPECT_EQ(run.err, c.err) << c.mac.toStdString();
        EXPECT_EQ(run.out, "") << c.mac.toStdString();
    }
    // No --password is a usage error, so a gateway with an empty password needs it given as "".
    EXPECT_EQ(Tags({Host(), "--json"}).code, kExitUsage);
}

TEST_F(Fixture, MonitorReadsEachTagAndTheMailboxEveryTick)
{
    Start();
    // Tag 3 is given by index and resolves to PUMP; interval 0 runs the three ticks back to back.
    const auto run = Monitor({Host(), "LEVEL", "3", "--password", "admin", "--interval", "0", "--count", "3"});
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Three ticks of three lines each: LEVEL, PUMP and the mailbox.
    ASSERT_EQ(lines.size(), 9) << run.out.toStdString();
    const QRegularExpression level(R"(^\d\d:\d\d:\d\d\.\d{3}  LEVEL  \d+  Reading - OK  (No|IN ALARM)$)");
    const QRegularExpression pump(R"(^\d\d:\d\d:\d\d\.\d{3}  PUMP   [01]  Reading - OK  No$)");
    const QRegularExpression mailbox(R"(^\d\d:\d\d:\d\d\.\d{3}  mailbox  .*  queue \d+/128  to .*  retry .*  last error Ok$)");
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_TRUE(level.match(lines[tick * 3]).hasMatch()) << lines[tick * 3].toStdString();
        EXPECT_TRUE(pump.match(lines[tick * 3 + 1]).hasMatch()) << lines[tick * 3 + 1].toStdString();
        EXPECT_TRUE(mailbox.match(lines[tick * 3 + 2]).hasMatch()) << lines[tick * 3 + 2].toStdString();
    }
    std::vector<std::string> expected = {"GETDEVICE();", "GETADMIN();", "GETTAGCOUNT();"};
    // All six tags are fetched at the start, though only two are monitored.
    for (int i = 0; i < 6; ++i)
        expected.push_back("GETTAG(TAG=" + std::to_string(i) + ",);");
    for (int tick = 0; tick < 3; ++tick)
        expected.insert(expected.end(), {"READ(TAG1=0,);", "READ(TAG1=3,);", "MAILBOX();"});
    EXPECT_EQ(test::JournalBodies(*sim, test::kModbusLogMac), expected);
}

TEST_F(Fixture, MonitorWritesCsv)
{
    Start();
    const auto alone = Monitor({Host(), "TEMP", "PUMP", "--password", "admin", "--interval", "0", "--count", "2",
                                "--csv", "-"});
    ASSERT_EQ(alone.code, kExitOk) << alone.err.toStdString();
    const QStringList lines = alone.out.split('\n', Qt::SkipEmptyParts);
    // One header and two tags over two ticks make 5 lines.
    ASSERT_EQ(lines.size(), 5) << alone.out.toStdString();
    EXPECT_EQ(lines[0], "time,tag,value,status,alarm");
    // A TEMP value may be quoted, since a value that holds a comma has to be quoted in CSV.
    const QRegularExpression row(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d),(TEMP,"?-?[\d.,E-]+"?|PUMP,[01]),Reading - OK,\w+$)");
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(row.match(lines[i]).hasMatch()) << lines[i].toStdString();

    const QString path = dir.filePath("values.csv");
    for (int run = 0; run < 2; ++run) {
        // Tag 1 is TEMP; the same file is written by two runs in a row.
        const auto toFile = Monitor({Host(), "1", "--password", "admin", "--count", "1", "--csv", path});
        ASSERT_EQ(toFile.code, kExitOk) << toFile.err.toStdString();
        // With the CSV in a file, stdout still shows the text lines.
        EXPECT_EQ(toFile.out.count('\n'), 2);  // the tag and the mailbox
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().split('\n');
    // The second run appends its row without a second header.
    ASSERT_EQ(rows.size(), 4);  // header, two rows, the empty rest after the last line end
    EXPECT_EQ(rows[0], "time,tag,value,status,alarm");
    EXPECT_TRUE(rows[2].contains(",TEMP,")) << rows[2].toStdString();
}

TEST_F(Fixture, WriteSticksRaisesTheAlarmAndAckAcknowledgesIt)
{
    Start();
    const auto write = Write({Host(), "LEVEL", "95", "--password", "admin"});
    EXPECT_EQ(write.code, kExitOk) << write.err.toStdString();
    EXPECT_EQ(write.out, "LEVEL: 95 written.\n");
    // 95 puts LEVEL in alarm, so the written value reached the gateway.
    EXPECT_TRUE(LevelTick().at(0).endsWith("  LEVEL  95  Reading - OK  IN ALARM"));

    const auto ack = Ack({Host(), "0", "--password", "admin"});
    EXPECT_EQ(ack.code, kExitOk) << ack.err.toStdString();
    // After ack on tag 0 the same value reads as Acknowledged.
    EXPECT_TRUE(LevelTick().at(0).endsWith("  LEVEL  95  Reading - OK  Acknowledged"));

    EXPECT_EQ(Write({Host(), "TEMP", "12.5", "--password", "admin"}).code, kExitOk);
    const auto journal = test::JournalBodies(*sim, test::kModbusLogMac);
    // 12.5 goes to the gateway written as 1.25000000E1.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "WRITE(TAG=1,VALUE=1.25000000E1,);"), journal.end());
    // A negative value after "--", so that it is not read as an option.
    const auto negative = Write({Host(test::kDF1Mac), "N7_0", "--password", "admin", "--", "-12"});
    EXPECT_EQ(negative.code, kExitOk) << negative.err.toStdString();
    EXPECT_EQ(test::JournalBodies(*sim, test::kDF1Mac).back(), "WRITE(TAG=0,VALUE=-12,);");
    // This journal was read before the negative write; it already holds the ALARMACK sent by the
    // ack above.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "ALARMACK(TAG=0,);"), journal.end());
}

TEST_F(Fixture, RefusalsAndFailuresOfWriteAndAck)
{
    // lasting keeps a fault for every matching request; WRITE#3 without it applies to that request
    // alone.
    Start({"http,ALARMACK,close,lasting,gw=00:60:35:0A:00:05", "http,WRITE,close,lasting,gw=00:60:35:0A:00:05",
           "http,WRITE,garbage,lasting,gw=00:60:35:0A:00:03", "http,ALARMACK,name=FOO,lasting,gw=00:60:35:0A:00:03",
           "http,WRITE#3,name=FOO,gw=00:60:35:0A:00:01"});
    const struct {
        bool ack;
        QString mac;
        QStringList args;
        int code;
        QString err;
    } cases[] = {
        {false, test::kModbusLogMac, {"FLOW", "3.5"}, kExitRefused, "Tag Write Error.\nReason: Tag is read only\n"},
        {false, test::kModbusLogMac, {"LEVEL", "500"}, kExitRefused,
         "Tag Write Error.\nReason: Value outside write limits\n"},
        {false, test::kModbusLogMac, {"LEVEL", "-"}, kExitUsage, "'-' is not a valid integer value\n"},
        {false, test::kModbusLogMac, {"PUMP", "maybe"}, kExitUsage, "'maybe' is not a valid integer value\n"},
        {false, test::kModbusLogMac, {"NOPE", "1"}, kExitRefused,
         "The gateway has no tag NOPE (give its name or its index from 'qvsctl tags').\n"},
        {true, test::kModbusLogMac, {"PUMP"}, kExitRefused, "Alarm ackwnoledge error.\nReason: Tag has no alarm\n"},
        {true, test::kModbusLogMac, {"6"}, kExitRefused,
         "The gateway has no tag 6 (give its name or its index from 'qvsctl tags').\n"},
        {true, test::kDF1Mac, {"F8_1"}, kExitNoResponse, "Alarm acknowledge error.\n"},
        {false, test::kDF1Mac, {"N7_0", "5"}, kExitNoResponse,
         "No Response from Device. Check the connection and try again.\n"},
        // Only ACK is success: a reply that is no packet, or one of another name, is no answer to trust.
        {false, test::kHostlinkMac, {"DM100", "7"}, kExitRefused, "Not Valid Response from Device.\n"},
        {true, test::kHostlinkMac, {"HR5BIT3"}, kExitRefused, "Not Valid Response from Device.\n"},
        {false, test::kModbusLogMac, {"LEVEL", "7"}, kExitRefused, "Not Valid Response from Device.\n"},
    };
    for (const auto& c : cases) {
        // The gateway first, then the tag and value, then the password.
        const QStringList args = QStringList{Host(c.mac)} + c.args + QStringList{"--password", "admin"};
        // The same table drives both commands, picked by the ack flag.
        const auto run = c.ack ? Ack(args) : Write(args);
        EXPECT_EQ(run.code, c.code) << args.join(' ').toStdString();
        EXPECT_EQ(run.err, c.err) << args.join(' ').toStdString();
    }
}

// Scripts read and give numbers with ".", whatever the locale says.
TEST_F(Fixture, NumbersUseAPointUnderACommaLocale)
{
    Start();
    {
        const test::CommaNumericLocale comma;
        ASSERT_TRUE(comma.Active()) << comma.Error().toStdString();
        const auto written = Write({Host(), "TEMP", "12.5", "--password", "admin"});
        EXPECT_EQ(written.code, kExitOk) << written.err.toStdString();
        EXPECT_EQ(written.out, "TEMP: 12.5 written.\n");
        // A comma decimal is a usage error even under the comma locale.
        const auto comma5 = Write({Host(), "TEMP", "12,5", "--password", "admin"});
        EXPECT_EQ(comma5.code, kExitUsage);
        EXPECT_EQ(comma5.err, "'12,5' is not a valid floating point value\n");
        const auto read = Monitor({Host(), "TEMP", "--password", "admin", "--count", "1"});
        ASSERT_EQ(read.code, kExitOk) << read.err.toStdString();
        EXPECT_TRUE(read.out.section('\n', 0, 0).contains("  TEMP  12.5  Reading")) << read.out.toStdString();

        // The program itself takes its locale from the environment.
        QProcess qvsctl;
        // The locale is passed to the built qvsctl through its environment, unlike the runs above
        // in this process.
        qvsctl.setProcessEnvironment(comma.Environment());
        qvsctl.start(qEnvironmentVariable("QVS_BINARY_DIR") + "/src/cli/qvsctl",
                     {"monitor", Host(), "TEMP", "--password", "admin", "--count", "1"});
        // Up to 20 s for the separate process to connect, read one tick and exit.
        ASSERT_TRUE(qvsctl.waitForFinished(20000));
        const QString out = QString::fromUtf8(qvsctl.readAllStandardOutput());
        EXPECT_EQ(qvsctl.exitCode(), kExitOk) << qvsctl.readAllStandardError().toStdString();
        EXPECT_TRUE(out.section('\n', 0, 0).contains("  TEMP  12.5  Reading")) << out.toStdString();
    }
}

// The real program, ended by Ctrl+C (SIGINT) while it runs without a tick count.
TEST_F(Fixture, MonitorEndsCleanlyOnInterrupt)
{
    Start();
    const test::InterruptedRun run = test::RunUntilInterrupted(
        {"monitor", Host(), "LEVEL", "--password", "admin", "--interval", "50", "--csv", "-"}, 4);  // header, 3 rows
    const QByteArray& out = run.Out;
    ASSERT_TRUE(run.Reached) << out.toStdString();
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Status, QProcess::NormalExit);
    // An interrupted monitor with no tick count exits with kExitOk.
    EXPECT_EQ(run.Code, kExitOk) << run.Err.toStdString();
    // The output ends with a line end, so the last row was written out completely.
    EXPECT_TRUE(out.endsWith('\n'));
    // Every line after the header is a LEVEL row.
    for (const QByteArray& line : out.trimmed().split('\n').mid(1))
        EXPECT_TRUE(line.contains(",LEVEL,")) << line.toStdString();
}

}  // namespace
}  // namespace qvs::cli
