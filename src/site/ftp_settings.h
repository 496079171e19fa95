#pragma once

#include "device_data.h"
#include "proxy_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How one web-site transfer reaches a gateway's FTP server: the server, the log-on and, for a
// remote gateway, the FTP proxy with its log-on method.
namespace qvs {

inline constexpr int kFtpPort = 21;
inline constexpr int kFtpConnectTimeoutMs = 10000;
inline constexpr int kFtpReadTimeoutMs = 10000;
inline constexpr int kFtpBlockSize = 256;  // progress is reported after every block
inline constexpr const char* kSiteFtpFile = "userpage.kwp";

struct FtpSettings {
    std::string Host;  // the gateway: its remote host, or its IP address on the LAN
    int Port = kFtpPort;
    std::string User;
    std::string Password;

    bool UseProxy = false;
    std::string ProxyHost;
    int ProxyPort = 0;
    FtpProxyMethod Method = FtpProxyMethod::None;
    std::string FirewallUser;  // empty unless "Firewall Logon" is on
    std::string FirewallPassword;

    int ConnectTimeoutMs = kFtpConnectTimeoutMs;
    int ReadTimeoutMs = kFtpReadTimeoutMs;
};

// The session for a copy of the gateway's record: `RemoteHost` when it is set, else `IP` (a
// ":port" of the HTTP address is not the FTP port and is dropped); the proxy only for a remote
// gateway with the FTP proxy enabled. A stored method outside 0..4 logs on plainly.
FtpSettings MakeFtpSettings(const TDeviceData& device, const FtpProxyOptions& options, int ftpPort = kFtpPort);

// Why the settings cannot be used: the message naming the first value that holds a CR, LF or
// NUL (it would smuggle a command of its own into the log-on); nothing when all are sound.
std::optional<std::string> UnsafeFtpValue(const FtpSettings& settings);

// The gateway as the proxy commands name it: the host, with ":port" when the port is not the
// standard one (the form proxies such as ftp-proxy read).
std::string ProxyTarget(const FtpSettings& settings);

// One command of the log-on.
struct FtpLogonStep {
    enum class Kind {
        User,   // 331 asks for the PASS that follows; 230 logs on without it
        Pass,   // sent only after a 331; 230 or 202 accepts
        Proxy,  // SITE or OPEN: any 2xx accepts
    };
    Kind What = Kind::User;
    std::string Line;
};

// The commands of the log-on, in order:
//   no proxy, method 0: USER user, PASS password
//   1: [firewall log-on] USER user@server, PASS password
//   2: [firewall log-on] SITE server, USER user, PASS password
//   3: [firewall log-on] OPEN server, USER user, PASS password
//   4: USER user@fwuser@server, PASS password@fwpassword (password alone without a firewall
//      password)
// The firewall log-on is USER fwuser, PASS fwpassword, sent when a firewall user is set.
std::vector<FtpLogonStep> LogonSteps(const FtpSettings& settings);

// The command line as it may be shown: the argument of PASS hidden.
std::string ShownCommand(std::string_view line);

// The expected size of a download from the LIST answer's first line. A Unix-style line gives
// its size field, which on the gateway's own line begins at the 38th character; any other line
// is read from the 38th character up to the next blank. An empty listing gives 0; nothing when
// the text found is not a decimal number.
std::optional<int64_t> ListingSize(std::string_view listing);

}  // namespace qvs
