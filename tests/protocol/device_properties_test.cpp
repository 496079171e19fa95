// The device properties' reads and writes against kavro-sim on loopback, checked on its journal.
#include "device_properties.h"

#include "fake_http_server.h"
#include "gateway_exchange.h"
#include "protocol_texts.h"
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

namespace qvs {

// Lets gtest print these structs in failure messages. The overloads sit in the types' namespace so
// that argument-dependent lookup finds them.
void PrintTo(const TKavroNetwork& n, std::ostream* os)
{
    *os << "{" << n.HostName << (n.DHCP ? " DHCP " : " fixed ") << n.IP << " " << n.Netmask << " " << n.Gateway
        << " " << n.FstDns << " " << n.SndDns << "}";
}

void PrintTo(const TKavroLog& l, std::ostream* os)
{
    *os << "{" << l.Enable << " " << l.Interval << " " << l.Count << "}";
}

namespace {

using Bodies = std::vector<std::string>;
using test::kModbusEmptyPwdMac;
using test::kModbusLogMac;

// Held as std::string so they compare directly with the Errors vectors.
const std::string kNoResponse = protocol_texts::kNoResponse;
const std::string kNotValid = protocol_texts::kNotValidResponse;

// Keeps each information text; raises the stop token at the one named.
struct StatusRecorder : SilentProgress {
    // The text is recorded before the stop is raised, so the text that triggers the stop is always
    // the last one in Shown.
    void OnStatus(const std::string& text) override
    {
        Shown.push_back(text);
        if (text == StopAt)
            Stop.Stop();
    }
    Bodies Shown;
    std::string StopAt;
    StopToken Stop;
};

// Every test starts its own simulator in demo mode, so each journal begins empty. SetUp fails the
// test with the simulator's error text if the simulator did not start.
class PropsWithSim : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Started()) << m_sim.Error().toStdString(); }

    // Addresses the simulated gateway with the given MAC, leaving the second field empty.
    PropsTarget Target(const QString& mac) const { return {m_sim.GatewayByMac(mac).Host.toStdString(), ""}; }
    // Returns, in order, the request bodies that gateway has received, so tests can check exactly
    // what was sent.
    Bodies Journal(const QString& mac) const { return test::JournalBodies(m_sim, mac); }
    // Posts a fault rule of the form protocol, command or "*", and effect. The tests use close for
    // no answer, nak for a refusal and name= for an answer under another name, and the test fails
    // unless the simulator accepts the rule with status 200.
    void Fault(const QByteArray& rule) const
    {
        ASSERT_EQ(test::Control(m_sim, "POST", "/fault", rule).Status, 200) << rule.toStdString();
    }
    // Posts /clear; each case calls it before adding its own faults, so rules from an earlier case
    // do not carry over.
    void Clear() const { test::Control(m_sim, "POST", "/clear"); }

    test::SimProcess m_sim{{"--demo"}};
    GatewayExchange m_exchange{5000};
};

// The read sends GETNET and then GETLOG, showing one status text before each. The second DNS stays
// at its default on both sides of the comparison.
TEST_F(PropsWithSim, NetworkReadTakesEveryFieldInItsOrder)
{
    StatusRecorder status;
    const NetworkRead read = GetKavroNetwork(m_exchange, Target(kModbusLogMac), &status);
    const Bodies& shown = status.Shown;
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(read.Errors.empty());
    TKavroNetwork expected;
    expected.HostName = "boiler-room";
    expected.IP = "10.77.0.11";
    expected.Netmask = "255.255.255.0";
    expected.Gateway = "10.77.0.1";
    expected.FstDns = "10.77.0.1";
    EXPECT_EQ(read.Network, expected);
    EXPECT_EQ(read.Log, (TKavroLog{true, 60, 4}));
    EXPECT_EQ(shown, (Bodies{"Getting Kavro Network Parameters...", "Getting Log Configuration..."}));
    EXPECT_EQ(Journal(kModbusLogMac), (Bodies{"GETNET();", "GETLOG();"}));
}

