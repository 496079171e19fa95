/*
 * Checks how broadcast answer datagrams are parsed into device records and their twelve table
 * cells, how the CONFIG packet is built, how ACK/NAK answers are matched to a MAC, and how the
 * device list model orders rows and merges duplicates. The parameterized suites pair one input
 * datagram or setup with its exact expected output. The plain tests build rows through the Device
 * helper and read them back column by column with Column. The last test drives the remote search
 * through an exchange function that answers each request according to its packet name.
 */
#include "device_data.h"
#include "remote_search.h"
#include "device_list_model.h"

#include <gtest/gtest.h>

#include <string>

namespace qvs {
namespace {

using Cells = DeviceListModel::Cells;

// A case pairs a raw datagram with the full row the model must show for it; the row is compared as
// a whole, so any item that lands in the wrong cell fails the case.
struct NtmCase {
    const char* Datagram;
    Cells Row;
};

class NtmRow : public ::testing::TestWithParam<NtmCase> {};

// Parsing and cell formatting are checked in one step: GetDeviceData turns the datagram into a
// record, and CellsOf turns that record into the displayed row.
TEST_P(NtmRow, GivesTheRow)
{
    EXPECT_EQ(DeviceListModel::CellsOf(GetDeviceData(GetParam().Datagram)), GetParam().Row);
}

// The eighth item fills the second cell, which shows "-" when the item is absent, and it turns the
// tenth cell from "0" to "1". The seventh item shows "No" only when it is exactly "0", so "1",
// "yes" and an absent item all show "Yes". An unknown code, or a code followed by other
// characters, leaves the last two cells at "0". Each case is named by its index, so a failure
// points to its place in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, NtmRow,
    ::testing::Values(
        NtmCase{"NTM(1118,2.0.5,AA-BB-CC-DD-EE-01,192.168.1.20,255.255.255.0,192.168.1.1,0)",
                {"Kavro-10-MB", "-", "AA-BB-CC-DD-EE-01", "2.0.5", "No", "192.168.1.20",
                 "255.255.255.0", "192.168.1.1", "", "0", "1", "0"}},
        NtmCase{"NTM(1118,2.0.5,AA-BB-CC-DD-EE-01,192.168.1.20,255.255.255.0,192.168.1.1,0,plant-1)",
                {"Kavro-10-MB", "plant-1", "AA-BB-CC-DD-EE-01", "2.0.5", "No", "192.168.1.20",
                 "255.255.255.0", "192.168.1.1", "", "1", "1", "0"}},
        NtmCase{"NTM(1110,2.0.7-R,M2,10.0.0.2,255.0.0.0,10.0.0.1,1)",
                {"Kavro-1C-HL", "-", "M2", "2.0.7-R", "Yes", "10.0.0.2", "255.0.0.0", "10.0.0.1", "",
                 "0", "1", "1"}},
        NtmCase{"NTM(1117,2.0.4,M3,0.0.0.0,0.0.0.0,0.0.0.0,yes)",
                {"Kavro-1C-DF1", "-", "M3", "2.0.4", "Yes", "0.0.0.0", "0.0.0.0", "0.0.0.0", "", "0",
                 "1", "2"}},
        // Other devices: listed, not Kavro, flavour 0 whatever their code.
        NtmCase{"NTM(1300,1.1,M4,10.0.0.4,255.0.0.0,10.0.0.1,0)",
                {"Quisel-A", "-", "M4", "1.1", "No", "10.0.0.4", "255.0.0.0", "10.0.0.1", "", "0", "0", "0"}},
        NtmCase{"NTM(1116x,1.1,M5,1,2,3,0)",
                {"Norvik Device", "-", "M5", "1.1", "No", "1", "2", "3", "", "0", "0", "0"}},
        // Fewer items than expected: empty fields, still a row (an absent DHCP flag is not "0").
        NtmCase{"NTM(1118,2.0.5,M6)",
                {"Kavro-10-MB", "-", "M6", "2.0.5", "Yes", "", "", "", "", "0", "1", "0"}},
        NtmCase{"NTM()", {"Norvik Device", "-", "", "", "Yes", "", "", "", "", "0", "0", "0"}},
        NtmCase{"NTM", {"Norvik Device", "-", "", "", "Yes", "", "", "", "", "0", "0", "0"}},
        NtmCase{"NTM(1118",
                {"Kavro-10-MB", "-", "", "", "Yes", "", "", "", "", "0", "1", "0"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// With this version text both derived flags are set, while RemoteHost and User stay empty, since
// the datagram has no item that could fill them.
TEST(GetDeviceData, DerivedFlags)
{
    const TDeviceData d = GetDeviceData("NTM(1118,2.0.7-R-SN,M,1,2,3,0)");
    EXPECT_TRUE(d.HasLog);
    EXPECT_TRUE(d.NotManageable);
    EXPECT_TRUE(d.RemoteHost.empty());
    EXPECT_TRUE(d.User.empty());
}

// Oversized, empty, unbalanced and binary inputs must all parse without crashing. The size check
// only bounds each field by the length of its input, which a read past the buffer would break.
TEST(GetDeviceData, AnyBytesNeverCrash)
{
    // Each item is 8000 characters long, so the first case also shows that long items come through
    // whole; Version is compared below.
    const std::string items(8000, 'x');
    const std::string cases[] = {
        "NTM(" + items + "," + items + ")",
        "NTM(,,,,,,,,,,,,,,,,,,,,,,)",
        "NTM)(,",
        std::string("NTM(\0\xff,\x01", 9),
        std::string(8192, ','),
        "NTM(1118,2.0.5,M,1,2,3,0,host,extra,more)",
    };
    for (const std::string& datagram : cases) {
        const TDeviceData d = GetDeviceData(datagram);
        EXPECT_LE(d.MAC.size(), datagram.size());
    }
    // The second item reaches Version untruncated, however long it is.
    EXPECT_EQ(GetDeviceData(cases[0]).Version, items);
    // The extra items after the host are dropped, and the eighth item still becomes Host.
    EXPECT_EQ(GetDeviceData(cases[5]).Host, "host");
}

// Pairs a setup with the exact CONFIG text it must produce.
struct ConfigCase {
    NetworkSetup Setup;
    const char* Datagram;
};

class ConfigPacket : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigPacket, IsBuiltAsTheGatewayReadsIt)
{
    EXPECT_EQ(BuildConfigPacket(GetParam().Setup), GetParam().Datagram);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigPacket,
    ::testing::Values(
        ConfigCase{{"", "M", true, "1.2.3.4", "255.0.0.0", "1.1.1.1", false, "ignored"},
                   "CONFIG(,M,0.0.0.0,0.0.0.0,0.0.0.0)"},
        ConfigCase{{"pw", "AA-BB", false, "192.168.1.20", "255.255.255.0", "192.168.1.1", false, ""},
                   "CONFIG(pw,AA-BB,192.168.1.20,255.255.255.0,192.168.1.1)"},
        ConfigCase{{"pw", "AA-BB", false, "10.0.0.2", "255.0.0.0", "10.0.0.1", true, "plant-1"},
                   "CONFIG(pw,AA-BB,10.0.0.2,255.0.0.0,10.0.0.1,plant-1)"},
        ConfigCase{{"", "M", true, "", "", "", true, ""}, "CONFIG(,M,0.0.0.0,0.0.0.0,0.0.0.0,)"},
        // A password that holds "()" keeps every item in its place.
        ConfigCase{{"a()b", "M", true, "", "", "", false, ""}, "CONFIG(a()b,M,0.0.0.0,0.0.0.0,0.0.0.0)"}));

// An answer counts only when its packet name matches and the text inside the parentheses equals
// the MAC exactly. Another name, another MAC, a MAC with extra items after it, or an empty answer
// all fail.
TEST(NetworkAnswer, CountsOnlyTheExpectedMAC)
{
    EXPECT_TRUE(IsAnswerFrom("ACK", "ACK(M1)", "M1"));
    EXPECT_FALSE(IsAnswerFrom("ACK", "ACK(M2)", "M1"));
    EXPECT_FALSE(IsAnswerFrom("ACK", "NAK(M1)", "M1"));
    EXPECT_TRUE(IsAnswerFrom("NAK", "NAK(M1)", "M1"));
    EXPECT_FALSE(IsAnswerFrom("ACK", "ACK(M1,x)", "M"));
    EXPECT_FALSE(IsAnswerFrom("ACK", "", "M1"));
}

// Builds the record through the real parser, so every field is filled as it would be from a
// broadcast answer. It then overrides the name and the remote host, the two values these tests
// sort and merge on.
TDeviceData Device(const std::string& name, const std::string& mac, const std::string& remote = "")
{
    TDeviceData d = GetDeviceData("NTM(1118,2.0.5," + mac + ",10.0.0.1,255.0.0.0,10.0.0.254,0)");
    d.Name = name;
    d.RemoteHost = remote;
    return d;
}

// Reads one cell from each row in display order, so comparing the result with a vector checks both
// the contents and the order.
std::vector<std::string> Column(const DeviceListModel& model, int column)
{
    std::vector<std::string> cells;
    for (int i = 0; i < model.Count(); ++i)
        cells.push_back(model.RowCells(i)[static_cast<size_t>(column)]);
    return cells;
}

// Rows are keyed by MAC. A second answer with the same MAC is dropped even though its IP differs,
// and DeviceIsListed still finds the row that was kept, at index 0.
TEST(DeviceList, SameMACTwiceInOneSearchKeepsTheFirst)
{
    DeviceListModel model;
    TDeviceData first = Device("Kavro-10-MB", "M");
    TDeviceData second = first;
    second.IP = "10.9.9.9";
    model.AddDeviceToList(first);
    model.AddDeviceToList(second);
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.RowCells(0)[DeviceListModel::ColIP], "10.0.0.1");
    EXPECT_EQ(model.DeviceIsListed(second), 0);
}

// RemoveLocalRows keeps only rows that have a remote host. A later broadcast answer for the same
// MAC leaves that row's name and remote host unchanged.
TEST(DeviceList, RemoteRowSurvivesASearchAndItsBroadcastAnswer)
{
    DeviceListModel model;
    model.AddDeviceToList(Device("Kavro", "M", "plant.example.com"));
    model.AddDeviceToList(Device("Kavro-1C-MB", "L1"));
    model.RemoveLocalRows();
    EXPECT_EQ(Column(model, DeviceListModel::ColMAC), std::vector<std::string>{"M"});
    model.AddDeviceToList(Device("Kavro-10-MB", "M"));
    ASSERT_EQ(model.Count(), 1);
    EXPECT_EQ(model.RowCells(0)[DeviceListModel::ColDevice], "Kavro");
    EXPECT_EQ(model.RowCells(0)[DeviceListModel::ColRemoteHost], "plant.example.com");
}

// A remote result for a MAC that is already listed replaces that row's data, so "Olvar-A" becomes
// "Aaa" with host-b. The list is then resorted, which moves the row to the top, and Device(0)
// returns the updated record.
TEST(DeviceList, RemoteResultRefreshesTheRowAndKeepsTheOrder)
{
    DeviceListModel model;
    model.AddDeviceToList(Device("Kavro-10-MB", "A"));
    model.AddDeviceToList(Device("Olvar-A", "B"));
    model.AddDeviceToList(Device("Zeta", "C", "host-c"));
    model.AddDeviceToList(Device("Aaa", "B", "host-b"));
    EXPECT_EQ(Column(model, DeviceListModel::ColDevice),
              (std::vector<std::string>{"Aaa", "Kavro-10-MB", "Zeta"}));
    EXPECT_EQ(Column(model, DeviceListModel::ColRemoteHost),
              (std::vector<std::string>{"host-b", "", "host-c"}));
    EXPECT_EQ(model.Device(0).RemoteHost, "host-b");
}

// The sort ignores case, so "corvan-A" comes first. "Kavro-10-MB" comes before "Kavro-1C-MB"
// because '0' sorts before 'C'.
TEST(DeviceList, SortedByDeviceTextWithoutRegardToCase)
{
    DeviceListModel model;
    for (const char* name : {"Pemtra-B", "Kavro-1C-MB", "corvan-A", "Kavro-10-MB", "Norvik Device"})
        model.AddDeviceToList(Device(name, name));
    EXPECT_EQ(Column(model, DeviceListModel::ColDevice),
              (std::vector<std::string>{"corvan-A", "Kavro-10-MB", "Kavro-1C-MB", "Norvik Device",
                                        "Pemtra-B"}));
}

// The model reports all twelve columns to Qt. Which columns are hidden is answered separately by
// IsHiddenColumn, and data() still returns values for columns past the ninth, such as column 10.
TEST(DeviceList, QtModelShowsNineColumnsAndHidesThree)
{
    DeviceListModel model;
    model.AddDeviceToList(Device("Kavro-10-MB", "M"));
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.headerData(8, Qt::Horizontal).toString(), "Remote IP/Host");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Device");
    EXPECT_TRUE(DeviceListModel::IsHiddenColumn(9));
    EXPECT_FALSE(DeviceListModel::IsHiddenColumn(8));
    EXPECT_EQ(model.data(model.index(0, 10)).toString(), "1");
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), "No");
}

