// The watch list and its file: gateways and rows, the tag-list check, saving and reading back,
// and the reasons a damaged file gives.
#include "watch_file.h"
#include "watch_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvs::monitor {
namespace {

TDeviceData Gateway(const std::string& ip, const std::string& remote = "")
{
    // Every field is set, the password included, so the tests can see which fields a list or a
    // file keeps.
    TDeviceData device;
    device.Name = "Kavro-10-MB";
    device.Host = "boiler-room";
    device.MAC = "00:60:35:0A:00:01";
    device.Version = "2.0.7";
    device.IP = ip;
    device.RemoteHost = remote;
    device.User = "admin";
    device.Password = "secret-pw";
    device.Flavour = 1;
    device.IsKavro = true;
    return device;
}

// What a row is, without the id the list gave it.
struct RowContent {
    size_t Gateway;
    int TagIndex;
    std::string TagName;
    TagKind Kind;
    bool OnChart;
    ChartAxis Axis;
    Rgb Colour;
    // Defaulted equality compares rows field by field, without the list's ids.
    bool operator==(const RowContent&) const = default;
};

std::vector<RowContent> Contents(const TWatchList& list)
{
    std::vector<RowContent> rows;
    for (const TWatchRow& r : list.Rows())
        rows.push_back({r.Gateway, r.TagIndex, r.TagName, r.Kind, r.OnChart, r.Axis, r.Colour});
    return rows;
}

// Two gateways, one reached by remote search, rows of both in mixed order with every field set.
TWatchList TwoGatewayList()
{
    TWatchList list;
    const size_t a = list.AddGateway(Gateway("10.77.0.11"));
    const size_t b = list.AddGateway(Gateway("10.77.0.13", "plant.example:8080"));
    list.AddRow(a, 0, "LEVEL", TagKind::Integer);
    // The name mixes a comma, an equals sign, a backslash and CRLF, so saving must escape them and
    // reading must undo that.
    const unsigned temp = list.AddRow(b, 1, "T,=\\x\r\n", TagKind::Real);
    const unsigned pump = list.AddRow(a, 3, "PUMP", TagKind::Digital);
    list.Row(temp)->Axis = ChartAxis::Right;
    list.Row(pump)->OnChart = false;
    list.Row(pump)->Colour = Rgb{1, 2, 254};
    list.SetIntervalMs(250);
    list.SetSpanSeconds(600);
    return list;
}

TEST(WatchList, AGatewayReachedTheSameWayIsOneGatewayAndKeepsNoPassword)
{
    TWatchList list;
    // A gateway is known by its IP together with its remote host, so the same IP reached through a
    // remote counts as a new gateway.
    EXPECT_EQ(list.AddGateway(Gateway("10.77.0.11")), 0u);
    EXPECT_EQ(list.AddGateway(Gateway("10.77.0.12")), 1u);
    EXPECT_EQ(list.AddGateway(Gateway("10.77.0.11", "far.example")), 2u);
    TDeviceData again = Gateway("10.77.0.11");
    again.Version = "2.0.8";
    // Adding a known gateway again returns its index and takes its new details, as the version
    // shows.
    EXPECT_EQ(list.AddGateway(again), 0u);
    ASSERT_EQ(list.Gateways().size(), 3u);
    EXPECT_EQ(list.Gateways()[0].Version, "2.0.8");
    for (const TDeviceData& gateway : list.Gateways())
        EXPECT_EQ(gateway.Password, "");
}

TEST(WatchList, RowsGetIdsColoursAndTheirColumnTitle)
{
    TWatchList list = TwoGatewayList();
    ASSERT_EQ(list.Rows().size(), 3u);
    // The first two rows get series colours 0 and 1.
    EXPECT_EQ(list.Rows()[0].Colour, SeriesColour(0));
    EXPECT_EQ(list.Rows()[1].Colour, SeriesColour(1));
    EXPECT_NE(SeriesColour(0), SeriesColour(1));
    // A title reads address/tag (Kind); for a gateway not reached remotely, the IP is the address.
    EXPECT_EQ(list.ColumnTitle(list.Rows()[0]), "10.77.0.11/LEVEL (Integer)");
    EXPECT_EQ(list.ColumnTitle(list.Rows()[2]), "10.77.0.11/PUMP (Digital)");
    // A remote gateway is named as it is reached; a row not found yet has no kind to show.
    const unsigned typed = list.AddRow(1, -1, "FLOW", TagKind::Integer);
    EXPECT_EQ(list.ColumnTitle(*list.Row(typed)), "plant.example:8080/FLOW");
    // A gateway index the list does not hold gets 0 instead of an id.
    EXPECT_EQ(list.AddRow(7, 0, "X", TagKind::Integer), 0u);
}

TEST(WatchList, RemovingAGatewaysLastRowRemovesTheGatewayAndMovingKeepsRows)
{
    TWatchList list = TwoGatewayList();
    const unsigned level = list.Rows()[0].Id, temp = list.Rows()[1].Id, pump = list.Rows()[2].Id;
    // MoveRow takes positions, not ids: the third row moves to the front.
    ASSERT_TRUE(list.MoveRow(2, 0));
    EXPECT_EQ(list.Rows()[0].Id, pump);
    EXPECT_EQ(list.Rows()[1].Id, level);
    // With three rows, position 3 is past the end, so the move is refused.
    EXPECT_FALSE(list.MoveRow(0, 3));
    ASSERT_TRUE(list.RemoveRow(pump));
    ASSERT_TRUE(list.RemoveRow(level));
    EXPECT_FALSE(list.RemoveRow(level));
    ASSERT_EQ(list.Gateways().size(), 1u);
    EXPECT_EQ(list.Gateways()[0].IP, "10.77.0.13");
    EXPECT_EQ(list.Row(temp)->Gateway, 0u);
    // Ids are never given twice.
    EXPECT_GT(list.AddRow(0, 0, "N", TagKind::Integer), pump);
}

TEST(WatchList, IntervalAndSpanStayInTheirRanges)
{
    TWatchList list;
    // The interval defaults to 1000 ms and the span to 60 s. An interval outside 200 to 60000 ms
    // or a span outside 60 to 3600 s is refused.
    EXPECT_EQ(list.IntervalMs(), 1000);
    EXPECT_EQ(list.SpanSeconds(), 60);
    EXPECT_FALSE(list.SetIntervalMs(199));
    EXPECT_FALSE(list.SetIntervalMs(60001));
    EXPECT_TRUE(list.SetIntervalMs(200));
    EXPECT_TRUE(list.SetIntervalMs(60000));
    EXPECT_EQ(list.IntervalMs(), 60000);
    EXPECT_FALSE(list.SetSpanSeconds(59));
    EXPECT_FALSE(list.SetSpanSeconds(3601));
    EXPECT_TRUE(list.SetSpanSeconds(3600));
}

TEST(WatchList, ATagListKeepsRowsByNameAndReturnsThoseWhoseTagIsGone)
{
    const std::vector<TTagConfigInfo> tags = {
        {"TEMP", TagKind::Real}, {"LEVEL", TagKind::Real}, {"*", TagKind::Digital}, {"7", TagKind::Integer}};
    const struct {
        int index;
        std::string name;
        bool gone;
        int newIndex;
        std::string newName;
        TagKind newKind;
    } cases[] = {
        {1, "TEMP", false, 0, "TEMP", TagKind::Real},    // reordered: follows the name
        {1, "LEVEL", false, 1, "LEVEL", TagKind::Real},  // still there; the kind is the list's
        {3, "FLOW", true, 3, "FLOW", TagKind::Integer},  // gone: the row is left as it was
        {9, "PUMP", true, 9, "PUMP", TagKind::Integer},  // gone, index past the end
        {-1, "LEVEL", false, 1, "LEVEL", TagKind::Real}, // typed by name
        {-1, "2", false, 2, "*", TagKind::Digital},      // typed by index
        {-1, "7", false, 3, "7", TagKind::Integer},      // a name that looks like an index wins
        {-1, "NONE", true, -1, "NONE", TagKind::Integer},
    };
    // A row keeps its tag by name and takes the list's index and kind. A row whose name is gone
    // keeps its old fields and is returned by id. A row with index -1 is matched by name first and
    // then by its text as an index, which then takes the list's name ("2" becomes "*").
    for (const auto& c : cases) {
        TWatchList list;
        list.AddGateway(Gateway("a"));
        list.AddGateway(Gateway("b"));
        const unsigned id = list.AddRow(0, c.index, c.name, TagKind::Integer);
        const unsigned other = list.AddRow(1, 5, "ELSEWHERE", TagKind::Integer);
        // Only gateway 0's rows are checked; the row on gateway 1 keeps index 5 even though the
        // list has no index 5.
        const std::vector<unsigned> gone = ApplyTagList(list, 0, tags);
        EXPECT_EQ(gone, c.gone ? std::vector<unsigned>{id} : std::vector<unsigned>{}) << c.name;
        EXPECT_EQ(list.Row(id)->TagIndex, c.newIndex) << c.name;
        EXPECT_EQ(list.Row(id)->TagName, c.newName) << c.name;
        EXPECT_EQ(list.Row(id)->Kind, c.newKind) << c.name;
        EXPECT_EQ(list.Row(other)->TagIndex, 5) << "another gateway's row is not touched";
    }
}

TEST(WatchFile, SavedAndReadBackWithoutAnyPassword)
{
    const TWatchList list = TwoGatewayList();
    QTemporaryDir dir;
    const std::string path = dir.filePath("plant.qvw").toStdString();
    ASSERT_TRUE(SaveWatchFile(list, path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The saved bytes hold neither the password nor any key that looks like one.
    EXPECT_FALSE(bytes.contains("secret-pw"));
    EXPECT_FALSE(bytes.toUpper().contains("PASSWORD"));
    EXPECT_FALSE(bytes.toUpper().contains("PWD"));

    const TWatchFileRead read = OpenWatchFile(path);
    ASSERT_TRUE(read.List) << WatchFileError(read);
    // Rows, settings and gateway details come back as they were saved, with an empty password.
    EXPECT_EQ(Contents(*read.List), Contents(list));
    EXPECT_EQ(read.List->IntervalMs(), 250);
    EXPECT_EQ(read.List->SpanSeconds(), 600);
    ASSERT_EQ(read.List->Gateways().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TDeviceData& saved = list.Gateways()[i];
        const TDeviceData& back = read.List->Gateways()[i];
        EXPECT_EQ(back.IP, saved.IP);
        EXPECT_EQ(back.RemoteHost, saved.RemoteHost);
        EXPECT_EQ(back.MAC, saved.MAC);
        EXPECT_EQ(back.Name, saved.Name);
        EXPECT_EQ(back.Host, saved.Host);
        EXPECT_EQ(back.Version, saved.Version);
        EXPECT_EQ(back.Flavour, saved.Flavour);
        EXPECT_EQ(back.Password, "");
    }
    // Writing the read list again gives the same text, so reading loses nothing that saving wrote.
    EXPECT_EQ(WatchFileText(*read.List), WatchFileText(list));
}

TEST(WatchFile, ARowNamedOnlyByItsTagIsFoundLater)
{
    TWatchList list;
    list.AddGateway(Gateway("10.0.0.1"));
    list.AddRow(0, -1, "LEVEL", TagKind::Integer);
    const std::string text = WatchFileText(list);
    // A row with index -1 is saved without a TAG key and reads back as -1, to be found by name
    // later.
    EXPECT_EQ(text.find("TAG="), std::string::npos);
    const TWatchFileRead read = ReadWatchFile(text);
    ASSERT_TRUE(read.List) << WatchFileError(read);
    EXPECT_EQ(read.List->Rows()[0].TagIndex, -1);
    EXPECT_EQ(read.List->Rows()[0].TagName, "LEVEL");
}

TEST(WatchFile, ADamagedFileSaysWhichLineAndWhy)
{
    const std::string head = "[WATCH]\nVERSION=1\n";
    const std::string gateway = "[GATEWAY1]\nIP=10.0.0.1\n";
    const std::string row = "[ROW1]\nGATEWAY=1\nTAG=0\nNAME=LEVEL\nKIND=Integer\n";
    const struct {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"", 0, "not a watch list: the file does not begin with [WATCH]"},
        {"address,remote,password,tag\n", 1, "not a watch list: the file does not begin with [WATCH]"},
        {"\n[GATEWAY1]\n", 2, "not a watch list: the file does not begin with [WATCH]"},
        {"[WATCH]\n", 1, "[WATCH] has no VERSION"},
        {"[WATCH]\nVERSION=2\n", 2, "version 2 is not one this program reads"},
        {head + "INTERVAL=199\n", 3, "INTERVAL is not a number from 200 to 60000"},
        {head + "INTERVAL=1e3\n", 3, "INTERVAL is not a number from 200 to 60000"},
        {head + "SPAN=3601\n", 3, "SPAN is not a number from 60 to 3600"},
        {head + "COLOUR=#000000\n", 3, "unknown key COLOUR in [WATCH]"},
        {head + "just words\n", 3, "not KEY=VALUE"},
        {head + "VERSION=1\n", 3, "VERSION given twice"},
        {head + "[PLOT1]\n", 3, "unknown section [PLOT1]"},
        {head + "[ROW01]\n", 3, "unknown section [ROW01]"},
        {head + gateway + "[GATEWAY1]\n", 5, "section [GATEWAY1] appears twice"},
        {head + "[GATEWAY1]\nREMOTE=x\n", 3, "[GATEWAY1] has no IP"},
        {head + "[GATEWAY1]\nIP=\n", 4, "IP is empty"},
        {head + gateway + "FLAVOUR=3\n", 5, "FLAVOUR is not a number from 0 to 2"},
        {head + gateway + "PASSWORD=admin\n", 5, "unknown key PASSWORD in [GATEWAY1]"},
        {head + gateway + "[ROW1]\nTAG=0\nNAME=A\nKIND=Integer\n", 5, "[ROW1] has no GATEWAY"},
        {head + gateway + "[ROW1]\nGATEWAY=2\n", 6, "GATEWAY 2 names no [GATEWAYn] of the file"},
        {head + gateway + "[ROW1]\nGATEWAY=1\nTAG=128\n", 7, "TAG is not a number from 0 to 127"},
        {head + gateway + "[ROW1]\nGATEWAY=1\nTAG=0\n", 5, "[ROW1] has no NAME"},
        {head + gateway + "[ROW1]\nGATEWAY=1\nTAG=0\nNAME=A\n", 5, "[ROW1] has no KIND"},
        {head + gateway + "[ROW1]\nGATEWAY=1\nTAG=0\nNAME=A\nKIND=Real\n", 9, "KIND is not Digital, Integer or Float"},
        {head + gateway + row + "CHART=yes\n", 10, "CHART is not 1 or 0"},
        {head + gateway + row + "AXIS=Top\n", 10, "AXIS is not Left or Right"},
        {head + gateway + row + "COLOUR=red\n", 10, "COLOUR is not of the form #RRGGBB"},
        {head + gateway + row + "COLOUR=#12345G\n", 10, "COLOUR is not of the form #RRGGBB"},
        {head + gateway + "[ROW1]\nGATEWAY=1\nNAME=A\\t\n", 7, "unknown escape \\t"},
    };
    for (const auto& c : cases) {
        const TWatchFileRead read = ReadWatchFile(c.text);
        EXPECT_FALSE(read.List) << c.text;
        EXPECT_EQ(read.Line, c.line) << c.text;
        EXPECT_EQ(read.Reason, c.reason) << c.text;
    }
    // The same file sound, with CRLF, comments and blank lines, reads.
    std::string sound = "; watch of the boiler\r\n\r\n" + head + gateway + row + "AXIS=Right\r\nCOLOUR=#00ff80\n";
    // The reader skips ';' comment lines and blank lines, accepts CRLF endings, and reads
    // lower-case hex digits in a colour.
    const TWatchFileRead read = ReadWatchFile(sound);
    ASSERT_TRUE(read.List) << WatchFileError(read);
    EXPECT_EQ(read.List->Rows()[0].Axis, ChartAxis::Right);
    EXPECT_EQ(read.List->Rows()[0].Colour, (Rgb{0, 255, 128}));
    // WatchFileError puts the line number before the reason.
    EXPECT_EQ(WatchFileError({std::nullopt, 4, "IP is empty"}), "Line 4: IP is empty");
}

TEST(WatchFile, FilesThatCannotBeReadAndTheKindOfText)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath("none.qvw").toStdString();
    // A file that does not exist is reported by its path.
    EXPECT_EQ(WatchFileError(OpenWatchFile(missing)), "cannot read " + missing);
    const std::string big = dir.filePath("big.qvw").toStdString();
    QFile file(QString::fromStdString(big));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file one byte over kMaxWatchFileBytes is refused because of its size.
    file.write(QByteArray(static_cast<int>(kMaxWatchFileBytes) + 1, ';'));
    file.close();
    EXPECT_EQ(OpenWatchFile(big).Reason, big + " is larger than a watch list can be");
    // Saving into a folder that does not exist fails.
    EXPECT_FALSE(SaveWatchFile(TWatchList(), dir.filePath("no/folder/x.qvw").toStdString()));

    // The first non-blank line, with spaces and CR trimmed, must be [WATCH]; empty text is not a
    // watch list.
    EXPECT_TRUE(IsWatchFileText("\n  [WATCH] \r\nVERSION=1\n"));
    EXPECT_FALSE(IsWatchFileText("address,remote,password,tag\n"));
    EXPECT_FALSE(IsWatchFileText(""));
}

}  // namespace
}  // namespace qvs::monitor
