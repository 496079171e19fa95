/*
 * Reads and writes a gateway's own settings as short sequences of administration-endpoint
 * exchanges, each run through a local Session that bundles the exchange, the target, the observer
 * and the stop token for one operation. Every command passes through Session::Send, which checks
 * the stop token, reports the status text and then exchanges over the target's IP and remote host.
 * Reads gather values and error texts into their result structs. Writes go through Write, which
 * turns a reply into a PropsResult by whether it answered and whether it was "ACK". The remaining
 * functions are checks and conversions done before a write, with no exchange.
 */
#include "device_properties.h"

#include "number_text.h"
#include "protocol_texts.h"
#include "qprot_errors.h"

namespace qvs {

namespace {

// Holds references to the exchange and the target, so it must not outlive either; each operation
// below creates one on its own stack.
class Session {
public:
    Session(IPacketExchange& exchange, const PropsTarget& target, IProgressObserver* observer,
                            StopToken stop)
        : m_exchange(exchange), m_target(target), m_observer(observer), m_stop(std::move(stop))
    {
    }

    ExchangeReply Send(const TPacket& request, const char* information)
    {
        // A raised stop returns a failed reply carrying the stopped text, so callers take the same
        // path as when no answer came; the observer hears nothing and nothing is sent.
        if (m_stop.Stopped())
            return {false, {}, protocol_texts::kStoppedBeforeSending};
        if (m_observer)
            m_observer->OnStatus(information);
        // Every property command goes to the administration endpoint, with the target's remote
        // host passed along as given.
        return m_exchange.ExchangeVia(m_target.IP, m_target.RemoteHost, Endpoint::Admin, request);
    }