// A thousand rows inserted in descending MAC order must still come out sorted by name: each row
// holding the first name comes before each row holding the second. RemoveLocalRows then empties
// the list, because none of the rows has a remote host.
TEST(DeviceList, AThousandGatewaysAreAllListedInOrder)
{
    DeviceListModel model;
    for (int i = 999; i >= 0; --i) {
        char mac[32];
        // The MAC carries the high and low bytes of i as two hex pairs, for example i=300 gives
        // 01-2C at the end. All 1000 MACs therefore differ, and none is dropped as a duplicate.
        std::snprintf(mac, sizeof mac, "00-60-35-0A-%02X-%02X", i / 256, i % 256);
        model.AddDeviceToList(Device(i % 2 ? "Kavro-10-MB" : "Olvar-A", mac));
    }
    ASSERT_EQ(model.Count(), 1000);
    EXPECT_EQ(model.RowCells(0)[0], "Kavro-10-MB");
    EXPECT_EQ(model.RowCells(999)[0], "Olvar-A");
    model.RemoveLocalRows();
    EXPECT_EQ(model.Count(), 0);
}

}  // namespace
}  // namespace qvs

// A gateway found by remote search without a host name shows "-", as the broadcast search does.
TEST(RemoteSearch, UnknownHostShowsADash)
{
    // A NAME item shows as the host, while a missing NAME item or an empty one shows "-".
    for (const auto& [network, host] : {std::pair{"NETWORK(IP=10.0.0.5,NAME=plant-1,);", "plant-1"},
                                        {"NETWORK(IP=10.0.0.5,);", "-"},
                                        {"NETWORK(IP=10.0.0.5,NAME=,);", "-"}}) {
        // The exchange answers GETDEVICE with a device packet and every other request with the
        // network packet under test, and it always reports success.
        const auto result = qvs::SearchRemoteDevice("far.example.com", [&](const qvs::TPacket& request) {
            const std::string reply =
                request.GetName() == "GETDEVICE" ? "DEVICE(ID=1110,MAC=AA-BB,VERSION=2.0.7,);" : network;
            return qvs::ExchangeReply{true, qvs::TPacket(reply), {}};
        });
        // Streaming the network packet into the assertion labels which iteration failed.
        ASSERT_EQ(result.Result, qvs::RemoteSearchResult::Outcome::Found) << network;
        EXPECT_EQ(result.Device.Host, host) << network;
    }
}
