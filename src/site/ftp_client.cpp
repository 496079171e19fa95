/*
 * Drives an FTP session over non-blocking POSIX sockets. Connect resolves the host, connects the
 * control connection within the connect time-out and reads the greeting. LogOn and SetBinary send
 * their lines through Command. List, Store and Retrieve each open an active-mode data connection
 * with OpenData and end with FinishTransfer or AbortTransfer. Waits that honour the stop token
 * poll in short slices, and failures are recorded through Fail, which stores the kind and text and
 * returns false.
 */
#include "ftp_client.h"

#include "ftp_texts.h"
#include "text_format.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace qvs {

namespace {

// The longest poll slice of a wait that honours the stop flag, so a stop is seen within about 50
// ms.
constexpr int kStopCheckMs = 50;         // how often a wait looks at the stop flag
// A LIST reply longer than this is aborted.
constexpr size_t kMaxListing = 1 << 20;  // longest listing read
constexpr int kAbortAnswerMs = 1000;     // how long ABOR may take before the data connection is cut
// How long Quit waits for the answer to QUIT when the read time-out is longer.
constexpr int kQuitAnswerMs = 2000;
// The data connection's send buffer. Left to grow, the kernel takes in megabytes at once: a
// package would show as sent long before the server has it, and a Cancel would come too late.
constexpr int kDataSendBuffer = 64 * 1024;
// Data moves through the sockets in parts this large; progress still counts 256-byte blocks.
constexpr size_t kDataChunk = 64 * 1024;

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock since the given point, truncated.
int ElapsedMs(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Reports progress after every block of kFtpBlockSize bytes moved and after the last, shorter
// one, however many bytes each read or write moved: the counts (and so the rates) the user
// sees are those of a transfer made block by block.
class BlockProgress {
public:
    explicit BlockProgress(const FtpClient::Progress& progress) : m_progress(progress) {}
    // Takes the running total, not an increment; e.g. with 256-byte blocks, totals of 100 and then
    // 700 report nothing and then 256 and 512.
    void Moved(int64_t moved)
    {
        // An empty callback makes both methods do nothing.
        if (!m_progress)
            return;
        while (m_told + kFtpBlockSize <= moved) {
            m_told += kFtpBlockSize;
            m_progress(m_told);
        }
    }
    // Reports what is left of a partial block; e.g. a total of 600 reports 256, 512 and then 600.
    // A total that is an exact multiple of the block size, or zero, adds no report.
    void Finished(int64_t moved)
    {
        Moved(moved);
        if (m_progress && m_told < moved) {
            m_told = moved;
            m_progress(moved);
        }
    }

private:
    // Only a reference is kept, so the callback must outlive this object; the transfer methods
    // make it a local for that reason.
    const FtpClient::Progress& m_progress;
    int64_t m_told = 0;
};

}  // namespace

// The default resolver: getaddrinfo limited to IPv4, taking the first address found, in network
// byte order. On failure it returns no address and gai_strerror's text.
FtpLookup SystemLookup(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0)
        return {std::nullopt, ::gai_strerror(rc)};
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    return {address.sin_addr.s_addr, {}};
}

FtpClient::FtpClient(int connectTimeoutMs, int readTimeoutMs, StopToken stop)
    : m_connectTimeoutMs(connectTimeoutMs), m_readTimeoutMs(readTimeoutMs), m_stop(std::move(stop))
{
}

FtpClient::~FtpClient()
{
    Close();
}

bool FtpClient::Stopped() const
{
    return m_stop.Stopped();
}

// Returns false so failure paths can end in return Fail(...). A later Fail overwrites an earlier
// one.
bool FtpClient::Fail(FtpFailure failure, std::string error)
{
    m_failure = failure;
    m_error = std::move(error);
    return false;
}

