#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvs::test {

// An FTP peer on a free loopback port that takes one session on a thread of its own: it
// records every command line as it arrives, answers the log-on (and anything else) from a
// script, and otherwise behaves as a minimal active-mode server (TYPE, PORT, LIST, RETR, STOR,
// ABOR, QUIT). It stands for an FTP proxy whose log-on commands are checked line by line. Every
// wait is bounded; the destructor ends the session.
class ScriptedFtpPeer {
public:
    // The reply text for a command line (lines joined by "\r\n", no final line end), or empty for
    // the built-in behaviour.
    using Script = std::function<std::string(const std::string& line)>;

    struct Setup {
        std::string Greeting = "220 Scripted proxy ready.";
        bool Greet = true;  // false: accept, then stay silent
        Script Answer;
        std::string Listing;  // what LIST sends
        std::string File;     // what RETR sends
        int FinalReplyDelayMs = 0;  // between the end of a transfer's data and its 226
        size_t Piece = 0;           // RETR sends File in pieces this large, a little apart
        // Before the data connection, one from this other loopback address that sends these
        // bytes; with no real one after it when IntruderOnly.
        std::string IntruderAddress;
        std::string IntruderBytes;
        bool IntruderOnly = false;

        Setup& Greets(std::string text) { Greeting = std::move(text); return *this; }
        Setup& Silent() { Greet = false; return *this; }
        Setup& Answers(Script script) { Answer = std::move(script); return *this; }
        Setup& Lists(std::string text) { Listing = std::move(text); return *this; }
        Setup& Serves(std::string bytes) { File = std::move(bytes); return *this; }
        Setup& DelaysFinalReply(int ms) { FinalReplyDelayMs = ms; return *this; }
        Setup& InPiecesOf(size_t bytes) { Piece = bytes; return *this; }
        Setup& Intrudes(std::string address, std::string bytes, bool only)
        {
            IntruderAddress = std::move(address);
            IntruderBytes = std::move(bytes);
            IntruderOnly = only;
            return *this;
        }
    };

    explicit ScriptedFtpPeer(Setup setup);
    ~ScriptedFtpPeer();

    int Port() const { return m_port; }
    // Blocks (bounded) until the session ended; then the lines it received.
    std::vector<std::string> Lines();
    std::string Stored();
    // Blocks (bounded) until a client connected.
    bool WaitAccepted(int timeoutMs = 10000);

private:
    void Run();
    void Session(int control);
    bool ReadLine(int fd, std::string& buffer, std::string& line);
    int ConnectData(const std::string& from = {});

    Setup m_setup;
    int m_listener = -1;
    int m_port = 0;
    std::string m_dataHost;
    int m_dataPort = 0;
    std::atomic<bool> m_quit{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_accepted = false;
    bool m_done = false;
    std::vector<std::string> m_lines;
    std::string m_stored;
    std::thread m_thread;
};

// A script from pairs of command line and reply; other lines get the built-in behaviour.
ScriptedFtpPeer::Script Replies(std::vector<std::pair<std::string, std::string>> pairs);

}  // namespace qvs::test
