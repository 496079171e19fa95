/*
 * Runs an FTP peer on a loopback listener. The constructor binds an ephemeral port and starts a
 * thread running Run, which waits up to kWaitMs for one connection, hands it to Session, then
 * marks the session done. Session answers each control line from the script if it can, else from a
 * small active-mode command set, and opens data connections back to the address the last PORT
 * gave. The test thread reads results through Lines, Stored and WaitAccepted, which wait on
 * m_changed under m_mutex for m_accepted or m_done. m_quit, set by the destructor, ends the loops
 * that check it within one 50 ms slice.
 */
#include "scripted_ftp_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace qvs::test {

namespace {

// Bound in milliseconds on the accept loop, a silent session, each line read, each data wait and
// the result getters.
constexpr int kWaitMs = 10000;

// poll counts the descriptor as ready on data and also on end of stream; a timeout (0) or an error
// (-1) both give false.
bool Readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// MSG_NOSIGNAL keeps a send to a peer that already closed from raising SIGPIPE; the result is not
// checked.
void Send(int fd, const std::string& text)
{
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

// Matches the whole line after its CR/LF is stripped, and the first matching pair wins. For
// example, Replies({{"USER x", "331 ok"}}) answers "USER x" but not "USER y". No match returns an
// empty string, which Session takes as a request for the built-in behaviour.
ScriptedFtpPeer::Script Replies(std::vector<std::pair<std::string, std::string>> pairs)
{
    return [pairs = std::move(pairs)](const std::string& line) {
        for (const auto& [command, reply] : pairs) {
            if (command == line)
                return reply;
        }
        return std::string();
    };
}

// The zero-initialised port asks the kernel for a free one, and getsockname reads it back. The
// thread starts last, so Run sees a listening socket.
ScriptedFtpPeer::ScriptedFtpPeer(Setup setup) : m_setup(std::move(setup))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

// m_quit is set before the join so that the thread's polling loops end within a slice. The
// listener is closed only after Run can no longer poll it.
ScriptedFtpPeer::~ScriptedFtpPeer()
{
    m_quit = true;
    m_thread.join();
    ::close(m_listener);
}

// If the session has not ended after kWaitMs, this returns the lines recorded so far. The copy is
// taken under the lock.
std::vector<std::string> ScriptedFtpPeer::Lines()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_done; });
    return m_lines;
}

// Each STOR replaces m_stored, so this holds the last upload, or an empty string if there was
// none.
std::string ScriptedFtpPeer::Stored()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_done; });
    return m_stored;
}

bool ScriptedFtpPeer::WaitAccepted(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_accepted; });
}

void ScriptedFtpPeer::Run()
{
    // Polls in short slices so that the destructor is never kept waiting long.
    for (int waited = 0; waited < kWaitMs && !m_quit; waited += 50) {
        if (!Readable(m_listener, 50))
            continue;
        // A failed accept ends Run without a session, and m_done is still set below.
        const int control = ::accept(m_listener, nullptr, nullptr);
        if (control < 0)
            break;
        {
            std::lock_guard lock(m_mutex);
            m_accepted = true;
        }
        m_changed.notify_all();
        Session(control);
        ::close(control);
        // Only one session is served; any later connection stays in the backlog unanswered.
        break;
    }
    // This is reached on every exit path, so Lines and Stored wake even when no client came.
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_changed.notify_all();
}

