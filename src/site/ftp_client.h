#pragma once

#include "ftp_reply_reader.h"
#include "ftp_settings.h"
#include "stop_token.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvs {

// A host name's IPv4 address (network byte order), or the name service's words for why none.
struct FtpLookup {
    std::optional<uint32_t> Address;
    std::string Error;
};
// Looks a host name up; may block for as long as the name service takes.
using FtpResolver = std::function<FtpLookup(const std::string& host)>;
FtpLookup SystemLookup(const std::string& host);

enum class FtpFailure {
    None,
    NoConnection,  // refused, unreachable, timed out, or closed by the server
    Refused,       // a reply with an unexpected code, or an answer that cannot be read
    Stopped,       // the stop flag was raised
};

// A small blocking FTP client for one control connection: log-on with the proxy methods, binary
// type, active-mode data connections (PORT with the control connection's own address), LIST,
// STOR, RETR, ABOR and QUIT. Every wait is bounded by the connect or read time-out and ends
// early when the stop flag is raised; a transfer stopped that way is aborted with ABOR.
// Not thread-safe: one thread drives it, others may only raise the stop flag.
class FtpClient {
public:
    // Bytes moved so far, after every block of the transfer.
    using Progress = std::function<void(int64_t moved)>;

    FtpClient(int connectTimeoutMs, int readTimeoutMs, StopToken stop = {});
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Resolves the host, connects and reads the greeting (220); the connect time-out and the
    // stop flag bound the name lookup too.
    bool Connect(const std::string& host, int port);
    // Replaces the system's name service (tests: one that never answers).
    void SetResolver(FtpResolver resolver) { m_resolver = std::move(resolver); }
    // Runs the log-on commands; true once logged on.
    bool LogOn(const std::vector<FtpLogonStep>& steps);
    // TYPE I.
    bool SetBinary();
    // LIST without argument; the listing's bytes.
    bool List(std::string& listing);
    // STOR name with the bytes, in blocks of kFtpBlockSize.
    bool Store(const std::string& name, std::string_view bytes, const Progress& progress);
    // RETR name into bytes (emptied first), in blocks of kFtpBlockSize; at most maxBytes.
    bool Retrieve(const std::string& name, std::string& bytes, int64_t maxBytes, const Progress& progress);
    // QUIT, then closes; every error is ignored.
    void Quit();
    void Close();

    // One command line and its reply; a reply with Code 0 when none came.
    FtpReply Command(const std::string& line);

    bool Connected() const { return m_control >= 0; }
    FtpFailure Failure() const { return m_failure; }
    // What went wrong last, in words (passwords hidden).
    const std::string& Error() const { return m_error; }

private:
    enum class Wait { Ready, TimedOut, Stopped, Failed };
    std::optional<uint32_t> Resolve(const std::string& host, const std::string& where);
    Wait WaitFor(int fd, short events, int timeoutMs, bool honourStop);
    // Sends the bytes whole; sent, when given, hears of every part the socket took.
    bool SendAll(int fd, std::string_view bytes, bool honourStop, const std::function<void(size_t)>& sent = {});
    // Waits for more bytes of the control connection and hands them to the reply reader.
    bool Receive(bool honourStop, int timeoutMs);
    FtpReply ReadReply(bool honourStop = true, int timeoutMs = -1);
    bool Expect(const FtpReply& reply, const std::string& line, std::initializer_list<int> codes);

    int OpenListener();
    // PORT, then the command; on its preliminary reply the server's data connection.
    int OpenData(const std::string& command);
    void AbortTransfer(int& data);
    bool FinishTransfer(int& data, const std::string& command);
    void CloseFd(int& fd, bool reset = false);

    bool Fail(FtpFailure failure, std::string error);
    bool Stopped() const;

    int m_connectTimeoutMs;
    int m_readTimeoutMs;
    StopToken m_stop;
    FtpResolver m_resolver = SystemLookup;
    int m_control = -1;
    FtpReplyReader m_replies;  // control bytes read past the last reply
    FtpFailure m_failure = FtpFailure::None;
    std::string m_error;
};

}  // namespace qvs
