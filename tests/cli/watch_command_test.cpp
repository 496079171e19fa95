// qvsctl watch against kavro-sim over loopback: plans and watch files, lines and CSV, gateways
// that do not answer, files that cannot be read, and the exit codes.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_watch.h"
#include "watch_file.h"

#include "closed_port.h"
#include "sim_command_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace qvs::cli {
namespace {

// Each test writes its input files into the fixture's directory `dir` and runs the command
// in-process through RunCli. Where a test calls Start(), it talks to the simulator started there.
// Host() names the Modbus gateway and Host(test::kDF1Mac) the DF1 one.
struct WatchCommand : test::SimCommandFixture {
    // Writes the text to a file of that name in dir and returns its path. WriteOnly truncates, so
    // a second call with the same name replaces the file; the bad-file loop below relies on this.
    // The QFile closes when it leaves scope, so the text is on disk before the path is handed to
    // the command.
    QString File(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // LEVEL by name and PUMP by index on the Modbus gateway, N7_0 on the DF1 gateway, which has
    // its password in the plan; the others take --password.
    QString TwoGatewayPlan()
    {
        // The remote and password columns are empty on the two Modbus rows, so those rows take
        // --password. The row with tag 3 selects PUMP by index. Each call rewrites the same
        // plan.csv.
        return File("plan.csv", ("address,remote,password,tag\n" + Host() + ",,,LEVEL\n" + Host() + ",,,3\n" +
                                 Host(test::kDF1Mac) + ",,admin,N7_0\n")
                                    .toUtf8());
    }
    // Runs RunWatchCommand in-process under the command name "watch" and collects its exit code,
    // standard output and standard error in a CliRun.
    CliRun Watch(const QStringList& args) { return RunCli(RunWatchCommand, "watch", args); }
};

TEST_F(WatchCommand, APlanPrintsALinePerTickWithEveryRow)
{
    Start();
    // Two ticks at the 200 ms interval give one output line per tick, each holding all three plan
    // rows.
    const auto run = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "2", "--interval", "200"});
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    // An optional bracketed alarm label. It is spliced in as %3 after each cell, so a cell passes
    // with or without a label.
    const QString alarm = "( \\[[A-Za-z ]+\\])?";
    // A line is a local time with milliseconds, then each row as host/tag=value, separated by two
    // spaces and in plan order. PUMP is digital, so its value is only 0 or 1; N7_0 may be
    // negative.
    const QRegularExpression line(QString("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  %1/LEVEL=\\d+%3  %1/PUMP=[01]%3  "
                                          "%2/N7_0=-?\\d+%3$")
                                      .arg(QRegularExpression::escape(Host()),
                                           QRegularExpression::escape(Host(test::kDF1Mac)), alarm));
    for (const QString& text : lines)
        EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    // One READ per row per tick, after the connect checks and the tag list.
    int reads = 0;
    // rfind(prefix, 0) == 0 tests that the body starts with READ(. The plan has two rows on the
    // Modbus gateway (LEVEL and index 3) and the run has two ticks, so 2 × 2 = 4 reads. The DF1
    // row goes to another gateway.
    for (const std::string& body : test::JournalBodies(*sim, test::kModbusLogMac))
        reads += body.rfind("READ(", 0) == 0;
    EXPECT_EQ(reads, 4);
}

