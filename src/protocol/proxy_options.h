#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qvs {

// The HTTP proxy through which the remote client reaches gateways.
struct HttpProxyOptions {
    bool Enabled = false;
    std::string Server;
    int Port = 0;
    bool BasicAuth = false;
    std::string User;
    std::string Password;
};

// The FTP proxy's log-on methods as stored in METHOD.
enum class FtpProxyMethod : int { None = 0, UserAtHost = 1, Site = 2, Open = 3, UserFirewallUser = 4 };

// The FTP proxy through which web sites of remote gateways travel.
struct FtpProxyOptions {
    bool Enabled = false;
    std::string Server;
    int32_t Port = 0;
    int32_t Method = 1;          // 0 none, 1 to 4 the log-on methods (FtpProxyMethod)
    bool FirewallLogon = false;  // "Firewall Logon": log on with User and Password first
    std::string User;
    std::string Password;
};

// Whether a value can go into an FTP command line: a CR or LF would end the line early and let
// the rest arrive as a command of its own; a NUL cuts it short.
inline bool FitsFtpCommand(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Every setting of qvs.ini, as one value: read at once, written at once.
struct ProxyOptions {
    HttpProxyOptions Http;  // Enabled, Server, Port, BasicAuth, User, Password
    FtpProxyOptions Ftp;
};

}  // namespace qvs
