// qvsctl props and its sub-commands against kavro-sim over loopback, checked on the journal.
#include "closed_port.h"
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_get.h"
#include "command_props.h"

#include "fake_http_server.h"
#include "sim_test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qvs::cli {
namespace {

using Bodies = std::vector<std::string>;
using test::kModbusEmptyPwdMac;
using test::kModbusLogMac;

// Runs props in-process through RunCli and returns its exit code, standard output and standard
// error for the test to compare.
CliRun Props(const QStringList& args) { return RunCli(RunPropsCommand, "props", args); }

// Each test starts its own kavro-sim in demo mode and stops at once if it did not start; gateways
// are looked up by MAC to get the host the command is given.
class PropsCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Started()) << m_sim.Error().toStdString(); }
    QString Host(const QString& mac = kModbusLogMac) const { return m_sim.GatewayByMac(mac).Host; }
    Bodies Journal(const QString& mac = kModbusLogMac) const { return test::JournalBodies(m_sim, mac); }
    void Clear() const { test::Control(m_sim, "POST", "/clear"); }

    // Runs a sub-command on a gateway and returns the packets it sent.
    Bodies Sent(const QString& mac, const QStringList& args, CliRun& run) const
    {
        // Counting the journal before the run and slicing it afterwards keeps packets posted by
        // earlier runs in the same test out of the result; this relies on nothing clearing the
        // journal during the run.
        const size_t before = Journal(mac).size();
        run = Props(args);
        const Bodies all = Journal(mac);
        return Bodies(all.begin() + static_cast<long>(before), all.end());
    }

    test::SimProcess m_sim{{"--demo"}};
};

// The two reads set-net makes before it checks any address; a set-net refused over an address
// given on the command line posts just these.
const Bodies kOpening = {"GETNET();", "GETLOG();"};