// A descriptor of -1 is skipped. The caller's variable is set to -1, so a second call cannot close
// a reused descriptor.
void FtpClient::CloseFd(int& fd, bool reset)
{
    if (fd < 0)
        return;
    // SO_LINGER switched on with zero time makes close send a reset and drop any unsent data.
    if (reset) {
        // An abortive close: the server sees the transfer broken, not ended.
        const linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    ::close(fd);
    fd = -1;
}

void FtpClient::Close()
{
    CloseFd(m_control);
    // Buffered bytes belong to the closed connection and must not be read as replies on the next
    // one.
    m_replies.Clear();
}

// Returns Ready for any event poll reports, errors and hang-ups included, so callers learn of
// those from the next send, recv or SO_ERROR.
FtpClient::Wait FtpClient::WaitFor(int fd, short events, int timeoutMs, bool honourStop)
{
    const auto start = Clock::now();
    for (;;) {
        // The stop is checked before the time-out, so a stop raised during the last slice wins
        // over TimedOut.
        if (honourStop && Stopped())
            return Wait::Stopped;
        const int left = timeoutMs - ElapsedMs(start);
        if (left <= 0)
            return Wait::TimedOut;
        pollfd p{fd, events, 0};
        // Without the stop flag all the remaining time goes to one poll. After EINTR the loop runs
        // again with the time left worked out anew.
        const int n = ::poll(&p, 1, honourStop ? std::min(left, kStopCheckMs) : left);
        if (n > 0)
            return Wait::Ready;
        if (n < 0 && errno != EINTR)
            return Wait::Failed;
    }
}

std::optional<uint32_t> FtpClient::Resolve(const std::string& host, const std::string& where)
{
    // A numeric address needs no lookup thread.
    if (in_addr numeric{}; ::inet_pton(AF_INET, host.c_str(), &numeric) == 1)
        return numeric.s_addr;
    // The name service cannot be interrupted, so the lookup runs on a thread of its own that is
    // left behind, to end when it may, once the time-out passes or the stop flag is raised.
    struct Pending {
        std::mutex Mutex;
        std::condition_variable Done;
        std::optional<FtpLookup> Result;
    };
    // Shared ownership keeps this state alive for the detached thread, which may finish after this
    // call has returned.
    auto pending = std::make_shared<Pending>();
    try {
        // The resolver and the host are copied into the thread, so it uses nothing of this client
        // once it starts.
        std::thread([pending, resolver = m_resolver, host] {
            FtpLookup result = resolver(host);
            std::lock_guard lock(pending->Mutex);
            pending->Result = std::move(result);
            pending->Done.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        // Thread creation that fails throws std::system_error, which is reported as no connection.
        Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, error.what()}));
        return std::nullopt;
    }
    const auto start = Clock::now();
    std::unique_lock lock(pending->Mutex);
    // wait_for releases the lock while it sleeps, and Result is checked again after every wake, so
    // spurious wakes and a notify before the wait are both handled.
    while (!pending->Result) {
        if (Stopped()) {
            Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
            return std::nullopt;
        }
        const int left = m_connectTimeoutMs - ElapsedMs(start);
        if (left <= 0) {
            Fail(FtpFailure::NoConnection,
                 FormatText(site_texts::kFtpNoConnection,
                            {where, FormatText(site_texts::kFtpTimedOut, std::to_string(m_connectTimeoutMs))}));
            return std::nullopt;
        }
        pending->Done.wait_for(lock, std::chrono::milliseconds(std::min(left, kStopCheckMs)));
    }
    // The lookup answered in time but gave no address; its error text is reported and nullopt
    // returned.
    if (!pending->Result->Address)
        Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, pending->Result->Error}));
    return pending->Result->Address;
}

