// The UDP responder: discovery and the network set-up datagram.
#include "sim_test_helpers.h"

#include "dscpkt.h"

#include <QProcess>

#include <algorithm>

namespace qvs::test {
namespace {

// gtest builds a new fixture for each test, so each test gets its own SimProcess started with the
// demo plant, and a CONFIG in one test cannot change what another sees.
class DiscoveryTest : public ::testing::Test {
protected:
    SimProcess sim{{"--demo"}};
    void SetUp() override { ASSERT_TRUE(sim.Started()) << sim.Error().toStdString(); }

    // Sends HELLO() to the simulator's UDP port and passes the gateway count as the number of
    // answers to expect, returning them as std::string for GetListItem.
    std::vector<std::string> Hello()
    {
        std::vector<std::string> answers;
        for (const auto& a : UdpAsk(sim.UdpPort(), "HELLO()", sim.Gateways().size()))
            answers.push_back(a.toStdString());
        return answers;
    }
    // Picks the NTM answer whose item 3 is the given MAC. It returns an empty string when no
    // gateway answers for it, so the comparisons fail instead of the test crashing.
    std::string AnswerOf(const QString& mac)
    {
        for (const auto& answer : Hello())
            if (GetListItem(answer, 3) == mac.toStdString())
                return answer;
        return {};
    }
};

TEST_F(DiscoveryTest, HelloGetsOneNtmPerGatewayWithItsData)
{
    const auto answers = Hello();
    ASSERT_EQ(answers.size(), sim.Gateways().size());
    for (const auto& answer : answers)
        EXPECT_TRUE(IsListPacket("NTM", answer)) << answer;
    // Items count from 1: here item 1 is 1118, 2 the firmware, 3 the MAC, 4 to 6 the three
    // addresses CONFIG also sets, 7 the flag the DHCP test reads, and 8 the host name.
    EXPECT_EQ(AnswerOf(kModbusLogMac),
              "NTM(1118,2.0.7-R,00:60:35:0A:00:01,10.77.0.11,255.255.255.0,10.77.0.1,0,boiler-room)");
    // Without a host name there are seven items.
    EXPECT_EQ(AnswerOf(kModbusEmptyPwdMac),
              "NTM(1119,2.0.5,00:60:35:0A:00:02,10.77.0.12,255.255.255.0,10.77.0.1,0)");
    // This is the gateway the CONFIG tests below give an address to, so its starting value is
    // checked here.
    EXPECT_EQ(GetListItem(AnswerOf(kNoIpMac), 4), "0.0.0.0");
}

// The demo plant's answers, taken together, must hold every listed model code and every firmware
// shape: a "-R" suffix, a "-SN" suffix, exactly 3.99.99 and exactly 2.0.4-R.
TEST_F(DiscoveryTest, DemoPlantCoversEveryCaseOfTheDeviceList)
{
    std::vector<std::string> models, firmware;
    for (const auto& answer : Hello()) {
        models.push_back(GetListItem(answer, 1));
        firmware.push_back(GetListItem(answer, 2));
    }
    for (const char* code : {"1118", "1119", "1109", "1110", "1116", "1117", "1113"})
        EXPECT_NE(std::find(models.begin(), models.end(), code), models.end()) << code;
    // Each predicate passed in is tried on every firmware string. One match is enough.
    auto has = [&](auto predicate) { return std::any_of(firmware.begin(), firmware.end(), predicate); };
    EXPECT_TRUE(has([](const std::string& v) { return v.find("-R") != std::string::npos; }));
    EXPECT_TRUE(has([](const std::string& v) { return v.find("-SN") != std::string::npos; }));
    EXPECT_TRUE(has([](const std::string& v) { return v == "3.99.99"; }));
    EXPECT_TRUE(has([](const std::string& v) { return v == "2.0.4-R"; }));  // below the DF1 lowest
}

// The NTM check below shows that the MAC in this datagram is kNoIpMac. The ACK echoes that MAC,
// and the next HELLO already reports the new address, with item 7 set to 0.
TEST_F(DiscoveryTest, ConfigWithTheRightPasswordIsAcknowledgedAndTakesEffect)
{
    const QByteArray config = "CONFIG(admin,00:60:35:0A:00:0B,10.77.0.30,255.255.255.0,10.77.0.1)";
    const auto answers = UdpAsk(sim.UdpPort(), config, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "ACK(00:60:35:0A:00:0B)");
    const std::string ntm = AnswerOf(kNoIpMac);
    EXPECT_EQ(GetListItem(ntm, 4), "10.77.0.30");
    EXPECT_EQ(GetListItem(ntm, 7), "0");
}

TEST_F(DiscoveryTest, ConfigWithAWrongPasswordIsRefusedAndChangesNothing)
{
    const auto answers = UdpAsk(sim.UdpPort(), "CONFIG(wrong,00:60:35:0A:00:0B,10.77.0.30,255.255.255.0,10.77.0.1)", 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "NAK(00:60:35:0A:00:0B)");
    EXPECT_EQ(GetListItem(AnswerOf(kNoIpMac), 4), "0.0.0.0");
}

TEST_F(DiscoveryTest, ConfigWithAnEmptyPasswordAndDhcpKeepsTheMacSecond)
{
    // The demo gateway 02 has an empty administrator password.
    const auto answers = UdpAsk(sim.UdpPort(), "CONFIG(,00:60:35:0A:00:02,0.0.0.0,0.0.0.0,0.0.0.0)", 1);
    // The test expects the all-zero addresses to leave item 7 at 1. The ACK still carries the MAC
    // as its only item.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "ACK(00:60:35:0A:00:02)");
    const std::string ntm = AnswerOf(kModbusEmptyPwdMac);
    EXPECT_EQ(GetListItem(ntm, 7), "1");  // DHCP on
}

TEST_F(DiscoveryTest, ConfigForAnotherMacAndOtherDatagramsGetNoAnswer)
{
    // The four datagrams are: a CONFIG for a MAC no gateway has, written with dashes; an NTM,
    // which is an answer and not a request; 8192 bytes of 'j'; and an empty datagram. Each one
    // gets only a short 300 ms wait, in which nothing may come back.
    for (const QByteArray& datagram : {QByteArray("CONFIG(admin,AA-BB-CC-DD-EE-FF,10.0.0.5,255.0.0.0,10.0.0.1)"),
                                      QByteArray("NTM(1118,2.0.5,X,1.2.3.4,255.0.0.0,1.2.3.1,0)"),
                                      QByteArray(8192, 'j'), QByteArray()}) {
        EXPECT_TRUE(UdpAsk(sim.UdpPort(), datagram, 1, 300).empty()) << datagram.left(40).toStdString();
    }
    // A full set of HELLO answers after the junk shows the responder is still running.
    EXPECT_EQ(Hello().size(), sim.Gateways().size());  // still serving
}

// The sixth CONFIG item carries a host name. Afterwards the NTM shows both the new mask in item 5
// and the new name in item 8.
TEST_F(DiscoveryTest, ConfigKeepsTheHostNameItemForAGatewayThatHasOne)
{
    const auto answers = UdpAsk(sim.UdpPort(),
        "CONFIG(admin,00:60:35:0A:00:01,10.77.0.40,255.255.0.0,10.77.0.1,furnace)", 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], "ACK(00:60:35:0A:00:01)");
    const std::string ntm = AnswerOf(kModbusLogMac);
    EXPECT_EQ(GetListItem(ntm, 5), "255.255.0.0");
    EXPECT_EQ(GetListItem(ntm, 8), "furnace");
}

}  // namespace
}  // namespace qvs::test