// A stop raised while a command is under way lets that command finish and sends nothing after
// it; the rest ends as if unanswered, for whoever stopped it drops the result.
TEST_F(PropsWithSim, AStopSendsNoFurtherCommand)
{
    // Returns only the requests journaled after index before, so each case sees just its own
    // traffic.
    const auto sentSince = [&](size_t before) {
        const Bodies all = Journal(kModbusLogMac);
        return Bodies(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    };
    struct Case {
        const char* stopAt;
        Bodies sent;
    } cases[] = {
        {protocol_texts::kGettingNetwork, {"GETNET();"}},
        {protocol_texts::kGettingLog, {"GETNET();", "GETLOG();"}},
    };
    // A stop raised at the network status still lets GETNET go out. A stop raised at the log
    // status lets GETLOG go out as well, and nothing follows either.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        const size_t before = Journal(kModbusLogMac).size();
        StatusRecorder status;
        status.StopAt = c.stopAt;
        GetKavroNetwork(m_exchange, Target(kModbusLogMac), &status, status.Stop);
        EXPECT_EQ(sentSince(before), c.sent);
        EXPECT_EQ(status.Shown.back(), c.stopAt);
    }
    // In the general read, a stop raised at the user-data status leaves GETADMIN as the only
    // request sent, and Time stays unread.
    const size_t before = Journal(kModbusLogMac).size();
    StatusRecorder status;
    status.StopAt = protocol_texts::kGettingUserData;
    const GeneralRead read = GetKavroGralProps(m_exchange, Target(kModbusLogMac), &status, status.Stop);
    EXPECT_EQ(sentSince(before), Bodies{"GETADMIN();"});
    EXPECT_FALSE(read.Time.has_value());
}

TEST_F(PropsWithSim, LogOfAGatewayWithoutLogIsTheDefaults)
{
    // Any answer to GETLOG counts: its missing keys give the defaults.
    const NetworkRead read = GetKavroNetwork(m_exchange, Target(kModbusEmptyPwdMac));
    ASSERT_TRUE(read.Ok());
    // A gateway without logging still answers GETLOG, which gives logging off, an interval of 60
    // and a count of 0. Its host name reads as empty.
    EXPECT_EQ(read.Log, (TKavroLog{false, 60, 0}));
    EXPECT_EQ(read.Network->HostName, "");
}