TEST_F(PropsCommand, PrintsEveryFieldAfterReadingInTheDialogsOrder)
{
    CliRun r;
    const Bodies sent = Sent(kModbusLogMac, {Host()}, r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    // Comparing the whole list, the second GETLOG included, catches any extra, missing or
    // reordered request.
    EXPECT_EQ(sent, (Bodies{"GETNET();", "GETLOG();", "GETADMIN();", "GETUSER();", "GETTIME();", "GETLOG();"}));
    // The date line is matched by shape only, since the sim's clock moves between runs; every
    // other line is compared exactly.
    const QRegularExpression expected(
        "^Host name: boiler-room\nDHCP: No\nIP: 10\\.77\\.0\\.11\nNetmask: 255\\.255\\.255\\.0\nGateway: 10\\.77\\.0\\.1\n"
        "Preferred DNS Server: 10\\.77\\.0\\.1\nAlternative DNS Server: 0\\.0\\.0\\.0\nUsername: operator\n"
        "Date and time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\nLog enabled: Yes\nLog interval: 60\nTags logged: 4\n$");
    EXPECT_TRUE(expected.match(r.out).hasMatch()) << r.out.toStdString();
    EXPECT_EQ(r.err, "");

    r = Props({Host(), "--json"});
    ASSERT_EQ(r.code, kExitOk);
    // With --json the same reads become one object keyed by the gateway's field names, with Log as
    // a nested object.
    const QJsonObject props = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(props["HostName"], "boiler-room");
    EXPECT_EQ(props["DHCP"], false);
    EXPECT_EQ(props["FstDns"], "10.77.0.1");
    EXPECT_EQ(props["UserName"], "operator");
    EXPECT_EQ(props["Log"].toObject()["Count"], 4);
    EXPECT_FALSE(props.contains("PWD")) << "the administrator password is never printed";
    // Searching the whole output makes sure the password does not appear under any other key
    // either.
    EXPECT_FALSE(r.out.contains("admin"));
}

TEST_F(PropsCommand, SetNetWithDhcpKeepsTheHostNameAndSendsTheZeroAddress)
{
    CliRun r;
    const Bodies sent = Sent(kModbusLogMac, {"set-net", Host(), "--password", "admin", "--dhcp"}, r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out, "Device Successfully Configured!.\n");
    // NAME comes from the GETNET answer because --hostname is absent, PWD carries the typed
    // password, and RESET follows the accepted SETNET.
    EXPECT_EQ(sent, (Bodies{"GETNET();", "GETLOG();",
                            "SETNET(PWD=admin,NAME=boiler-room,IP=0.0.0.0,NETMASK=0.0.0.0,GATEWAY=0.0.0.0,"
                            "FSTDNS=0.0.0.0,SNDDNS=0.0.0.0,);",
                            "RESET();"}));
    // Reading back shows the gateway took the zero addresses as DHCP switched on.
    r = Props({Host()});
    EXPECT_TRUE(r.out.contains("DHCP: Yes\n")) << r.out.toStdString();
}

TEST_F(PropsCommand, SetNetTakesWhatIsNotGivenFromTheGatewayAndTheGatewayReportsIt)
{
    CliRun r;
    const Bodies sent = Sent(kModbusLogMac,
                             {"set-net", Host(), "--password", "admin", "--ip", "10.77.0.45", "--netmask",
                              "255.255.0.0", "--gateway", "0.0.0.0", "--dns2", "10.77.0.3", "--hostname", "line-5"},
                             r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(sent.at(2), "SETNET(PWD=admin,NAME=line-5,IP=10.77.0.45,NETMASK=255.255.0.0,GATEWAY=0.0.0.0,"
                          "FSTDNS=10.77.0.1,SNDDNS=10.77.0.3,);");
    // The read back shows the gateway stored every field, the new host name included.
    r = Props({Host()});
    EXPECT_TRUE(r.out.startsWith("Host name: line-5\nDHCP: No\nIP: 10.77.0.45\nNetmask: 255.255.0.0\nGateway: 0.0.0.0\n"
                                 "Preferred DNS Server: 10.77.0.1\nAlternative DNS Server: 10.77.0.3\n"))
        << r.out.toStdString();
}

// Gateway texts are Latin-1 throughout: a password and a host name with accented letters set by
// props are the ones qvsctl get connects with and props prints; a character outside Latin-1 is
// refused before anything is sent.
TEST_F(PropsCommand, NonAsciiPasswordAndHostNameAreLatin1Throughout)
{
    const QString password = QString::fromUtf8("Grüße");
    const QString hostName = QString::fromUtf8("chaufferie-é");
    // Changing the administrator password first means the following set-net and get must
    // authenticate with the accented one.
    CliRun r = Props({"set-admin", Host(), "--password", "admin", "--new-password", password});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    r = Props({"set-net", Host(), "--password", password, "--ip", "10.77.0.11", "--netmask", "255.255.255.0",
               "--gateway", "10.77.0.1", "--hostname", hostName});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    r = Props({Host(), "--json"});
    // Comparing the decoded JSON with the original QString shows the host name came back
    // unchanged.
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()["HostName"], hostName);

    QTemporaryDir dir;
    // get connecting with the accented password shows get encodes it the same way props does.
    r = RunCli(RunGetCommand, "get", {"--from", Host(), "--password", password, "-o", dir.filePath("got.kvr")});
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();

    const size_t before = Journal().size();
    for (const QStringList& args :
         {QStringList{"props", "set-admin", Host(), "--password", password, "--new-password", QString::fromUtf8("Ωmega")},
          QStringList{"props", "set-net", Host(), "--password", password, "--dhcp", "--hostname", QString::fromUtf8("Ωmega")},
          QStringList{"get", "--from", Host(), "--password", QString::fromUtf8("Ωmega"), "-o", dir.filePath("x.kvr")}}) {
        // args[0] only selects the command; the rest of the list is passed on to it.
        r = args[0] == "get" ? RunCli(RunGetCommand, "get", args.mid(1)) : Props(args.mid(1));
        EXPECT_EQ(r.code, kExitUsage) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8("The character \"Ω\" cannot be sent to a Kavro gateway.")))
            << r.err.toStdString();
    }
    // An unchanged journal size shows none of the three refused runs posted anything, not even the
    // opening reads.
    EXPECT_EQ(Journal().size(), before);
}

