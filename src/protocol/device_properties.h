#pragma once

#include "device_data.h"
#include "packet_exchange.h"
#include "progress_observer.h"
#include "qprot_datetime.h"
#include "stop_token.h"

#include <optional>
#include <string>
#include <vector>

// What a gateway keeps about itself (network data, standard user, administrator password,
// clock, log) read and written over the administration service. Each operation is a short
// linear sequence over the blocking exchange; results and the messages to show come back as
// values, so the properties dialog and qvsctl share them unchanged. Each operation tells its
// observer (when given) the information text of each command just before it is sent, and reads
// the stop token before each command: once it is raised the sequence sends nothing more and ends
// as if no answer came, for whoever raised it no longer waits for the result.
namespace qvs {

inline constexpr const char* kZeroAddress = "0.0.0.0";

// A gateway's network data as GETNET reports it and SETNET takes it. The addresses are the
// texts of the address fields; DHCP is expressed on the wire by the zero address everywhere.
struct TKavroNetwork {
    std::string HostName;
    bool DHCP = false;
    std::string IP = kZeroAddress;
    std::string Netmask = kZeroAddress;
    std::string Gateway = kZeroAddress;
    std::string FstDns = kZeroAddress;
    std::string SndDns = kZeroAddress;

    bool operator==(const TKavroNetwork&) const = default;
};

// The log settings of a gateway whose firmware carries "-R".
struct TKavroLog {
    bool Enable = false;
    int Interval = 60;  // seconds, 10..3600
    int Count = 0;      // tags logged from the first one, 0..16

    bool operator==(const TKavroLog&) const = default;
};

// Where every request of the properties goes: the row's IP address and, for a gateway found by
// remote search, its remote host.
struct PropsTarget {
    std::string IP;
    std::string RemoteHost;
};

// A Kavro gateway with an IP address: read and written over HTTP. Any other row only gets its
// network data, by the UDP set-up.
bool IsFullConfigurable(const TDeviceData& row);

// GETNET, then GETLOG in any case.
struct NetworkRead {
    std::optional<TKavroNetwork> Network;  // GETNET answered "NETWORK"
    std::optional<TKavroLog> Log;          // GETLOG answered (whatever its name)
    std::vector<std::string> Errors;       // to show as errors, in order
    bool Aborted = false;                  // a value of a reply did not read; nothing was taken
    bool NoAnswer = false;                 // neither command got an answer

    // The dialog opens only when one of the two answered.
    bool Ok() const { return !Aborted && (Network || Log); }
};
NetworkRead GetKavroNetwork(IPacketExchange& exchange, const PropsTarget& target,
                            IProgressObserver* observer = nullptr, StopToken stop = {});

// GETADMIN, GETUSER, GETTIME, GETLOG; each only when the exchange before it succeeded.
struct GeneralRead {
    // Set once GETADMIN was answered: "PWD" of an "ADMIN" reply. Any other reply leaves it
    // unset, and then no typed password matches it.
    std::optional<std::string> AdminPassword;
    std::optional<std::string> UserName;      // GETUSER answered: "USERNAME" of a "USER" reply, else ""
    std::optional<LocalDateTime> Time;        // GETTIME answered: its "TIME", else the computer's clock
    std::optional<TKavroLog> Log;             // GETLOG answered
    std::vector<std::string> Errors;
    bool Aborted = false;
};
GeneralRead GetKavroGralProps(IPacketExchange& exchange, const PropsTarget& target,
                              IProgressObserver* observer = nullptr, StopToken stop = {});

// GETADMIN alone, as the user and administrator changes check the typed password against it.
struct AdminPasswordRead {
    bool Answered = false;
    std::optional<std::string> AdminPassword;  // as in GeneralRead
    std::vector<std::string> Errors;
};
AdminPasswordRead ReadAdminPassword(IPacketExchange& exchange, const PropsTarget& target,
                                    IProgressObserver* observer = nullptr, StopToken stop = {});

// The outcome of one write: Done with its information text, or the errors to show in order
// (the exchange's own message first when no answer came).
struct PropsResult {
    enum class Status { Done, Refused, NoResponse };
    Status Result = Status::Done;
    std::string Information;
    std::vector<std::string> Errors;

    bool Done() const { return Result == Status::Done; }
};

// "SETNET" with the password the gateway checks, the host name and the five addresses
// ("0.0.0.0" for all of them with DHCP); no DHCP key is sent.
TPacket BuildSetNetPacket(const std::string& password, const TKavroNetwork& network);
// SETNET, then RESET when it was acknowledged.
PropsResult SetKavroNetwork(IPacketExchange& exchange, const PropsTarget& target, const std::string& password,
                            const TKavroNetwork& network, IProgressObserver* observer = nullptr, StopToken stop = {});
// The UDP "CONFIG" for a row that is not fully configurable: the row's MAC and host-name flag,
// the typed password and network data.
NetworkSetup MakeNetworkSetup(const TDeviceData& row, const std::string& password, const TKavroNetwork& network);

PropsResult SetKavroUser(IPacketExchange& exchange, const PropsTarget& target, const std::string& userName,
                         const std::string& userPassword, IProgressObserver* observer = nullptr, StopToken stop = {});
PropsResult SetKavroAdmin(IPacketExchange& exchange, const PropsTarget& target, const std::string& newPassword,
                          IProgressObserver* observer = nullptr, StopToken stop = {});
// "TIME" in the fourteen-digit form; milliseconds are not sent.
PropsResult SetKavroDateTime(IPacketExchange& exchange, const PropsTarget& target, LocalDateTime value,
                             IProgressObserver* observer = nullptr, StopToken stop = {});
PropsResult SetKavroLog(IPacketExchange& exchange, const PropsTarget& target, const TKavroLog& log,
                        IProgressObserver* observer = nullptr, StopToken stop = {});

// The checks made before a write; each the message to show, or nothing.
std::optional<std::string> CheckNewPasswords(const std::string& password, const std::string& retyped);
std::optional<std::string> CheckDevicePassword(const std::string& entered,
                                               const std::optional<std::string>& adminPassword);
std::optional<std::string> CheckLogValues(const TKavroLog& log);

// The log fields as typed: the conversion error of a text that is no integer, else the values.
struct LogInput {
    std::optional<TKavroLog> Log;
    std::string Error;
};
LogInput ReadLogInput(bool enable, const std::string& interval, const std::string& count);

// The date of one value with the hour, minute and second of another, milliseconds 0.
LocalDateTime CombineDateAndTime(LocalDateTime date, LocalDateTime time);

}  // namespace qvs
