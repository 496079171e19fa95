/*
 * Turns a device's stored data and the proxy options into FTP connection settings, checks those
 * settings for values that cannot go into a command line, builds the log-on command sequence for
 * each proxy method and reads a file's size from the first line of a LIST reply. The functions
 * share no state, so they may be called in any order. MakeFtpSettings feeds LogonSteps, whose PASS
 * lines should pass through ShownCommand before any are shown.
 */
#include "ftp_settings.h"

#include "ftp_texts.h"
#include "text_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace qvs {

namespace {

// "host:port" gives "host"; anything else is kept.
std::string WithoutPort(const std::string& address)
{
    // Only a single colon followed by digits counts as a port, so "host:21" gives "host" while
    // "host:", "host:ftp" and addresses with more colons stay whole.
    const auto colon = address.find(':');
    if (colon == std::string::npos || address.find(':', colon + 1) != std::string::npos)
        return address;
    const std::string_view port = std::string_view(address).substr(colon + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return address;
    return address.substr(0, colon);
}

bool IsDecimal(std::string_view text)
{
    // At most 18 digits keeps the value below the int64_t maximum, so the later conversion cannot
    // overflow.
    return !text.empty() && text.size() <= 18
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// "-rw-r--r--" and its kin: the first field of an `ls -l` line.
bool IsUnixMode(std::string_view field)
{
    static constexpr std::string_view kTypes = "-dlcbps";
    return field.size() == 10 && kTypes.find(field[0]) != std::string_view::npos;
}

}  // namespace

FtpSettings MakeFtpSettings(const TDeviceData& device, const FtpProxyOptions& options, int ftpPort)
{
    FtpSettings settings;
    // RemoteHost, when set, wins over IP; an empty RemoteHost also means no proxy is used below.
    settings.Host = WithoutPort(device.RemoteHost.empty() ? device.IP : device.RemoteHost);
    settings.Port = ftpPort;
    settings.User = device.User;
    settings.Password = device.Password;
    if (device.RemoteHost.empty() || !options.Enabled)
        return settings;
    settings.UseProxy = true;
    settings.ProxyHost = options.Server;
    settings.ProxyPort = options.Port;
    // A method number outside 0 to 4 falls back to None rather than being cast to an unnamed
    // value.
    settings.Method = options.Method >= 0 && options.Method <= 4 ? static_cast<FtpProxyMethod>(options.Method)
                                                                 : FtpProxyMethod::None;
    if (options.FirewallLogon) {
        settings.FirewallUser = options.User;
        settings.FirewallPassword = options.Password;
    }
    return settings;
}

std::optional<std::string> UnsafeFtpValue(const FtpSettings& s)
{
    const std::pair<const std::string*, const char*> values[] = {
        {&s.Host, site_texts::kFtpValueHost},
        {&s.User, site_texts::kFtpValueUser},
        {&s.Password, site_texts::kFtpValuePassword},
        {&s.FirewallUser, site_texts::kFtpValueFirewallUser},
        {&s.FirewallPassword, site_texts::kFtpValueFirewallPassword},
    };
    for (const auto& [value, name] : values) {
        // Returns the name of the first value that does not fit, in the order listed, so a bad
        // host is reported before a bad password.
        if (!FitsFtpCommand(*value))
            return FormatText(site_texts::kFtpUnsafeValue, name);
    }
    return std::nullopt;
}

std::string ProxyTarget(const FtpSettings& settings)
{
    // The port is left off when it is the standard one, so port 2121 gives "host:2121" and port
    // kFtpPort gives "host".
    if (settings.Port == kFtpPort)
        return settings.Host;
    return settings.Host + ":" + std::to_string(settings.Port);
}

std::vector<FtpLogonStep> LogonSteps(const FtpSettings& s)
{
    using Kind = FtpLogonStep::Kind;
    std::vector<FtpLogonStep> steps;
    const FtpProxyMethod method = s.UseProxy ? s.Method : FtpProxyMethod::None;
    const std::string server = ProxyTarget(s);
    // UserFirewallUser carries the firewall account inside its own USER and PASS lines, so it gets
    // no separate firewall log-on; None never does.
    const bool firewall = !s.FirewallUser.empty() && method != FtpProxyMethod::None
                          && method != FtpProxyMethod::UserFirewallUser;
    if (firewall) {
        steps.push_back({Kind::User, "USER " + s.FirewallUser});
        steps.push_back({Kind::Pass, "PASS " + s.FirewallPassword});
    }
    switch (method) {
    case FtpProxyMethod::None:
        steps.push_back({Kind::User, "USER " + s.User});
        break;
    case FtpProxyMethod::UserAtHost:
        steps.push_back({Kind::User, "USER " + s.User + "@" + server});
        break;
    case FtpProxyMethod::Site:
        steps.push_back({Kind::Proxy, "SITE " + server});
        steps.push_back({Kind::User, "USER " + s.User});
        break;
    case FtpProxyMethod::Open:
        steps.push_back({Kind::Proxy, "OPEN " + server});
        steps.push_back({Kind::User, "USER " + s.User});
        break;
    case FtpProxyMethod::UserFirewallUser:
        steps.push_back({Kind::User, "USER " + s.User + "@" + s.FirewallUser + "@" + server});
        steps.push_back({Kind::Pass, "PASS " + s.Password
                                         + (s.FirewallPassword.empty() ? "" : "@" + s.FirewallPassword)});
        // Returns early because its PASS line is already built; with user "a", firewall user "f",
        // password "p", no firewall password and server "h", the steps are "USER a@f@h" and "PASS
        // p".
        return steps;
    }
    steps.push_back({Kind::Pass, "PASS " + s.Password});
    return steps;
}

std::string ShownCommand(std::string_view line)
{
    // Only all-capital and all-small "PASS" are recognised.
    if (line.size() >= 4 && (line.substr(0, 4) == "PASS" || line.substr(0, 4) == "pass"))
        return "PASS ****";
    return std::string(line);
}

std::optional<int64_t> ListingSize(std::string_view listing)
{
    const size_t end = listing.find_first_of("\r\n");
    const std::string_view line = listing.substr(0, end);
    // An empty listing or one of only line ends gives size 0; a blank first line followed by more
    // text cannot be read.
    if (line.empty())
        return end == std::string_view::npos || listing.find_first_not_of("\r\n") == std::string_view::npos
                   ? std::optional<int64_t>(0)
                   : std::nullopt;
    std::string_view text;
    const auto fields = Fields(line);
    // With "-rw-r--r-- 1 u g 1234 Jan 1 00:00 f" the nine or more fields and the mode make
    // fields[4], "1234", the size.
    if (fields.size() >= 9 && IsUnixMode(fields[0])) {
        text = fields[4];
    } else {
        // Other formats are read at a fixed column: the text from byte 37 up to the next blank.
        text = line.size() > 37 ? line.substr(37) : std::string_view();
        text = text.substr(0, text.find(' '));
    }
    if (!IsDecimal(text))
        return std::nullopt;
    int64_t size = 0;
    // IsDecimal has already ensured the text is all digits and short enough, so the conversion
    // succeeds.
    std::from_chars(text.data(), text.data() + text.size(), size);
    return size;
}

}  // namespace qvs
