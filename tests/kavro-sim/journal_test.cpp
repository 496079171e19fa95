/*
 * Tests Journal's two ways of keeping lines and its cap on kept entries. HttpEntry and UdpEntry
 * build the entries passed to Record. Lines returns the kept entries as JSON lines, each one ended
 * by a line feed, which the tests parse with QJsonDocument. A journal opened with an empty path
 * keeps its lines in memory. One opened with a file path writes the same bytes to the file. A
 * journal used without Open still records and returns lines.
 */
#include "journal.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace qvs::sim {
namespace {

Journal::Entry HttpEntry()
{
    Journal::Entry entry;
    entry.Transport = "http";
    entry.Gateway = "00:60:35:0A:00:01";
    entry.Peer = "127.0.0.1:40000";
    entry.Endpoint = "127.0.0.1:8080";
    entry.RequestLine = "POST /admpost.cgi HTTP/1.0";
    entry.Headers = {{"Host", "127.0.0.1"}, {"Content-Type", "text/x-qprot"}};
    // The explicit length of 12 keeps the 0xff byte and CR LF. The test expects them back
    // unchanged through toLatin1.
    entry.Body = QByteArray("GETDEVICE\xff\r\n", 12);
    entry.Note = "truncated";
    return entry;
}

Journal::Entry UdpEntry()
{
    // There is no Gateway, RequestLine or Headers here, so the test can check that these keys are
    // left out instead of written empty.
    Journal::Entry entry;
    entry.Transport = "udp";
    entry.Peer = "127.0.0.1:40001";
    entry.Endpoint = "127.0.0.1:5005";
    entry.Body = "QUERY";
    return entry;
}

// A journal kept in memory writes its lines when it is read; what they say is what was
// recorded, at the time it was recorded, byte for byte as a journal file has it.
TEST(Journal, LinesReadLaterSayWhatAndWhenTheFileSays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Journal toFile;
    Journal inMemory;
    ASSERT_TRUE(toFile.Open(folder.filePath("journal.ndjson"), nullptr));
    ASSERT_TRUE(inMemory.Open("", nullptr));

    // before and after bracket only the in-memory Record, so its time stamp must fall between the
    // two.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    inMemory.Record(HttpEntry());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    toFile.Record(HttpEntry());
    inMemory.Record(UdpEntry());
    toFile.Record(UdpEntry());
    // The sleep puts the reading clearly later than the recording, so a time taken when Lines is
    // read would fall after `after` and fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));

    const QList<QByteArray> lines = inMemory.Lines().split('\n');
    ASSERT_EQ(lines.size(), 3) << "two lines, each ended by a line feed";
    EXPECT_TRUE(lines[2].isEmpty());
    const QJsonObject http = QJsonDocument::fromJson(lines[0]).object();
    const QDateTime time = QDateTime::fromString(http["time"].toString(), Qt::ISODateWithMs);
    ASSERT_TRUE(time.isValid()) << lines[0].toStdString();
    EXPECT_GE(time.toMSecsSinceEpoch(), before);
    EXPECT_LE(time.toMSecsSinceEpoch(), after) << "the time of the request, not of the reading";
    EXPECT_EQ(http["transport"].toString(), "http");
    EXPECT_EQ(http["gateway"].toString(), "00:60:35:0A:00:01");
    EXPECT_EQ(http["request"].toString(), "POST /admpost.cgi HTTP/1.0");
    EXPECT_EQ(http["headers"].toArray().size(), 2);
    EXPECT_EQ(http["body"].toString().toLatin1(), QByteArray("GETDEVICE\xff\r\n", 12));
    EXPECT_EQ(http["note"].toString(), "truncated");
    const QJsonObject udp = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_FALSE(udp.contains("gateway"));
    EXPECT_FALSE(udp.contains("request"));
    EXPECT_EQ(udp["body"].toString(), "QUERY");

    QFile written(folder.filePath("journal.ndjson"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = written.readAll();
    EXPECT_EQ(toFile.Lines(), fileBytes) << "a journal file and its kept lines are the same";
    // The two journals differ only in their times.
    auto timeless = [](QByteArray text) {
        QList<QByteArray> out;
        for (const QByteArray& line : text.split('\n')) {
            QJsonObject object = QJsonDocument::fromJson(line).object();
            object.remove("time");
            out.append(QJsonDocument(object).toJson(QJsonDocument::Compact));
        }
        return out;
    };
    EXPECT_EQ(timeless(inMemory.Lines()), timeless(fileBytes));
}

TEST(Journal, KeepsTheLastEntriesOnly)
{
    Journal journal;
    // Bodies run from 0 to kMaxKept+4. Only the last kMaxKept are kept, so the first kept body is
    // "5", and the split gives kMaxKept+1 parts because of the final line feed.
    for (size_t i = 0; i < Journal::kMaxKept + 5; ++i) {
        Journal::Entry entry = UdpEntry();
        entry.Body = QByteArray::number(static_cast<qulonglong>(i));
        journal.Record(entry);
    }
    const QList<QByteArray> lines = journal.Lines().split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(Journal::kMaxKept + 1));
    EXPECT_EQ(QJsonDocument::fromJson(lines.front()).object()["body"].toString(), "5");
    EXPECT_EQ(QJsonDocument::fromJson(lines[lines.size() - 2]).object()["body"].toString(),
              QString::number(Journal::kMaxKept + 4));
}

}  // namespace
}  // namespace qvs::sim