bool FtpClient::Connect(const std::string& host, int port)
{
    // Any earlier connection and failure are dropped, so one client can connect again.
    Close();
    m_failure = FtpFailure::None;
    m_error.clear();
    const std::string where = host + ":" + std::to_string(port);
    // Taken before the lookup, so the lookup and the connect share one connect time-out.
    const auto start = Clock::now();
    const std::optional<uint32_t> resolved = Resolve(host, where);
    if (!resolved)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = *resolved;

    m_control = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_control < 0)
        return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, std::strerror(errno)}));
    // A non-blocking connect normally returns EINPROGRESS. Completion is then awaited with POLLOUT
    // and read from SO_ERROR, and std::max(1, ...) gives it at least one poll even when the lookup
    // used up the time.
    if (::connect(m_control, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            const int error = errno;
            Close();
            return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, std::strerror(error)}));
        }
        // The lookup and the connection share the connect time-out.
        const Wait wait = WaitFor(m_control, POLLOUT, std::max(1, m_connectTimeoutMs - ElapsedMs(start)), true);
        int error = 0;
        socklen_t length = sizeof error;
        if (wait == Wait::Ready)
            ::getsockopt(m_control, SOL_SOCKET, SO_ERROR, &error, &length);
        if (wait != Wait::Ready || error != 0) {
            Close();
            if (wait == Wait::Stopped)
                return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
            // A ready socket with SO_ERROR set reports that error; a failed poll reports errno.
            const std::string reason = wait == Wait::TimedOut
                                           ? FormatText(site_texts::kFtpTimedOut, std::to_string(m_connectTimeoutMs))
                                           : std::string(std::strerror(error ? error : errno));
            return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, reason}));
        }
    }
    FtpReply greeting = ReadReply();
    if (greeting.Code == 120)  // "ready in nnn minutes": the real greeting follows
        greeting = ReadReply();
    // A code of 0 means ReadReply has already recorded the failure, so it is not overwritten here.
    if (greeting.Code == 0) {
        Close();
        return false;
    }
    if (greeting.Code != 220) {
        Close();
        return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpNoConnection, {where, greeting.Text}));
    }
    return true;
}

// Loops until every byte is taken, and the callback gets each partial count as it goes.
// MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
bool FtpClient::SendAll(int fd, std::string_view bytes, bool honourStop, const std::function<void(size_t)>& sent)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            if (sent)
                sent(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full send buffer waits up to the read time-out for room, a fresh time-out for each
        // wait.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Wait wait = WaitFor(fd, POLLOUT, m_readTimeoutMs, honourStop);
            if (wait == Wait::Ready)
                continue;
            if (wait == Wait::Stopped)
                return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
            return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpTimedOut, std::to_string(m_readTimeoutMs)));
        }
        // Any other error, or a send that took nothing, counts as the connection closed.
        return Fail(FtpFailure::NoConnection, site_texts::kFtpConnectionClosed);
    }
    return true;
}

// Reads at most one 4096-byte chunk into the reply reader. EAGAIN or EINTR after a ready poll
// count as success with nothing added, and the caller's loop tries again.
bool FtpClient::Receive(bool honourStop, int timeoutMs)
{
    const Wait wait = WaitFor(m_control, POLLIN, timeoutMs, honourStop);
    if (wait == Wait::Stopped)
        return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
    if (wait != Wait::Ready)
        return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpTimedOut, std::to_string(timeoutMs)));
    char chunk[4096];
    const ssize_t n = ::recv(m_control, chunk, sizeof chunk, 0);
    if (n > 0)
        m_replies.Append(std::string_view(chunk, static_cast<size_t>(n)));
    else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
        return Fail(FtpFailure::NoConnection, site_texts::kFtpConnectionClosed);
    return true;
}

// A negative time-out means the client's read time-out. Each Receive gets the full time-out again,
// so it bounds the silence between chunks, not the whole reply.
FtpReply FtpClient::ReadReply(bool honourStop, int timeoutMs)
{
    if (m_control < 0) {
        Fail(FtpFailure::NoConnection, site_texts::kFtpConnectionClosed);
        return {};
    }
    if (timeoutMs < 0)
        timeoutMs = m_readTimeoutMs;
    for (;;) {
        FtpReply reply;
        std::string bad;
        // Replies already buffered, such as a second reply that arrived with the first, are
        // returned before more is read.
        switch (m_replies.Next(reply, bad)) {
        case FtpReplyReader::Status::Complete:
            return reply;
        case FtpReplyReader::Status::Bad:
            Fail(FtpFailure::Refused, FormatText(site_texts::kFtpBadReply, bad));
            return {};
        case FtpReplyReader::Status::NeedMore:
            break;
        }
        if (!Receive(honourStop, timeoutMs)) {
            m_replies.Abandon();
            return {};
        }
    }
}