namespace qvs::test {
namespace {

// This runs without the helper's loopback default and with --loopback-ips, all three ports given
// as 0 and UDP bound to 127.0.0.1. Each NTM's address must match what GatewayByMac reports. Each
// addressed gateway must sit on its own 127.0.0.x address, with Host made up of that address and
// its HTTP port, and must answer a GETDEVICE posted there with its own MAC.
TEST(LoopbackIps, DiscoveryAnswersLeadToEachGatewayOnItsOwnLoopbackAddress)
{
    SimProcess sim({"--demo", "--loopback-ips", "--http-port", "0", "--ftp-port", "0", "--udp-bind", "127.0.0.1",
                    "--udp-port", "0"},
                   /*loopback=*/false);
    ASSERT_TRUE(sim.Started()) << sim.Error().toStdString();
    const auto answers = UdpAsk(sim.UdpPort(), "HELLO()", sim.Gateways().size());
    ASSERT_EQ(answers.size(), sim.Gateways().size());
    for (const auto& answer : answers) {
        const std::string text = answer.toStdString();
        const QString ip = QString::fromStdString(GetListItem(text, 4));
        const SimGateway& g = sim.GatewayByMac(QString::fromStdString(GetListItem(text, 3)));
        EXPECT_EQ(g.Ip, ip);
        if (ip == "0.0.0.0") {
            EXPECT_EQ(g.Http, 0);  // nothing to reach before it has an address
            continue;
        }
        EXPECT_TRUE(ip.startsWith("127.0.0.")) << text;
        EXPECT_EQ(g.Host, ip + ":" + QString::number(g.Http));
        const auto reply = HttpPost(ip, g.Http, "/admpost.cgi", "GETDEVICE();");
        EXPECT_TRUE(reply.Body.contains(g.Mac.toLatin1())) << reply.Body.toStdString();
    }
}

// Runs the executable directly with --help. It must exit with 0 within 20 s and print every listed
// word. Then 70000 is given as a UDP port, which is above the largest 16-bit port number 65535,
// and the run must end with exit code 2.
TEST(SimHelp, DocumentsEveryOptionTheFaultsAndTheLimits)
{
    QProcess help;
    help.start(SimProcess::Executable(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(20000));
    EXPECT_EQ(help.exitCode(), 0);
    const QByteArray text = help.readAllStandardOutput();
    for (const char* word : {"--demo", "--plant", "--state", "--udp-bind", "--udp-port", "--http-port", "--ftp-port",
                             "--listen", "--loopback-ips", "--control-port", "--journal", "--fault", "--print-plant",
                             "Faults:", "Limits:", "open connections", "1572864"})
        EXPECT_TRUE(text.contains(word)) << word;
    QProcess wrong;
    wrong.start(SimProcess::Executable(), {"--udp-port", "70000", "--demo"});
    ASSERT_TRUE(wrong.waitForFinished(20000));
    EXPECT_EQ(wrong.exitCode(), 2);
}

}  // namespace
}  // namespace qvs::test
