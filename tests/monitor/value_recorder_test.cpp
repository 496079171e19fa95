/*
 * Checks how recorded readings become CSV lines. Each row starts with an ISO 8601 time with
 * milliseconds and its UTC offset (Z at zero), and a field holding a comma, a quote or a line
 * break is quoted, with inner quotes doubled. The recorder appends to its file, writes the header
 * only when the file is new, refuses rows while closed, and refuses paths it cannot write.
 */
#include "value_recorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qvs::monitor {
namespace {

QDateTime At(int offsetSeconds)
{
    // The time is fixed and only its UTC offset in seconds varies, so each expected timestamp is
    // known in advance.
    return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 25), QTimeZone(offsetSeconds));
}

TEST(CsvLine, QuotesWhatNeedsIt)
{
    const struct {
        TRecordRow row;
        std::string line;
    } cases[] = {
        {{At(3600), "LEVEL", "42", "Reading - OK", "No"}, "2026-03-05T14:07:09.025+01:00,LEVEL,42,Reading - OK,No"},
        {{At(-18000), "a,b", "2,5", "say \"hi\"", ""},
         "2026-03-05T14:07:09.025-05:00,\"a,b\",\"2,5\",\"say \"\"hi\"\"\","},
        {{At(0), "T", "", "x\r\ny", "IN ALARM"}, "2026-03-05T14:07:09.025Z,T,,\"x\r\ny\",IN ALARM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvLine(c.row), c.line);
}

TEST(ValueRecorder, AppendsAndWritesTheHeaderOnlyToANewFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("values.csv").toStdString();
    TValueRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    EXPECT_TRUE(recorder.Record({At(0), "A", "1", "s", "No"}));
    recorder.Close();
    // Once closed, the recorder refuses a row, and that row never reaches the file.
    EXPECT_FALSE(recorder.Record({At(0), "lost", "1", "s", "No"}));
    ASSERT_TRUE(recorder.Open(path));
    EXPECT_TRUE(recorder.Record({At(0), "B", "2", "s", "No"}));
    recorder.Close();

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray zulu = "2026-03-05T14:07:09.025Z";
    EXPECT_EQ(file.readAll(), "time,tag,value,status,alarm\n" + zulu + ",A,1,s,No\n" + zulu + ",B,2,s,No\n");
}

TEST(ValueRecorder, AFileThatCannotBeWrittenIsRefused)
{
    QTemporaryDir dir;
    TValueRecorder recorder;
    EXPECT_FALSE(recorder.Open(dir.filePath("no/such/folder/values.csv").toStdString()));
    EXPECT_FALSE(recorder.IsOpen());
}

// A file that opens but takes no header (a full disk) is closed at once and refused, so no row
// follows and the window is told once.
TEST(ValueRecorder, AFileThatTakesNoHeaderIsClosedAndRefused)
{
    TValueRecorder recorder;
    EXPECT_FALSE(recorder.Open("/dev/full"));
    EXPECT_FALSE(recorder.IsOpen());
    // A refused open leaves no path behind.
    EXPECT_EQ(recorder.Path(), "");
    EXPECT_FALSE(recorder.Record({At(0), "A", "1", "s", "No"}));
}

}  // namespace
}  // namespace qvs::monitor