TEST_F(WatchCommand, CsvAloneOnStandardOutputAndAppendedToAFile)
{
    Start();
    // With --csv - the CSV replaces the line output on standard output: one header plus one row
    // per tick, so 3 lines for --count 2.
    const auto run = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "2", "--interval", "200", "--csv", "-"});
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    // After a time column, the header names each column host/tag with its kind in parentheses, in
    // plan order.
    EXPECT_EQ(lines[0], QString("time,%1/LEVEL (Integer),%1/PUMP (Digital),%2/N7_0 (Integer)")
                            .arg(Host(), Host(test::kDF1Mac)));
    // Rows carry an ISO 8601 timestamp with milliseconds and either Z or a UTC offset, then the
    // values in header order.
    const QRegularExpression row("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d),\\d+,[01],-?\\d+$");
    for (const QString& text : lines.mid(1))
        EXPECT_TRUE(row.match(text).hasMatch()) << text.toStdString();

    const QString csv = dir.filePath("rec.csv");
    // Two one-tick runs into the same file: the file must gain one row per run and the header only
    // once. The line output still goes to standard output.
    for (int i = 0; i < 2; ++i) {
        const auto again = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "1", "--csv", csv});
        ASSERT_EQ(again.code, kExitOk) << again.err.toStdString();
        EXPECT_EQ(again.out.count('\n'), 1) << "the lines go on";
    }
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Split on newline, the file gives 4 pieces: the header, the row of each run, and the empty
    // piece after the final newline.
    const QList<QByteArray> recorded = file.readAll().split('\n');
    ASSERT_EQ(recorded.size(), 4);
    EXPECT_EQ(QString(recorded[0]), lines[0]) << "the header once";
    EXPECT_TRUE(row.match(QString(recorded[2])).hasMatch()) << recorded[2].toStdString();

    // A path inside a folder that does not exist cannot be opened. This counts as refused, not as
    // a usage error.
    const auto unwritable = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "1", "--csv",
                                   dir.filePath("no/folder/x.csv")});
    EXPECT_EQ(unwritable.code, kExitRefused);
    EXPECT_EQ(unwritable.err, "Cannot write the file " + dir.filePath("no/folder/x.csv") + "\n");
}

TEST_F(WatchCommand, AGatewayWithoutAnswerHasItsRowsMarkedAndTheOthersGoOn)
{
    // The rule given to Start targets the DF1 gateway so that it gives no answer for the whole
    // run.
    Start({"http,*,close,lasting,gw=" + test::kDF1Mac});
    const auto run = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "3", "--interval", "200"});
    // The run still ends with kExitOk because the Modbus gateway answers; the silent gateway only
    // marks its own rows.
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    // Said once, though it is tried again each tick.
    EXPECT_EQ(run.err, Host(test::kDF1Mac) + ": No Response from Device. Check the connection and try again.\n");
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (const QString& text : lines) {
        EXPECT_TRUE(text.contains(Host() + "/LEVEL=")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(Host(test::kDF1Mac) + "/N7_0: no response")) << text.toStdString();
    }
    // Counts connect requests reaching the DF1 gateway. --count 3 gives three ticks with one
    // GETDEVICE each, although the error is printed only once.
    int asked = 0;
    for (const std::string& body : test::JournalBodies(*sim, test::kDF1Mac))
        asked += body.rfind("GETDEVICE", 0) == 0;
    EXPECT_EQ(asked, 3) << "tried again each tick";
}

TEST_F(WatchCommand, AGatewayThatAnswersLaterIsWatchedFromThen)
{
    Start({"http,GETDEVICE,close,gw=" + test::kDF1Mac});  // the first connect only
    const auto run = Watch({TwoGatewayPlan(), "--password", "admin", "--count", "2", "--interval", "200"});
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("/N7_0: no response")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(Host(test::kDF1Mac) + "/N7_0=")) << lines[1].toStdString();
}

