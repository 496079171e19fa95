// A server's control-connection replies as the FTP client reads them through a whole session:
// greeting, log-on (each proxy method), binary type, LIST and the end. The server is a thread
// of this process on a loopback port that sends the input and closes; it opens no data
// connection, so transfers end at their first wait.
#include "ftp_client.h"
#include "ftp_settings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The peer lives as long as the process: a thread per run spent most of the run's time in
// creating and tearing down the thread and its sanitizer caches.
class LoopbackPeer {
public:
    LoopbackPeer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    int Port() const { return m_port; }

    // Hands the replies to the peer; it sends them to the next connection and closes it.
    void Offer(const uint8_t* data, std::size_t size)
    {
        std::lock_guard lock(m_mutex);
        m_replies.assign(reinterpret_cast<const char*>(data), size);
        m_offered = true;
        m_changed.notify_all();
    }

    // Waits until the peer is done with the connection of this run.
    void AwaitDone()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_offered; });
    }

private:
    void Serve()
    {
        for (;;) {
            std::string replies;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_offered; });
                replies = m_replies;
            }
            ServeOne(replies);
            std::lock_guard lock(m_mutex);
            m_offered = false;
            m_changed.notify_all();
        }
    }

    void ServeOne(const std::string& replies)
    {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        for (std::size_t written = 0; written < replies.size();) {
            const ssize_t n = ::send(fd, replies.data() + written, replies.size() - written, MSG_NOSIGNAL);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        char drain[4096];
        while (::recv(fd, drain, sizeof drain, 0) > 0) {
        }
        ::close(fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_replies;
    bool m_offered = false;
};

LoopbackPeer& Peer()
{
    static LoopbackPeer* peer = new LoopbackPeer;  // never destroyed: its thread outlives main
    return *peer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 65536) return 0;
    LoopbackPeer& peer = Peer();
    peer.Offer(data + 1, size - 1);

    qvs::FtpSettings settings;
    settings.Host = "127.0.0.1";
    settings.User = "admin";
    settings.Password = "secret";
    settings.ProxyHost = "127.0.0.1";
    settings.Method = static_cast<qvs::FtpProxyMethod>(data[0] % 5);
    settings.UseProxy = settings.Method != qvs::FtpProxyMethod::None;
    if (data[0] & 0x80) {
        settings.FirewallUser = "fw";
        settings.FirewallPassword = "fwpass";
    }
    // Short waits: no data connection ever comes, and the peer sends every reply at once, so a
    // reply that is not in after a few milliseconds never comes. Waiting for the data connection
    // is most of a run's time: a longer read time-out makes the run slower, not deeper.
    qvs::FtpClient client(100, 5);
    if (client.Connect("127.0.0.1", peer.Port()) && client.LogOn(qvs::LogonSteps(settings)) &&
        client.SetBinary()) {
        std::string listing;
        if (client.List(listing)) (void)qvs::ListingSize(listing);
    }
    (void)client.Error();
    client.Quit();
    client.Close();
    peer.AwaitDone();
    return 0;
}