    // For commands without fields: an empty packet named by the command.
    ExchangeReply Send(const char* name, const char* information)
    {
        TPacket request;
        request.NewPacket(name);
        return Send(request, information);
    }

private:
    IPacketExchange& m_exchange;
    const PropsTarget& m_target;
    IProgressObserver* m_observer;
    StopToken m_stop;
};

// Missing keys fall back to TKavroLog's defaults (disabled, 60 seconds, 0 tags); the reply's name
// is not checked, so any answered GETLOG yields a log.
TKavroLog ReadLog(const TPacket& reply)
{
    TKavroLog log;
    log.Enable = reply.GetBoolean("ENABLE", false);
    log.Interval = reply.GetInteger("TIME", 60);
    log.Count = reply.GetInteger("COUNT", 0);
    return log;
}

// One command that changes a setting and expects "ACK".
PropsResult Write(Session& session, const TPacket& request, const char* information, const char* done,
                  const char* refused)
{
    PropsResult result;
    const ExchangeReply reply = session.Send(request, information);
    // No answer gives two errors, the no-response text first and then the operation's own refusal
    // text; an answer named anything but "ACK" gives the refusal text alone.
    if (!reply.Ok) {
        result.Result = PropsResult::Status::NoResponse;
        result.Errors = {protocol_texts::kNoResponse, refused};
    } else if (!reply.Reply.IsName("ACK")) {
        result.Result = PropsResult::Status::Refused;
        result.Errors = {refused};
    } else {
        result.Information = done;
    }
    return result;
}

}  // namespace

bool IsFullConfigurable(const TDeviceData& row)
{
    return row.IsKavro && row.IP != kZeroAddress;
}

NetworkRead GetKavroNetwork(IPacketExchange& exchange, const PropsTarget& target, IProgressObserver* observer,
                            StopToken stop)
{
    Session session(exchange, target, observer, stop);
    NetworkRead read;
    try {
        ExchangeReply reply = session.Send("GETNET", protocol_texts::kGettingNetwork);
        // Kept because reply is reused for GETLOG, and NoAnswer needs the outcomes of both
        // commands.
        const bool networkAnswered = reply.Ok;
        if (reply.Ok && reply.Reply.IsName("NETWORK")) {
            const TPacket& p = reply.Reply;
            TKavroNetwork network;
            network.HostName = p.GetString("NAME", "");
            network.IP = p.GetString("IP", kZeroAddress);
            network.Netmask = p.GetString("NETMASK", kZeroAddress);
            network.Gateway = p.GetString("GATEWAY", kZeroAddress);
            network.FstDns = p.GetString("FSTDNS", kZeroAddress);
            network.SndDns = p.GetString("SNDDNS", kZeroAddress);
            // A zero IP means DHCP whatever the DHCP key says, since the wire expresses DHCP by
            // the zero address.
            network.DHCP = network.IP == kZeroAddress || p.GetBoolean("DHCP", false);
            read.Network = network;
        } else {
            // No answer records two errors (no response, then not valid); an answer with another
            // name records only the not-valid text.
            if (!reply.Ok)
                read.Errors.push_back(protocol_texts::kNoResponse);
            read.Errors.push_back(protocol_texts::kNotValidResponse);
        }

        // GETLOG is sent even when GETNET failed, so the dialog can still open on the log alone.
        reply = session.Send("GETLOG", protocol_texts::kGettingLog);
        if (reply.Ok)
            read.Log = ReadLog(reply.Reply);
        else
            read.Errors.push_back(protocol_texts::kNoResponse);
        // True only when both failed; GETNET answered with a wrong name still counts as answered,
        // so NoAnswer stays false.
        read.NoAnswer = !networkAnswered && !reply.Ok;
    } catch (const QProtError& error) {
        read.Errors.push_back(error.what());
        read.Aborted = true;
        read.Network.reset();
        read.Log.reset();
    }
    return read;
}

AdminPasswordRead ReadAdminPassword(IPacketExchange& exchange, const PropsTarget& target,
                                    IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    AdminPasswordRead read;
    const ExchangeReply reply = session.Send("GETADMIN", protocol_texts::kGettingUserData);
    // Answered records only that an answer came; the reply's name is checked afterwards.
    read.Answered = reply.Ok;
    if (!reply.Ok) {
        read.Errors.push_back(protocol_texts::kNoResponse);
        return read;
    }
    try {
        // A reply of another name leaves AdminPassword unset, and CheckDevicePassword then refuses
        // any typed password.
        if (reply.Reply.IsName("ADMIN"))
            read.AdminPassword = reply.Reply.GetString("PWD", "");
    } catch (const QProtError& error) {
        read.Errors.push_back(error.what());
    }
    return read;
}

GeneralRead GetKavroGralProps(IPacketExchange& exchange, const PropsTarget& target, IProgressObserver* observer,
                            StopToken stop)
{
    GeneralRead read;
    const AdminPasswordRead admin = ReadAdminPassword(exchange, target, observer, stop);
    read.AdminPassword = admin.AdminPassword;
    read.Errors = admin.Errors;
    // Ends early when GETADMIN got no answer (Aborted stays false) or answered with an unreadable
    // value (Aborted true).
    if (!admin.Answered || !admin.Errors.empty()) {
        read.Aborted = admin.Answered;
        return read;
    }
    // A second session for the remaining commands, on the same exchange, target, observer and stop
    // token.
    Session session(exchange, target, observer, stop);
    try {
        ExchangeReply reply = session.Send("GETUSER", protocol_texts::kGettingUserData);
        // Each later command returns at once on no answer, leaving the fields after it unset.
        if (!reply.Ok) {
            read.Errors.push_back(protocol_texts::kNoResponse);
            return read;
        }
        // Set even when the reply has another name: the user name is then empty.
        read.UserName = reply.Reply.IsName("USER") ? reply.Reply.GetString("USERNAME", "") : std::string();

        reply = session.Send("GETTIME", protocol_texts::kGettingDateTime);
        if (!reply.Ok) {
            read.Errors.push_back(protocol_texts::kNoResponse);
            return read;
        }
        // A missing TIME falls back to the computer's current local time.
        read.Time = reply.Reply.GetDateTime("TIME", CurrentLocalDateTime());

        reply = session.Send("GETLOG", protocol_texts::kGettingLog);
        if (!reply.Ok) {
            read.Errors.push_back(protocol_texts::kNoResponse);
            return read;
        }
        read.Log = ReadLog(reply.Reply);
    } catch (const QProtError& error) {
        read.Errors.push_back(error.what());
        read.Aborted = true;
    }
    return read;
}

TPacket BuildSetNetPacket(const std::string& password, const TKavroNetwork& network)
{
    TPacket request;
    request.NewPacket("SETNET");
    request.AddString("PWD", password);
    request.AddString("NAME", network.HostName);
    // With DHCP every address field is sent as the zero address, whatever the struct holds;
    // password and host name go unchanged.
    const auto address = [&](const std::string& value) { return network.DHCP ? std::string(kZeroAddress) : value; };
    request.AddString("IP", address(network.IP));
    request.AddString("NETMASK", address(network.Netmask));
    request.AddString("GATEWAY", address(network.Gateway));
    request.AddString("FSTDNS", address(network.FstDns));
    request.AddString("SNDDNS", address(network.SndDns));
    return request;
}

PropsResult SetKavroNetwork(IPacketExchange& exchange, const PropsTarget& target, const std::string& password,
                            const TKavroNetwork& network, IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    // RESET is sent only after SETNET was acknowledged, and its result replaces SETNET's, so the
    // information shown on success comes from RESET.
    PropsResult result = Write(session, BuildSetNetPacket(password, network), protocol_texts::kSettingNetwork,
                               protocol_texts::kDeviceConfigured, protocol_texts::kErrorSettingDevice);
    if (!result.Done())
        return result;
    TPacket reset;
    reset.NewPacket("RESET");
    return Write(session, reset, protocol_texts::kResettingDevice, protocol_texts::kDeviceConfigured, protocol_texts::kErrorSettingDevice);
}

// A field-by-field copy; the two DNS addresses are not copied into the set-up.
NetworkSetup MakeNetworkSetup(const TDeviceData& row, const std::string& password, const TKavroNetwork& network)
{
    NetworkSetup setup;
    setup.Password = password;
    setup.MAC = row.MAC;
    setup.DHCP = network.DHCP;
    setup.IP = network.IP;
    setup.Netmask = network.Netmask;
    setup.Gateway = network.Gateway;
    setup.HasHostName = row.HasHostName;
    setup.HostName = network.HostName;
    return setup;
}

PropsResult SetKavroUser(IPacketExchange& exchange, const PropsTarget& target, const std::string& userName,
                         const std::string& userPassword, IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    TPacket request;
    request.NewPacket("SETUSER");
    request.AddString("USERNAME", userName);
    request.AddString("PWD", userPassword);
    // A refused or unanswered SETUSER reports the not-valid-response text.
    return Write(session, request, protocol_texts::kSettingUser, protocol_texts::kUserConfigured, protocol_texts::kNotValidResponse);
}

PropsResult SetKavroAdmin(IPacketExchange& exchange, const PropsTarget& target, const std::string& newPassword,
                          IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    TPacket request;
    request.NewPacket("SETADMIN");
    request.AddString("PWD", newPassword);
    return Write(session, request, protocol_texts::kSettingAdmin, protocol_texts::kAdminConfigured, protocol_texts::kNotValidResponse);
}

PropsResult SetKavroDateTime(IPacketExchange& exchange, const PropsTarget& target, LocalDateTime value,
                             IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    TPacket request;
    request.NewPacket("SETTIME");
    // Truncated to whole seconds before it is added, so milliseconds never reach the packet.
    request.AddDateTime("TIME", std::chrono::floor<std::chrono::seconds>(value));
    return Write(session, request, protocol_texts::kSettingDateTime, protocol_texts::kDateTimeConfigured, protocol_texts::kNotValidResponse);
}

PropsResult SetKavroLog(IPacketExchange& exchange, const PropsTarget& target, const TKavroLog& log,
                        IProgressObserver* observer, StopToken stop)
{
    Session session(exchange, target, observer, stop);
    TPacket request;
    request.NewPacket("SETLOG");
    request.AddBoolean("ENABLE", log.Enable);
    request.AddInteger("TIME", log.Interval);
    request.AddInteger("COUNT", log.Count);
    // A refused or unanswered SETLOG reports the no-logging text as its refusal.
    return Write(session, request, protocol_texts::kSettingLog, protocol_texts::kLogConfigured, protocol_texts::kNoLogging);
}

std::optional<std::string> CheckNewPasswords(const std::string& password, const std::string& retyped)
{
    // An exact comparison: "abc" and "abc " differ.
    if (password != retyped)
        return protocol_texts::kNewPasswordsDoNotMatch;
    return std::nullopt;
}

std::optional<std::string> CheckDevicePassword(const std::string& entered,
                                               const std::optional<std::string>& adminPassword)
{
    // An unset administrator password matches nothing, not even an empty entry.
    if (!adminPassword || *adminPassword != entered)
        return protocol_texts::kNotValidPassword;
    return std::nullopt;
}

std::optional<std::string> CheckLogValues(const TKavroLog& log)
{
    // Bounds are inclusive: interval 10 and 3600 and count 0 and 16 pass, while 9, 3601, -1 and 17
    // fail; the check applies even when logging is disabled.
    if (log.Interval < 10 || log.Interval > 3600 || log.Count < 0 || log.Count > 16)
        return protocol_texts::kLogRangeError;
    return std::nullopt;
}

LogInput ReadLogInput(bool enable, const std::string& interval, const std::string& count)
{
    LogInput input;
    // Interval is parsed first; if it throws, count is never parsed, Log stays unset and Error
    // holds the conversion message.
    try {
        TKavroLog log;
        log.Enable = enable;
        log.Interval = ParseInteger(interval);
        log.Count = ParseInteger(count);
        input.Log = log;
    } catch (const ConversionError& error) {
        input.Error = error.what();
    }
    return input;
}

LocalDateTime CombineDateAndTime(LocalDateTime date, LocalDateTime time)
{
    using namespace std::chrono;
    // The seconds since the start of time's day: 14:30:15.750 gives 52215 s, the milliseconds
    // dropped by the floor to seconds; they are then added to the start of date's day.
    const auto timeOfDay = floor<seconds>(time) - floor<days>(time);
    return floor<days>(date) + timeOfDay;
}

}  // namespace qvs