// Sends one line and reads one reply; a returned code of 0 means the failure is already recorded.
FtpReply FtpClient::Command(const std::string& line)
{
    if (m_control < 0) {
        Fail(FtpFailure::NoConnection, site_texts::kFtpConnectionClosed);
        return {};
    }
    // The last guard against a value that would end the line early and add a command.
    if (!FitsFtpCommand(line)) {
        Fail(FtpFailure::Refused, site_texts::kFtpUnsafeCommand);
        return {};
    }
    // CRLF is appended to the line, and a stop raised while sending abandons the command.
    if (!SendAll(m_control, line + "\r\n", true))
        return {};
    return ReadReply();
}

// A code below 10 stands for a whole class; e.g. {2} accepts 226 because 226 / 100 == 2, and {1}
// accepts any 1xx.
bool FtpClient::Expect(const FtpReply& reply, const std::string& line, std::initializer_list<int> codes)
{
    if (reply.Code == 0)
        return false;  // the failure is set already
    for (int code : codes) {
        if (reply.Code == code || (code < 10 && reply.Code / 100 == code))
            return true;
    }
    return Fail(FtpFailure::Refused, FormatText(site_texts::kFtpRefused, {ShownCommand(line), reply.Text}));
}

bool FtpClient::LogOn(const std::vector<FtpLogonStep>& steps)
{
    using Kind = FtpLogonStep::Kind;
    // Starts false, so a PASS step without a USER before it is skipped.
    bool passNeeded = false;
    for (const FtpLogonStep& step : steps) {
        if (step.What == Kind::Pass && !passNeeded)
            continue;  // the USER before it logged on by itself (230)
        const FtpReply reply = Command(step.Line);
        switch (step.What) {
        case Kind::User:
            if (!Expect(reply, step.Line, {230, 331}))
                return false;
            // 331 asks for a password; 230 logs on at once and makes the next PASS step skipped.
            passNeeded = reply.Code == 331;
            break;
        case Kind::Pass:
            // 202, a password not needed, is accepted as well.
            if (!Expect(reply, step.Line, {230, 202}))
                return false;
            passNeeded = false;
            break;
        case Kind::Proxy:
            // A proxy step accepts any 2xx reply.
            if (!Expect(reply, step.Line, {2}))
                return false;
            break;
        }
    }
    return true;
}

bool FtpClient::SetBinary()
{
    return Expect(Command("TYPE I"), "TYPE I", {200});
}

// Binds to the local address of the control connection with port 0, so the kernel picks a free
// port on the interface the server already reaches.
int FtpClient::OpenListener()
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::getsockname(m_control, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return -1;
    local.sin_port = 0;
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return -1;
    // A backlog of one, for the single data connection expected.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || ::listen(listener, 1) != 0) {
        CloseFd(listener);
        return -1;
    }
    return listener;
}