TEST_F(PropsCommand, RefusedValuesSendNothingAndRefusalsExitOne)
{
    const QString host = Host();
    // Every set-net case shares the host and the correct password, so each refusal comes from the
    // value under test.
    const auto setNet = [&](QStringList extra) {
        return QStringList{"set-net", host, "--password", "admin"} + extra;
    };
    const QStringList fixed = {"--netmask", "255.255.255.0", "--gateway", "10.77.0.1"};
    // Each case pairs the arguments with the exact standard error and the packets posted before
    // the refusal. Address faults are caught after the opening reads; host name length and every
    // set-log value are caught before anything is sent; a wrong set-net password is refused by the
    // gateway after SETNET; the set-user and set-admin passwords fail after GETADMIN.
    const struct {
        QStringList args;
        const char* err;
        Bodies sent;
    } cases[] = {
        {setNet(QStringList{"--ip", "10.77.0.0"} + fixed), "Not valid IP Address.\n", kOpening},
        {setNet(QStringList{"--ip", "10.77.1"} + fixed),
         "IPAddress must include 4 pieces of length 1..3. IPAddressString[10.77.1]\n", kOpening},
        {setNet({"--ip", "10.77.0.9", "--netmask", "255.255.255.0", "--gateway", "127.0.0.1"}),
         "Not valid Gateway Address.\n", kOpening},
        {setNet(QStringList{"--ip", "10.77.0.9", "--dns1", "10.0.0.255"} + fixed), "Not valid DNS Server Address.\n",
         kOpening},
        {setNet(QStringList{"--ip", "10.77.0.9", "--hostname", "a-host-name-of-21-chr"} + fixed),
         "--hostname takes at most 20 characters, as the properties dialog does.\n", {}},
        {{"set-net", host, "--password", "wrong", "--dhcp"},
         "Error Setting Device Configuration.\nCheck the Password.\n",
         {"GETNET();", "GETLOG();",
          "SETNET(PWD=wrong,NAME=boiler-room,IP=0.0.0.0,NETMASK=0.0.0.0,GATEWAY=0.0.0.0,FSTDNS=0.0.0.0,"
          "SNDDNS=0.0.0.0,);"}},
        {{"set-user", host, "--password", "Admin", "--user", "u", "--user-password", "p"}, "Not valid Password.\n",
         {"GETADMIN();"}},
        {{"set-admin", host, "--password", "", "--new-password", "p"}, "Not valid Password.\n", {"GETADMIN();"}},
        {{"set-log", host, "--enable", "--interval", "9", "--count", "0"}, "Error\n", {}},
        {{"set-log", host, "--enable", "--interval", "3601", "--count", "0"}, "Error\n", {}},
        {{"set-log", host, "--disable", "--interval", "10", "--count", "17"}, "Error\n", {}},
        {{"set-log", host, "--enable", "--interval", "sixty", "--count", "0"}, "'sixty' is not a valid integer value\n",
         {}},
    };
    // The password check is exact: Admin differs from admin only in case and is refused, and an
    // empty password is refused on a gateway whose password is admin.
    for (const auto& c : cases) {
        // The set-log checks run locally: intervals 9 and 3601 fail where 10 and 3600 pass in
        // other tests, and a count of 17 fails where 16 passes.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CliRun r;
        EXPECT_EQ(Sent(kModbusLogMac, c.args, r), c.sent);
        EXPECT_EQ(r.code, kExitRefused);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(PropsCommand, SetLogOnAGatewayWithoutLogIsRefusedByIt)
{
    CliRun r;
    const Bodies sent =
        Sent(kModbusEmptyPwdMac, {"set-log", Host(kModbusEmptyPwdMac), "--enable", "--interval", "10", "--count", "16"}, r);
    // set-log posts SETLOG without reading first, so this refusal comes from the answer of a
    // gateway without logging, not from a local check.
    EXPECT_EQ(sent, (Bodies{"SETLOG(ENABLE=1,TIME=10,COUNT=16,);"}));
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_EQ(r.err, "No Logging capabilities in Device.\n");

    // On the logging gateway the upper interval 3600 with logging off and a count of 0 is
    // accepted.
    r = Props({"set-log", Host(), "--disable", "--interval", "3600", "--count", "0"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.out, "Log Configuration sent.\n");
    EXPECT_EQ(Journal().back(), "SETLOG(ENABLE=0,TIME=3600,COUNT=0,);");
}

TEST_F(PropsCommand, UserAndAdministratorAfterThePasswordCheck)
{
    CliRun r;
    // An empty user name is accepted with a warning on standard error and an OK exit; the comma in
    // s,1 goes out escaped as /co.
    Bodies sent = Sent(kModbusLogMac, {"set-user", Host(), "--password", "admin", "--user", "", "--user-password", "s,1"}, r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.err, "An empty Username will disable Authentication.\n");
    EXPECT_EQ(r.out, "User Data successfully configured.\n");
    EXPECT_EQ(sent, (Bodies{"GETADMIN();", "SETUSER(USERNAME=,PWD=s/co1,);"}));

    // Like set-user, set-admin checks the typed password against the GETADMIN answer before it
    // sends.
    sent = Sent(kModbusLogMac, {"set-admin", Host(), "--password", "admin", "--new-password", "n3w"}, r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out, "Administrator Data successfully configured.\n");
    EXPECT_EQ(sent, (Bodies{"GETADMIN();", "SETADMIN(PWD=n3w,);"}));

    // The gateway now reports the new password: the old one is refused.
    r = Props({"set-user", Host(), "--password", "admin", "--user", "a", "--user-password", "b"});
    EXPECT_EQ(r.code, kExitRefused);
    r = Props({"set-user", Host(), "--password", "n3w", "--user", "a", "--user-password", "b"});
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();

    // An empty administrator password matches an empty typed one.
    r = Props({"set-admin", Host(kModbusEmptyPwdMac), "--password", "", "--new-password", "x"});
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
}

TEST_F(PropsCommand, SetTimeSendsTheFourteenDigitForm)
{
    CliRun r;
    // 2006-03-05 14:07:09 becomes 05032006140709: day, month, year, then hours, minutes, seconds.
    Bodies sent = Sent(kModbusLogMac, {"set-time", Host(), "--time", "2006-03-05 14:07:09"}, r);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.out, "Date and Time successfully configured.\n");
    EXPECT_EQ(sent, (Bodies{"SETTIME(TIME=05032006140709,);"}));
    r = Props({Host()});
    // Seconds are not compared because the sim's clock runs on between setting and reading.
    EXPECT_TRUE(r.out.contains("Date and time: 2006-03-05 14:07:")) << r.out.toStdString();

    // --now sends the current time, so only the fourteen-digit shape is checked.
    sent = Sent(kModbusLogMac, {"set-time", Host(), "--now"}, r);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^SETTIME\\(TIME=\\d{14},\\);$").match(QString::fromStdString(sent[0])).hasMatch())
        << sent[0];

    // February 30 does not exist, so the time is rejected as a usage error.
    r = Props({"set-time", Host(), "--time", "2006-02-30 10:00:00"});
    EXPECT_EQ(r.code, kExitUsage);
}

TEST(PropsCommandAlone, NoAnswerExitsThree)
{
    const test::ClosedPort closed;
    const int dead = closed.Port();
    // The port from ClosedPort is given on loopback as host:port. The expected no-response exit
    // shows nothing answers there; only the read-only form adds --timeout.
    const QString host = QString("127.0.0.1:%1").arg(dead);
    const QStringList cases[] = {
        {host, "--timeout", "2000"},
        {"set-net", host, "--password", "p", "--dhcp"},
        {"set-user", host, "--password", "p", "--user", "u", "--user-password", "q"},
        {"set-time", host, "--now"},
        {"set-log", host, "--enable", "--interval", "10", "--count", "1"},
    };
    for (const QStringList& args : cases) {
        const CliRun r = Props(args);
        EXPECT_EQ(r.code, kExitNoResponse) << args.join(' ').toStdString();
        // startsWith leaves room for further lines after the no-response message.
        EXPECT_TRUE(r.err.startsWith("No Response from Device. Check the connection and try again.\n"))
            << r.err.toStdString();
    }
}

TEST(PropsCommandAlone, UsageErrorsExitTwo)
{
    // Each is a usage error: no host, a stray second argument, set-net without a password or
    // without either --dhcp or a full address, --dhcp together with --ip, an incomplete address,
    // set-user without --user-password, set-admin without --password, set-time with neither or
    // both of --now and --time, set-log with both or neither of --enable and --disable or without
    // --interval, set-net with no host, and a zero --timeout.
    const QStringList cases[] = {
        {},
        {"h", "extra"},
        {"set-net", "h", "--dhcp"},
        {"set-net", "h", "--password", "p"},
        {"set-net", "h", "--password", "p", "--dhcp", "--ip", "1.2.3.4"},
        {"set-net", "h", "--password", "p", "--ip", "1.2.3.4", "--netmask", "255.0.0.0"},
        {"set-user", "h", "--password", "p", "--user", "u"},
        {"set-admin", "h", "--new-password", "p"},
        {"set-time", "h"},
        {"set-time", "h", "--now", "--time", "2006-03-05 14:07:09"},
        {"set-log", "h", "--enable", "--disable", "--interval", "10", "--count", "1"},
        {"set-log", "h", "--interval", "10", "--count", "1"},
        {"set-log", "h", "--enable", "--count", "1"},
        {"set-net", "--password", "p", "--dhcp"},
        {"h", "--timeout", "0"},
    };
    for (const QStringList& args : cases)
        EXPECT_EQ(Props(args).code, kExitUsage) << args.join(' ').toStdString();
}

}  // namespace
}  // namespace qvs::cli