TEST_F(WatchCommand, ExitCodes)
{
    Start();
    // Nothing answers at this port, so the only row gets no response. --timeout 2000 bounds each
    // wait.
    const test::ClosedPort closed;
    const QString nowhere = QString("127.0.0.1:%1").arg(closed.Port());
    const QString silent = File("silent.csv", ("address,tag\n" + nowhere + ",LEVEL\n").toUtf8());
    // When every gateway stays silent the exit code is kExitNoResponse, unlike the partial case
    // above, which ends with kExitOk.
    const auto none = Watch({silent, "--count", "2", "--interval", "200", "--timeout", "2000"});
    EXPECT_EQ(none.code, kExitNoResponse);
    EXPECT_TRUE(none.err.endsWith("No Response from Device. Check the connection and try again.\n"))
        << none.err.toStdString();
    // Even with no answer, a line is printed per tick: two newlines for --count 2.
    EXPECT_EQ(none.out.count('\n'), 2);

    // A wrong password given in the plan itself makes the connect refused, giving kExitRefused.
    const QString wrong = File("wrong.csv", ("address,password,tag\n" + Host() + ",nope,LEVEL\n").toUtf8());
    const auto refused = Watch({wrong, "--count", "1"});
    EXPECT_EQ(refused.code, kExitRefused);
    EXPECT_EQ(refused.err, Host() + ": Unable to connect to Device. Wrong Password.\n");

    // The gateway without a password: no --password needed.
    const QString open = File("open.csv", ("address,tag\n" + Host(test::kModbusEmptyPwdMac) + ",X\n").toUtf8());
    // A tag missing from the gateway is reported on standard error and in its cell, yet the run
    // exits with kExitOk.
    const auto noTags = Watch({open, "--count", "1"});
    EXPECT_EQ(noTags.code, kExitOk) << noTags.err.toStdString();
    EXPECT_EQ(noTags.err, Host(test::kModbusEmptyPwdMac) + "/X: tag not found on the gateway\n");
    EXPECT_TRUE(noTags.out.trimmed().endsWith("/X: tag not found on the gateway")) << noTags.out.toStdString();

    const QString plan = TwoGatewayPlan();
    // Each argument list must be rejected as usage: no file, two files, an interval of 199 or
    // 60001 ms (other tests run at 200), a count of 0, and a timeout that is not a number.
    for (const QStringList& usage : {QStringList{}, QStringList{plan, plan}, QStringList{plan, "--interval", "199"},
                                     QStringList{plan, "--interval", "60001"}, QStringList{plan, "--count", "0"},
                                     QStringList{plan, "--timeout", "x"}}) {
        const auto run = Watch(usage);
        EXPECT_EQ(run.code, kExitUsage) << usage.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("usage: qvsctl watch FILE")) << run.err.toStdString();
    }
}