// Active mode: sends PORT for a fresh listener, then the transfer command, which must answer 1xx
// before the server connects back. Returns the accepted data socket, or -1 with the failure set.
int FtpClient::OpenData(const std::string& command)
{
    int listener = OpenListener();
    if (listener < 0) {
        Fail(FtpFailure::NoConnection, std::string("PORT: ") + std::strerror(errno));
        return -1;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    const uint32_t ip = ntohl(local.sin_addr.s_addr);
    const uint16_t port = ntohs(local.sin_port);
    const std::string portLine = "PORT " + std::to_string(ip >> 24) + "," + std::to_string((ip >> 16) & 0xff) + ","
                                 + std::to_string((ip >> 8) & 0xff) + "," + std::to_string(ip & 0xff) + ","
                                 + std::to_string(port >> 8) + "," + std::to_string(port & 0xff);
    if (!Expect(Command(portLine), portLine, {200})) {
        CloseFd(listener);
        return -1;
    }
    const FtpReply preliminary = Command(command);
    if (!Expect(preliminary, command, {1})) {
        CloseFd(listener);
        return -1;
    }
    // Only the server (or the proxy) at the other end of the control connection may bring the
    // data: a connection from anyone else who guessed the port is closed, and the wait goes on.
    sockaddr_in server{};
    socklen_t serverLength = sizeof server;
    ::getpeername(m_control, reinterpret_cast<sockaddr*>(&server), &serverLength);
    const auto start = Clock::now();
    for (;;) {
        // One connect time-out covers the whole wait, including waits that resume after a rejected
        // connection.
        const int left = m_connectTimeoutMs - ElapsedMs(start);
        const Wait wait = left > 0 ? WaitFor(listener, POLLIN, left, true) : Wait::TimedOut;
        if (wait != Wait::Ready) {
            CloseFd(listener);
            // There is no data connection yet, so AbortTransfer gets -1, which its CloseFd skips.
            int none = -1;
            if (wait == Wait::Stopped) {
                // A stop after the 1xx reply aborts the command, since the server has already
                // started the transfer.
                AbortTransfer(none);
                Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
            } else {
                Fail(FtpFailure::NoConnection, site_texts::kFtpNoDataConnection);
            }
            return -1;
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        int data = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // A failed accept, such as a connection reset before it was taken, just goes back to
        // waiting.
        if (data < 0)
            continue;
        if (peer.sin_addr.s_addr != server.sin_addr.s_addr) {
            CloseFd(data, true);
            continue;
        }
        CloseFd(listener);
        ::setsockopt(data, SOL_SOCKET, SO_SNDBUF, &kDataSendBuffer, sizeof kDataSendBuffer);
        return data;
    }
}

// ABOR and the waits that follow ignore the stop flag, since they are themselves how a stop is
// carried out.
void FtpClient::AbortTransfer(int& data)
{
    // A plain ABOR, without the Telnet interrupt and urgent synch of RFC 959: the gateways' FTP
    // servers are known to take it in-band, and urgent data confuses some receivers.
    const std::string failure = m_error;
    // The failure set before the abort is saved and restored, so failures of the abort's own
    // exchanges never replace it.
    const FtpFailure kind = m_failure;
    SendAll(m_control, "ABOR\r\n", false);
    // A server that reads ABOR during the transfer answers at once; one that does not learns of
    // the abort from the broken data connection.
    WaitFor(m_control, POLLIN, kAbortAnswerMs, false);
    CloseFd(data, true);
    // A 1xx or 4xx first reply is taken as one that the answer to ABOR follows, and that answer is
    // read as well.
    const FtpReply first = ReadReply(false, m_readTimeoutMs);
    if (first.Code / 100 == 1 || first.Code / 100 == 4)
        ReadReply(false, m_readTimeoutMs);
    m_error = failure;
    m_failure = kind;
}

bool FtpClient::FinishTransfer(int& data, const std::string& command)
{
    // Closing the data connection tells the server the file is whole; an ABOR after it cannot
    // undo a store. So a stop no longer applies: the final reply tells the real outcome.
    CloseFd(data);
    return Expect(ReadReply(false), command, {226, 250});
}

// Reads until the server closes the data connection, checking the stop flag before every read.
bool FtpClient::List(std::string& listing)
{
    listing.clear();
    int data = OpenData("LIST");
    if (data < 0)
        return false;
    const auto chunk = std::make_unique<char[]>(kDataChunk);
    for (;;) {
        if (Stopped()) {
            AbortTransfer(data);
            return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
        }
        const ssize_t n = ::recv(data, chunk.get(), kDataChunk, 0);
        if (n > 0) {
            // Checked before appending, so the listing never grows past kMaxListing.
            if (listing.size() + static_cast<size_t>(n) > kMaxListing) {
                AbortTransfer(data);
                return Fail(FtpFailure::Refused, FormatText(site_texts::kFtpTooLarge, std::to_string(kMaxListing)));
            }
            listing.append(chunk.get(), static_cast<size_t>(n));
            continue;
        }
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // A read error closes the data connection without ABOR and without reading the control
            // reply.
            CloseFd(data);
            return Fail(FtpFailure::NoConnection, site_texts::kFtpConnectionClosed);
        }
        // A Stopped wait goes back to the top of the loop, where the stop check aborts the
        // transfer.
        const Wait wait = WaitFor(data, POLLIN, m_readTimeoutMs, true);
        if (wait == Wait::Stopped)
            continue;  // aborted above
        // A time-out or failed poll resets the data connection; no final reply is read.
        if (wait != Wait::Ready) {
            CloseFd(data, true);
            return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpTimedOut, std::to_string(m_readTimeoutMs)));
        }
    }
    return FinishTransfer(data, "LIST");
}