// Returns one line without its "\n" and without a trailing "\r". Bytes after it stay in buffer, so
// several commands that arrive in one recv are returned one per call. Only empty polls count
// toward the bound, so a steady trickle of bytes keeps the read going. It returns false on quit,
// timeout, close or error, and a last line that lacks "\n" is dropped.
bool ScriptedFtpPeer::ReadLine(int fd, std::string& buffer, std::string& line)
{
    for (int waited = 0;;) {
        const size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        // This is checked only when no complete line is buffered, so lines already received are
        // still returned after m_quit.
        if (m_quit || waited >= kWaitMs)
            return false;
        if (!Readable(fd, 50)) {
            waited += 50;
            continue;
        }
        char chunk[1024];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// A non-empty `from` binds the source address, which lets the intruding connection come from a
// different loopback address than the real one. Every failure closes the socket and returns -1.
int ScriptedFtpPeer::ConnectData(const std::string& from)
{
    const int data = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!from.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (::bind(data, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            ::close(data);
            return -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_dataPort));
    ::inet_pton(AF_INET, m_dataHost.c_str(), &address.sin_addr);
    if (::connect(data, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(data);
        return -1;
    }
    return data;
}

void ScriptedFtpPeer::Session(int control)
{
    // In silent mode no greeting is sent, and bytes are read and discarded until the client
    // closes, an error occurs, quit is set or the bound runs out.
    if (!m_setup.Greet) {
        // Silent until the client goes away (or the bound runs out).
        char byte;
        for (int waited = 0; waited < kWaitMs && !m_quit; waited += 50) {
            if (Readable(control, 50) && ::recv(control, &byte, 1, 0) <= 0)
                break;
        }
        return;
    }
    Send(control, m_setup.Greeting + "\r\n");
    std::string buffer;
    std::string line;
    while (ReadLine(control, buffer, line)) {
        {
            std::lock_guard lock(m_mutex);
            // Lines are recorded before any answer, so scripted lines such as the log-on appear in
            // Lines too.
            m_lines.push_back(line);
        }
        // The script takes precedence over every built-in, so a scripted reply to PORT leaves the
        // data address unchanged.
        const std::string scripted = m_setup.Answer ? m_setup.Answer(line) : std::string();
        if (!scripted.empty()) {
            Send(control, scripted + "\r\n");
            continue;
        }
        // The verb is the text up to the first space, or the whole line. Matching is
        // case-sensitive, so "quit" gets a 502.
        const std::string verb = line.substr(0, line.find(' '));
        const std::string argument = line.find(' ') == std::string::npos ? "" : line.substr(line.find(' ') + 1);
        if (verb == "QUIT") {
            Send(control, "221 Bye.\r\n");
            return;
        }
        if (verb == "TYPE") {
            Send(control, "200 Type set to " + argument + ".\r\n");
        } else if (verb == "PORT") {
            unsigned a, b, c, d, p1, p2;
            if (std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u", &a, &b, &c, &d, &p1, &p2) != 6) {
                Send(control, "501 Bad PORT.\r\n");
                continue;
            }
            m_dataHost = std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
            m_dataPort = static_cast<int>(p1 * 256 + p2);
            Send(control, "200 PORT command successful.\r\n");
        } else if (verb == "LIST" || verb == "RETR" || verb == "STOR") {
            const bool intruder = !m_setup.IntruderAddress.empty();
            if (intruder) {
                // The client accepts only after the 150, so it comes first here.
                Send(control, "150 Opening data connection.\r\n");
                if (const int other = ConnectData(m_setup.IntruderAddress); other >= 0) {
                    Send(other, m_setup.IntruderBytes);
                    ::shutdown(other, SHUT_WR);
                    // Readable returns once the client sends or closes, so the intruding
                    // connection stays open until the client has decided about it.
                    Readable(other, kWaitMs);  // until the client closes it
                    ::close(other);
                }
                // With IntruderOnly, no real connection and no 226 follow, so the client sees only
                // the 150 and the intruder.
                if (m_setup.IntruderOnly)
                    continue;
            }
            const int data = ConnectData();
            if (data < 0) {
                Send(control, "425 Can't open data connection.\r\n");
                continue;
            }
            if (!intruder)
                Send(control, "150 Opening data connection.\r\n");
            if (verb == "STOR") {
                std::string stored;
                char chunk[4096];
                // The upload ends when the client closes the data connection (recv gives 0) or
                // after kWaitMs without data.
                while (Readable(data, kWaitMs)) {
                    const ssize_t n = ::recv(data, chunk, sizeof chunk, 0);
                    if (n <= 0)
                        break;
                    stored.append(chunk, static_cast<size_t>(n));
                }
                std::lock_guard lock(m_mutex);
                m_stored = stored;
            } else if (verb == "RETR" && m_setup.Piece > 0) {
                // For example, a 10-byte File with Piece 4 goes out as pieces of 4, 4 and 2 bytes,
                // 2 ms apart.
                for (size_t at = 0; at < m_setup.File.size(); at += m_setup.Piece) {
                    Send(data, m_setup.File.substr(at, m_setup.Piece));
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            } else {
                Send(data, verb == "LIST" ? m_setup.Listing : m_setup.File);
            }
            ::close(data);
            // The data connection is already closed here, so the client sees the end of the data
            // before the delayed 226.
            std::this_thread::sleep_for(std::chrono::milliseconds(m_setup.FinalReplyDelayMs));
            Send(control, "226 Transfer complete.\r\n");
        } else if (verb == "ABOR") {
            Send(control, "226 ABOR command successful.\r\n");
        } else {
            Send(control, "502 Command not implemented.\r\n");
        }
    }
}

}  // namespace qvs::test
