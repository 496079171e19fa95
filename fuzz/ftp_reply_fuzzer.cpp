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
#include <string>
#include <thread>

namespace {

struct Server {
    int Listener = -1;
    int Port = 0;
};

const Server& LoopbackServer()
{
    static const Server server = [] {
        Server s;
        s.Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (s.Listener < 0 || ::bind(s.Listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(s.Listener, 8) != 0 ||
            ::getsockname(s.Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        s.Port = ntohs(address.sin_port);
        return s;
    }();
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 65536) return 0;
    const Server& server = LoopbackServer();
    std::thread peer([&] {
        const int fd = ::accept4(server.Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        for (std::size_t written = 1; written < size;) {
            const ssize_t n = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        char drain[4096];
        while (::recv(fd, drain, sizeof drain, 0) > 0) {
        }
        ::close(fd);
    });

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
    // Short waits: no data connection ever comes, and every reply is in before the first wait.
    qvs::FtpClient client(100, 100);
    if (client.Connect("127.0.0.1", server.Port) && client.LogOn(qvs::LogonSteps(settings)) &&
        client.SetBinary()) {
        std::string listing;
        if (client.List(listing)) (void)qvs::ListingSize(listing);
    }
    (void)client.Error();
    client.Quit();
    client.Close();
    peer.join();
    return 0;
}
