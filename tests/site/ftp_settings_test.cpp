/*
 * Checks how MakeFtpSettings turns a gateway's device data and the FTP proxy options into
 * connection settings, and which log-on command lines LogonSteps derives from those settings for
 * each proxy method. It also checks the small helpers that mask passwords, read a file size from a
 * directory listing and format the progress and rate texts. Gateway and Proxy build the inputs
 * with fixed credentials, so each expectation can name them literally. The parameterised suites
 * list one case per method or listing layout and name each generated test after the case's name
 * field.
 */
#include "ftp_settings.h"
#include "ftp_site_transfer.h"

#include <gtest/gtest.h>

namespace qvs {
namespace {

// Builds a gateway's device data. The tests below show that an empty remote host makes the IP the
// FTP host, while a non-empty remote host becomes the host instead.
TDeviceData Gateway(const std::string& ip, const std::string& remote)
{
    TDeviceData device;
    device.IP = ip;
    device.RemoteHost = remote;
    device.User = "admin";
    device.Password = "pw";
    return device;
}

// Builds proxy options that are always enabled, with a fixed server, port and credentials. Callers
// vary only the method number and whether the firewall log-on is used, and switch Enabled off
// afterwards where a test needs that.
FtpProxyOptions Proxy(int method, bool firewall)
{
    FtpProxyOptions options;
    options.Enabled = true;
    options.Server = "proxy.example";
    options.Port = 2121;
    options.Method = method;
    options.FirewallLogon = firewall;
    options.User = "fw";
    options.Password = "fwpw";
    return options;
}

TEST(FtpSettings, ALanGatewayNeverUsesTheProxy)
{
    // The proxy is enabled and uses the firewall log-on, yet a gateway without a remote host
    // connects directly on the default FTP port 21, with both timeouts at 10000 ms.
    const FtpSettings settings = MakeFtpSettings(Gateway("10.0.0.5", ""), Proxy(2, true));
    EXPECT_FALSE(settings.UseProxy);
    EXPECT_EQ(settings.Host, "10.0.0.5");
    EXPECT_EQ(settings.Port, 21);
    EXPECT_EQ(settings.User, "admin");
    EXPECT_EQ(settings.Password, "pw");
    EXPECT_EQ(settings.ConnectTimeoutMs, 10000);
    EXPECT_EQ(settings.ReadTimeoutMs, 10000);
}

TEST(FtpSettings, ARemoteGatewayUsesTheProxyOnlyWhenItIsEnabled)
{
    // The same remote gateway is used twice. With the proxy switched off it connects straight to
    // the remote name. With method 3 the settings become FtpProxyMethod::Open, keeping the real
    // target in Host and putting the proxy address in ProxyHost and ProxyPort.
    FtpProxyOptions off = Proxy(1, false);
    off.Enabled = false;
    const FtpSettings direct = MakeFtpSettings(Gateway("10.0.0.5", "gw.example"), off);
    EXPECT_FALSE(direct.UseProxy);
    EXPECT_EQ(direct.Host, "gw.example");

    const FtpSettings proxied = MakeFtpSettings(Gateway("10.0.0.5", "gw.example"), Proxy(3, false));
    EXPECT_TRUE(proxied.UseProxy);
    EXPECT_EQ(proxied.Host, "gw.example");
    EXPECT_EQ(proxied.ProxyHost, "proxy.example");
    EXPECT_EQ(proxied.ProxyPort, 2121);
    EXPECT_EQ(proxied.Method, FtpProxyMethod::Open);
    EXPECT_EQ(proxied.FirewallUser, "") << "firewall credentials only with \"Firewall Logon\"";
    EXPECT_EQ(proxied.FirewallPassword, "");
}

TEST(FtpSettings, TheHttpPortOfALabAddressIsNotTheFtpPort)
{
    // A port written after the address is an HTTP port and is dropped from Host. The FTP port
    // comes from the third argument, here 2100, and a remote host written as "gw.example:80" loses
    // its port the same way.
    EXPECT_EQ(MakeFtpSettings(Gateway("127.0.0.1:8080", ""), {}, 2100).Host, "127.0.0.1");
    EXPECT_EQ(MakeFtpSettings(Gateway("127.0.0.1:8080", ""), {}, 2100).Port, 2100);
    EXPECT_EQ(MakeFtpSettings(Gateway("10.0.0.5", "gw.example:80"), {}).Host, "gw.example");
}

// One log-on case holds the proxy method number, whether the firewall log-on is on, the proxy
// password that replaces Proxy's "fwpw", the FTP port passed to MakeFtpSettings, and the command
// lines expected in order.
struct LogonCase {
    const char* name;
    int method;
    bool firewall;
    std::string firewallPassword;
    int port;
    std::vector<std::string> lines;
};

class LogonSteps : public ::testing::TestWithParam<LogonCase> {};

TEST_P(LogonSteps, SendTheMethodsCommands)
{
    const LogonCase& c = GetParam();
    FtpProxyOptions options = Proxy(c.method, c.firewall);
    // Overwrites the proxy password, so the cases can test the firewall log-on both with and
    // without a firewall password.
    options.Password = c.firewallPassword;
    const FtpSettings settings = MakeFtpSettings(Gateway("10.0.0.5", "gw.example"), options, c.port);
    std::vector<std::string> lines;
    // This is qualified with qvs:: because inside this test the plain name LogonSteps finds the
    // fixture class, not the function that yields the steps.
    for (const FtpLogonStep& step : qvs::LogonSteps(settings))
        lines.push_back(step.Line);
    EXPECT_EQ(lines, c.lines);
}

// Method 0 and the unknown method 7 log on plainly even with the firewall log-on on. Methods 1 to
// 3 put the firewall USER and PASS first when it is on. Method 4 folds both accounts into one USER
// and one PASS, adding "@fwpw" only when a firewall password is set. In method 1 a port other than
// 21 is appended to the host.
INSTANTIATE_TEST_SUITE_P(
    Methods, LogonSteps,
    ::testing::Values(
        LogonCase{"none", 0, true, "fwpw", 21, {"USER admin", "PASS pw"}},
        LogonCase{"user_at_host", 1, false, "fwpw", 21, {"USER admin@gw.example", "PASS pw"}},
        LogonCase{"user_at_host_firewall", 1, true, "fwpw", 21,
                  {"USER fw", "PASS fwpw", "USER admin@gw.example", "PASS pw"}},
        LogonCase{"user_at_host_port", 1, false, "", 2100, {"USER admin@gw.example:2100", "PASS pw"}},
        LogonCase{"site", 2, false, "", 21, {"SITE gw.example", "USER admin", "PASS pw"}},
        LogonCase{"site_firewall", 2, true, "fwpw", 21,
                  {"USER fw", "PASS fwpw", "SITE gw.example", "USER admin", "PASS pw"}},
        LogonCase{"open", 3, false, "", 21, {"OPEN gw.example", "USER admin", "PASS pw"}},
        LogonCase{"open_firewall", 3, true, "fwpw", 21,
                  {"USER fw", "PASS fwpw", "OPEN gw.example", "USER admin", "PASS pw"}},
        LogonCase{"user_fwuser_host", 4, true, "fwpw", 21, {"USER admin@fw@gw.example", "PASS pw@fwpw"}},
        LogonCase{"user_fwuser_host_no_fw_password", 4, true, "", 21, {"USER admin@fw@gw.example", "PASS pw"}},
        LogonCase{"unknown_method_logs_on_plainly", 7, true, "fwpw", 21, {"USER admin", "PASS pw"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FtpSettings, ShownCommandsHideThePassword)
{
    // Only the argument of PASS is masked; other commands are shown as they were sent.
    EXPECT_EQ(ShownCommand("PASS secret"), "PASS ****");
    EXPECT_EQ(ShownCommand("USER admin"), "USER admin");
}

// Pairs a listing text with the size expected from it, or with nullopt where no size can be read.
struct ListingCase {
    const char* name;
    std::string listing;
    std::optional<int64_t> size;
};

class ListingSizes : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingSizes, AreReadFromTheFirstLine)
{
    EXPECT_EQ(ListingSize(GetParam().listing), GetParam().size);
}

// An empty listing reads as size 0, not as nullopt, and of several lines only the first counts. A
// non-numeric or negative value gives nullopt, as does a line too short to hold a size. The vsftpd
// rows put their right-aligned size in other columns than the gateway's own line, and their full
// values are still expected.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListingSizes,
    ::testing::Values(
        // The gateway's own line: the size from the 38th character up to the next blank.
        ListingCase{"gateway", std::string("-rw-r--r--   1 admin    admin") + std::string(8, ' ')
                                   + "1234 Dec 12 12:00 userpage.kwp\r\n", 1234},
        ListingCase{"empty", "", 0},
        ListingCase{"vsftpd_small", "-rw-r--r--    1 0        0               5 Dec 12 12:52 userpage.kwp\r\n", 5},
        ListingCase{"vsftpd_large", "-rw-r--r--    1 0        0         1572864 Dec 12 12:52 userpage.kwp\r\n",
                    1572864},
        ListingCase{"only_first_line_counts",
                    "-rw-r--r--    1 0        0              77 Dec 12 12:52 a.kwp\r\n"
                    "-rw-r--r--    1 0        0              99 Dec 12 12:52 userpage.kwp\r\n", 77},
        ListingCase{"unix_size_not_a_number", "-rw-r--r--    1 0        0             abc Dec 12 12:52 userpage.kwp\r\n",
                    std::nullopt},
        ListingCase{"other_format_number_at_38", std::string(37, 'x') + "42 rest\r\n", 42},
        ListingCase{"other_format_no_number", std::string(37, 'x') + "4x2 rest\r\n", std::nullopt},
        ListingCase{"short_line", "userpage.kwp\r\n", std::nullopt},
        ListingCase{"negative", std::string(37, 'x') + "-5 rest\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FtpTexts, ProgressAndRate)
{
    // The rate is bytes per second shown in KB of 1024 bytes. For example, 2048 bytes in 1000 ms
    // gives 2.00, and 1536 bytes in 500 ms is 3072 bytes per second, which gives 3.00.
    EXPECT_EQ(ProgressText(256, 1234), "Progress: 256 of 1234 bytes");
    EXPECT_EQ(RateText(2048, 1000), "Transfer Rate: 2.00 KB/s");
    EXPECT_EQ(RateText(1536, 500), "Transfer Rate: 3.00 KB/s");
    EXPECT_EQ(RateText(100, 0), std::nullopt) << "no rate before a millisecond has passed";
}

}  // namespace
}  // namespace qvs
