#pragma once

#include "packet_exchange.h"

#include <cstdint>
#include <string>

namespace qvs {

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

// Every setting of qvs.ini, as one value: read at once, written at once.
struct ProxyOptions {
    HttpProxyOptions Http;  // Enabled, Server, Port, BasicAuth, User, Password
    FtpProxyOptions Ftp;
};

}  // namespace qvs