TEST_F(WatchCommand, AFileThatCannotBeReadSaysWhereAndWhy)
{
    // Each case pairs a file's text with the reason expected right after the file's path in the
    // error.
    const struct {
        QByteArray text;
        QString reason;
    } cases[] = {
        {"", ": empty plan"},
        {"address,remote,password\n1.2.3.4,,\n", ": the header has no \"tag\" column (address,remote,password,tag)"},
        {"tag,password\nLEVEL,\n", ": the header has no \"address\" column (address,remote,password,tag)"},
        {"address,tag\n1.2.3.4,LEVEL\n\n,X\n", ": line 4 has no address"},
        {"address,tag\n1.2.3.4,\n", ": line 2 has no tag"},
        {"address,password,tag\n1.2.3.4,a,X\n1.2.3.4,b,Y\n", ": line 3 gives another password for a gateway of an earlier line"},
        {"address,tag\n\"1.2.3.4,X\n", ": Line 2: " /* the CSV reader's own reason follows */},
        {"address,tag\n", ": no tag to watch"},
        {"[WATCH]\nVERSION=1\n[GATEWAY1]\nIP=\n", ": Line 4: IP is empty"},
        {"[WATCH]\nVERSION=1\n[ROW1]\nGATEWAY=1\n", ": Line 4: GATEWAY 1 names no [GATEWAYn] of the file"},
        {"[WATCH]\nVERSION=1\n", ": no tag to watch"},
    };
    for (const auto& c : cases) {
        const QString path = File("bad.txt", c.text);
        const auto run = Watch({path, "--count", "1"});
        // A plan that cannot be read is a usage error, found before any output, so standard output
        // stays empty.
        EXPECT_EQ(run.code, kExitUsage) << c.text.toStdString();
        EXPECT_TRUE(run.err.startsWith(path + c.reason)) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
    // A path that does not exist gets a shorter message with no reason after it.
    const auto missing = Watch({dir.filePath("none.csv"), "--count", "1"});
    EXPECT_EQ(missing.code, kExitUsage);
    EXPECT_EQ(missing.err, "cannot read " + dir.filePath("none.csv") + "\n");
}

TEST_F(WatchCommand, AWatchFileSavedByTheWindowIsWatchedWithItsInterval)
{
    Start();
    // Builds the list as the window saves it. Rows are added with DF1 first, so that is the column
    // order in the CSV, not the order in which the gateways were added.
    monitor::TWatchList list;
    TDeviceData modbus, df1;
    modbus.IP = Host().toStdString();
    df1.IP = Host(test::kDF1Mac).toStdString();
    const size_t a = list.AddGateway(modbus);
    const size_t b = list.AddGateway(df1);
    list.AddRow(b, 1, "F8_1", monitor::TagKind::Real);
    list.AddRow(a, 1, "TEMP", monitor::TagKind::Real);
    list.AddRow(a, 4, "GONE", monitor::TagKind::Digital);  // no longer on the gateway
    // No --interval is given below, so the 300 ms must come from the saved file.
    list.SetIntervalMs(300);
    const QString path = dir.filePath("plant.qvw");
    ASSERT_TRUE(monitor::SaveWatchFile(list, path.toStdString()));

    const auto run = Watch({path, "--password", "admin", "--count", "2", "--csv", "-"});
    ASSERT_EQ(run.code, kExitOk) << run.err.toStdString();
    EXPECT_EQ(run.err, Host() + "/GONE: tag not found on the gateway\n");
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // Real rows are headed as Float.
    EXPECT_EQ(lines[0], QString("time,%2/F8_1 (Float),%1/TEMP (Float),%1/GONE (Digital)").arg(Host(), Host(test::kDF1Mac)));
    for (const QString& text : lines.mid(1)) {
        const QStringList cells = text.split(',');
        ASSERT_EQ(cells.size(), 4);
        const QDateTime time = QDateTime::fromString(cells[0], Qt::ISODateWithMs);
        EXPECT_TRUE(time.isValid());
        bool real = false;
        cells[1].toDouble(&real);
        EXPECT_TRUE(real) << text.toStdString();
        cells[2].toDouble(&real);
        EXPECT_TRUE(real) << text.toStdString();
        // The tag missing from the gateway leaves its cell empty in every row.
        EXPECT_EQ(cells[3], "");
    }
    // The file's interval: from the end of one tick to the start of the next.
    const QDateTime first = QDateTime::fromString(lines[1].section(',', 0, 0), Qt::ISODateWithMs);
    const QDateTime second = QDateTime::fromString(lines[2].section(',', 0, 0), Qt::ISODateWithMs);
    // The wait runs from the end of a tick, so the starts of two ticks are at least 300 ms apart,
    // plus however long the first tick took.
    EXPECT_GE(first.msecsTo(second), 300);
}

// The real program, ended by Ctrl+C (SIGINT) while it runs without a tick count.
TEST_F(WatchCommand, WatchEndsCleanlyOnInterrupt)
{
    Start();
    // Runs the real program with no --count, so only the interrupt ends it.
    const test::InterruptedRun run =
        test::RunUntilInterrupted({"watch", TwoGatewayPlan(), "--password", "admin", "--interval", "200"}, 2);
    const QByteArray& out = run.Out;
    ASSERT_TRUE(run.Reached) << out.toStdString();
    ASSERT_TRUE(run.Ended);
    // SIGINT must lead to a normal exit with kExitOk, not termination by the signal.
    EXPECT_EQ(run.Status, QProcess::NormalExit);
    EXPECT_EQ(run.Code, kExitOk) << run.Err.toStdString();
    // Ending on a newline shows the last line was written whole before the exit; every complete
    // line holds the LEVEL cell.
    EXPECT_TRUE(out.endsWith('\n'));
    for (const QByteArray& line : out.trimmed().split('\n'))
        EXPECT_TRUE(line.contains("/LEVEL=")) << line.toStdString();
}

}  // namespace
}  // namespace qvs::cli