TEST_F(PropsWithSim, NetworkReadFailures)
{
    // In these cases Ok is true whenever either part was read. For example, an unanswered GETNET
    // gives two errors, "no response" and then "not valid", yet Ok stays true because the log was
    // read. Only when both commands go unanswered is Ok false, NoAnswer set and three errors
    // recorded.
    const struct {
        const char* name;
        std::vector<QByteArray> faults;
        bool ok, network, log, noAnswer;
        Bodies errors;
    } cases[] = {
        {"GETNET unanswered", {"http,GETNET,close"}, true, false, true, false, {kNoResponse, kNotValid}},
        {"GETNET answered with another name", {"http,GETNET,name=NAK"}, true, false, true, false, {kNotValid}},
        {"GETLOG unanswered", {"http,GETLOG,close"}, true, true, false, false, {kNoResponse}},
        {"nothing answered", {"http,GETNET,close", "http,GETLOG,close"}, false, false, false, true,
         {kNoResponse, kNotValid, kNoResponse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        for (const QByteArray& fault : c.faults)
            Fault(fault);
        const NetworkRead read = GetKavroNetwork(m_exchange, Target(kModbusLogMac));
        EXPECT_EQ(read.Ok(), c.ok);
        EXPECT_EQ(read.Network.has_value(), c.network);
        EXPECT_EQ(read.Log.has_value(), c.log);
        EXPECT_EQ(read.NoAnswer, c.noAnswer);
        EXPECT_EQ(read.Errors, c.errors);
    }
}

// The general read asks in the fixed order ADMIN, USER, TIME, LOG, and a clean pass sends all
// four.
TEST_F(PropsWithSim, GeneralReadInOrderAndStopsAtTheFirstUnansweredStep)
{
    GeneralRead read = GetKavroGralProps(m_exchange, Target(kModbusLogMac));
    EXPECT_EQ(read.AdminPassword, "admin");
    EXPECT_EQ(read.UserName, "operator");
    ASSERT_TRUE(read.Time.has_value());
    EXPECT_EQ(read.Log, (TKavroLog{true, 60, 4}));
    EXPECT_TRUE(read.Errors.empty());
    EXPECT_EQ(Journal(kModbusLogMac), (Bodies{"GETADMIN();", "GETUSER();", "GETTIME();", "GETLOG();"}));

    // With GETUSER unanswered the read stops there: the admin password is still read, user and
    // time stay unset, and one no-response error is recorded. Only two requests are added, so the
    // journal holds 4 + 2 = 6.
    Fault("http,GETUSER,close");
    read = GetKavroGralProps(m_exchange, Target(kModbusLogMac));
    EXPECT_EQ(read.AdminPassword, "admin");
    EXPECT_FALSE(read.UserName.has_value());
    EXPECT_FALSE(read.Time.has_value());
    EXPECT_EQ(read.Errors, (Bodies{kNoResponse}));
    EXPECT_EQ(Journal(kModbusLogMac).size(), 6u);

    // An answer that is not "ADMIN" leaves the password unread: no typed password matches it.
    Fault("http,GETADMIN,name=NAK");
    // Unlike a silence, a wrongly named answer does not end the read, so the user name is still
    // read afterwards. With the password unread, even an empty typed password is rejected.
    read = GetKavroGralProps(m_exchange, Target(kModbusLogMac));
    EXPECT_FALSE(read.AdminPassword.has_value());
    EXPECT_EQ(read.UserName, "operator");
    EXPECT_EQ(CheckDevicePassword("", read.AdminPassword), "Not valid Password.");
}

TEST_F(PropsWithSim, SetNetWithDhcpSendsTheZeroAddressEverywhereThenResets)
{
    TKavroNetwork network;
    network.HostName = "boiler-2";
    network.DHCP = true;
    network.IP = "";  // ignored with DHCP
    network.Netmask = "1.2.3.4";
    const PropsResult result = SetKavroNetwork(m_exchange, Target(kModbusLogMac), "admin", network);
    EXPECT_TRUE(result.Done());
    EXPECT_EQ(result.Information, "Device Successfully Configured!.");
    EXPECT_EQ(Journal(kModbusLogMac),
              (Bodies{"SETNET(PWD=admin,NAME=boiler-2,IP=0.0.0.0,NETMASK=0.0.0.0,GATEWAY=0.0.0.0,FSTDNS=0.0.0.0,"
                      "SNDDNS=0.0.0.0,);",
                      "RESET();"}));
    const NetworkRead after = GetKavroNetwork(m_exchange, Target(kModbusLogMac));
    ASSERT_TRUE(after.Network.has_value());
    EXPECT_TRUE(after.Network->DHCP);
    EXPECT_EQ(after.Network->HostName, "boiler-2");
}

// With fixed addresses each field is sent as given, in NAME, IP, NETMASK, GATEWAY, FSTDNS, SNDDNS
// order, and reading the network back returns a struct equal to the one written.
TEST_F(PropsWithSim, TheGatewayReportsTheNewNetworkDataAfterSetNetAndReset)
{
    TKavroNetwork network;
    network.HostName = "line-4";
    network.IP = "10.77.0.44";
    network.Netmask = "255.255.0.0";
    network.Gateway = "10.77.0.254";
    network.FstDns = "10.77.0.2";
    network.SndDns = "10.77.0.3";
    ASSERT_TRUE(SetKavroNetwork(m_exchange, Target(kModbusLogMac), "admin", network).Done());
    EXPECT_EQ(Journal(kModbusLogMac).at(0),
              "SETNET(PWD=admin,NAME=line-4,IP=10.77.0.44,NETMASK=255.255.0.0,GATEWAY=10.77.0.254,"
              "FSTDNS=10.77.0.2,SNDDNS=10.77.0.3,);");
    EXPECT_EQ(GetKavroNetwork(m_exchange, Target(kModbusLogMac)).Network, network);
}

// A wrong password is Refused with one error, and no RESET follows, so the journal holds only
// SETNET. When RESET goes unanswered, the result is NoResponse, with the no-response text listed
// before the refusal text.
TEST_F(PropsWithSim, SetNetRefusalsAndSilences)
{
    TKavroNetwork network;
    network.DHCP = true;
    PropsResult result = SetKavroNetwork(m_exchange, Target(kModbusLogMac), "wrong", network);
    EXPECT_EQ(result.Result, PropsResult::Status::Refused);
    EXPECT_EQ(result.Errors, (Bodies{"Error Setting Device Configuration.\r\nCheck the Password."}));
    EXPECT_EQ(Journal(kModbusLogMac).size(), 1u);  // no RESET after a refusal

    Fault("http,RESET,close");
    result = SetKavroNetwork(m_exchange, Target(kModbusLogMac), "admin", network);
    EXPECT_EQ(result.Result, PropsResult::Status::NoResponse);
    EXPECT_EQ(result.Errors, (Bodies{kNoResponse, "Error Setting Device Configuration.\r\nCheck the Password."}));
}

TEST_F(PropsWithSim, EachWriteSendsItsPacketAndReportsItsMessages)
{
    const PropsTarget target = Target(kModbusLogMac);
    const LocalDateTime when = *MakeLocalDateTime({2006, 3, 5, 14, 7, 9, 640});
    // The comma in "pw,1" is sent as "/co", so it cannot split the items. The time is sent as day,
    // month, year, hours, minutes and seconds with no separators, and the milliseconds are
    // dropped: 5 March 2006 14:07:09.640 becomes 05032006140709.
    const struct {
        const char* name;
        std::function<PropsResult()> write;
        const char* packet;
        const char* done;
        const char* refused;
    } cases[] = {
        {"user", [&] { return SetKavroUser(m_exchange, target, "guest", "pw,1"); },
         "SETUSER(USERNAME=guest,PWD=pw/co1,);", "User Data successfully configured.",
         "Not Valid Response from Device."},
        {"admin", [&] { return SetKavroAdmin(m_exchange, target, "n3w"); }, "SETADMIN(PWD=n3w,);",
         "Administrator Data successfully configured.", "Not Valid Response from Device."},
        {"time", [&] { return SetKavroDateTime(m_exchange, target, when); }, "SETTIME(TIME=05032006140709,);",
         "Date and Time successfully configured.", "Not Valid Response from Device."},
        {"log", [&] { return SetKavroLog(m_exchange, target, {false, 3600, 16}); },
         "SETLOG(ENABLE=0,TIME=3600,COUNT=16,);", "Log Configuration sent.", "No Logging capabilities in Device."},
    };
    // Each write runs three times: clean, with every command refused, and with every command
    // unanswered. Each write has its own refusal text, and a silence puts the no-response text
    // before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const size_t before = Journal(kModbusLogMac).size();
        PropsResult result = c.write();
        EXPECT_TRUE(result.Done());
        EXPECT_EQ(result.Information, c.done);
        ASSERT_EQ(Journal(kModbusLogMac).size(), before + 1);
        EXPECT_EQ(Journal(kModbusLogMac).back(), c.packet);

        Fault("http,*,nak");
        result = c.write();
        EXPECT_EQ(result.Result, PropsResult::Status::Refused);
        EXPECT_EQ(result.Errors, (Bodies{c.refused}));
        Fault("http,*,close");
        result = c.write();
        EXPECT_EQ(result.Result, PropsResult::Status::NoResponse);
        EXPECT_EQ(result.Errors, (Bodies{kNoResponse, c.refused}));
    }
    // The admin password written in the clean pass stays in the simulator's state. The check
    // accepts the JSON with or without a space after the colon.
    const auto state = test::Control(m_sim, "GET", "/state");
    EXPECT_TRUE(state.Body.contains("\"adminPassword\": \"n3w\"") || state.Body.contains("\"adminPassword\":\"n3w\""));
}

TEST_F(PropsWithSim, SetLogRefusedByAGatewayWithoutLog)
{
    // A gateway without logging refuses SETLOG, although the packet is still sent exactly once.
    const PropsResult result = SetKavroLog(m_exchange, Target(kModbusEmptyPwdMac), {true, 60, 2});
    EXPECT_EQ(result.Result, PropsResult::Status::Refused);
    EXPECT_EQ(result.Errors, (Bodies{"No Logging capabilities in Device."}));
    EXPECT_EQ(Journal(kModbusEmptyPwdMac), (Bodies{"SETLOG(ENABLE=1,TIME=60,COUNT=2,);"}));
}

// A reply field that does not parse as an integer aborts the whole read. Ok is false and Aborted
// is set even though NETWORK was answered, and the conversion message is the only error.
TEST(DeviceProperties, AReplyValueThatDoesNotReadEndsTheRead)
{
    // Answers any request containing GETLOG with a log packet whose TIME is not an integer, and
    // answers everything else with a network packet.
    test::FakeHttpServer gateway([](const std::string& request) {
        const bool log = request.find("GETLOG") != std::string::npos;
        return test::FakeHttpServer::Reply(log ? "LOG(ENABLE=1,TIME=abc,);" : "NETWORK(IP=10.0.0.5,);");
    });
    GatewayExchange exchange(5000);
    const NetworkRead read = GetKavroNetwork(exchange, {gateway.Host(), ""});
    EXPECT_FALSE(read.Ok());
    EXPECT_TRUE(read.Aborted);
    EXPECT_EQ(read.Errors, (Bodies{"'abc' is not a valid integer value"}));
}

TEST(DeviceProperties, PureChecks)
{
    // New passwords must match exactly, case included, and so must a typed password against the
    // stored one; an empty password matches an empty one.
    EXPECT_EQ(CheckNewPasswords("a", "a"), std::nullopt);
    EXPECT_EQ(CheckNewPasswords("a", "A"), "Passwords do not match.");
    EXPECT_EQ(CheckDevicePassword("admin", std::string("admin")), std::nullopt);
    EXPECT_EQ(CheckDevicePassword("", std::string("")), std::nullopt);
    EXPECT_EQ(CheckDevicePassword("Admin", std::string("admin")), "Not valid Password.");

    // An interval from 10 to 3600 and a count from 0 to 16 are accepted, and each value just
    // outside those bounds is rejected.
    const struct {
        int interval, count;
        bool ok;
    } logs[] = {{10, 0, true}, {3600, 16, true}, {9, 0, false}, {3601, 0, false}, {60, 17, false}, {60, -1, false}};
    for (const auto& c : logs)
        EXPECT_EQ(CheckLogValues({true, c.interval, c.count}).has_value(), !c.ok) << c.interval << " " << c.count;
    // The text returned for a rejected value is checked here only for the interval of 9.
    EXPECT_EQ(CheckLogValues({true, 9, 0}), "Error");

    // Parses the two text fields. A non-integer leaves Log unset and returns the conversion
    // message.
    EXPECT_EQ(ReadLogInput(true, "60", "4").Log, (TKavroLog{true, 60, 4}));
    const LogInput bad = ReadLogInput(true, "6o", "4");
    EXPECT_FALSE(bad.Log.has_value());
    EXPECT_EQ(bad.Error, "'6o' is not a valid integer value");

    const LocalDateTime date = *MakeLocalDateTime({2024, 2, 29, 23, 59, 59, 999});
    const LocalDateTime time = *MakeLocalDateTime({1999, 1, 1, 6, 5, 4, 321});
    // The year, month and day come from the first value and the hours, minutes and seconds from
    // the second, with the milliseconds cleared. So 2024-02-29 and 06:05:04.321 give 2024-02-29
    // 06:05:04.000.
    EXPECT_EQ(SplitLocalDateTime(CombineDateAndTime(date, time)), (DateTimeFields{2024, 2, 29, 6, 5, 4, 0}));

    TDeviceData row;
    row.IsKavro = true;
    row.IP = "10.0.0.5";
    EXPECT_TRUE(IsFullConfigurable(row));
    row.IP = "0.0.0.0";
    EXPECT_FALSE(IsFullConfigurable(row));
    row.IP = "10.0.0.5";
    row.IsKavro = false;
    EXPECT_FALSE(IsFullConfigurable(row));
}

TEST(DeviceProperties, NetworkSetupForTheUdpPath)
{
    // With HasHostName false and DHCP on, the packet carries the row's MAC, zeros for the
    // addresses and no host item. With both flipped, the given addresses and the host name are
    // sent.
    TDeviceData row;
    row.MAC = "AA-BB";
    row.HasHostName = false;
    TKavroNetwork network;
    network.DHCP = true;
    network.HostName = "ignored";
    EXPECT_EQ(BuildConfigPacket(MakeNetworkSetup(row, "", network)), "CONFIG(,AA-BB,0.0.0.0,0.0.0.0,0.0.0.0)");
    row.HasHostName = true;
    network.DHCP = false;
    network.IP = "10.0.0.9";
    network.Netmask = "255.0.0.0";
    network.Gateway = "10.0.0.1";
    network.HostName = "plant-1";
    EXPECT_EQ(BuildConfigPacket(MakeNetworkSetup(row, "pw", network)),
              "CONFIG(pw,AA-BB,10.0.0.9,255.0.0.0,10.0.0.1,plant-1)");
}

}  // namespace
}  // namespace qvs