// Sends the bytes in kDataChunk parts, and progress follows the running total. Empty bytes still
// open and close a data connection, so an empty file is stored.
bool FtpClient::Store(const std::string& name, std::string_view bytes, const Progress& progress)
{
    const std::string command = "STOR " + name;
    int data = OpenData(command);
    if (data < 0)
        return false;
    BlockProgress told(progress);
    int64_t sent = 0;
    while (static_cast<size_t>(sent) < bytes.size()) {
        if (Stopped()) {
            AbortTransfer(data);
            return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
        }
        const std::string_view chunk = bytes.substr(static_cast<size_t>(sent), kDataChunk);
        // Counts bytes as the kernel takes them, so the total is right even when SendAll fails
        // partway through a chunk.
        const auto taken = [&](size_t n) {
            sent += static_cast<int64_t>(n);
            told.Moved(sent);
        };
        if (!SendAll(data, chunk, true, taken)) {
            // SendAll saw the stop, and the check at the top of the loop aborts the transfer.
            if (m_failure == FtpFailure::Stopped)
                continue;  // aborted at the top of the loop
            // The server broke the data connection; its reply tells why.
            CloseFd(data, true);
            // Kept because ReadReply replaces m_error when it fails.
            const std::string broken = m_error;
            const FtpReply reply = ReadReply();
            // A reply code means the server refused and gives its text; without a reply the send
            // failure is reported.
            return Fail(reply.Code ? FtpFailure::Refused : FtpFailure::NoConnection,
                        reply.Code ? FormatText(site_texts::kFtpRefused, {command, reply.Text}) : broken);
        }
    }
    told.Finished(sent);
    return FinishTransfer(data, command);
}

// maxBytes bounds the whole file and is checked before each append, so bytes never grows past it.
bool FtpClient::Retrieve(const std::string& name, std::string& bytes, int64_t maxBytes, const Progress& progress)
{
    bytes.clear();
    const std::string command = "RETR " + name;
    int data = OpenData(command);
    if (data < 0)
        return false;
    const auto chunk = std::make_unique<char[]>(kDataChunk);
    BlockProgress told(progress);
    for (;;) {
        if (Stopped()) {
            AbortTransfer(data);
            return Fail(FtpFailure::Stopped, site_texts::kFtpStopped);
        }
        const ssize_t n = ::recv(data, chunk.get(), kDataChunk, 0);
        if (n > 0) {
            if (static_cast<int64_t>(bytes.size()) + n > maxBytes) {
                AbortTransfer(data);
                return Fail(FtpFailure::Refused, FormatText(site_texts::kFtpTooLarge, std::to_string(maxBytes)));
            }
            bytes.append(chunk.get(), static_cast<size_t>(n));
            told.Moved(static_cast<int64_t>(bytes.size()));
            continue;
        }
        // End of data: the last partial block is reported before the final reply is read.
        if (n == 0) {
            told.Finished(static_cast<int64_t>(bytes.size()));
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            CloseFd(data);
            const FtpReply reply = ReadReply();
            return Fail(reply.Code ? FtpFailure::Refused : FtpFailure::NoConnection,
                        reply.Code ? FormatText(site_texts::kFtpRefused, {command, reply.Text})
                                   : std::string(site_texts::kFtpConnectionClosed));
        }
        const Wait wait = WaitFor(data, POLLIN, m_readTimeoutMs, true);
        if (wait == Wait::Stopped)
            continue;  // aborted at the top of the loop
        if (wait != Wait::Ready) {
            CloseFd(data, true);
            return Fail(FtpFailure::NoConnection, FormatText(site_texts::kFtpTimedOut, std::to_string(m_readTimeoutMs)));
        }
    }
    return FinishTransfer(data, command);
}

void FtpClient::Quit()
{
    // What went wrong before stays the failure told.
    const FtpFailure failure = m_failure;
    const std::string error = m_error;
    // QUIT goes out only on an open connection; its reply is awaited for at most kQuitAnswerMs and
    // then ignored.
    if (m_control >= 0 && SendAll(m_control, "QUIT\r\n", false))
        ReadReply(false, std::min(m_readTimeoutMs, kQuitAnswerMs));
    Close();
    m_failure = failure;
    m_error = error;
}

}  // namespace qvs
