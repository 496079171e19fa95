// A gateway's answer to an exchange, as the bytes arrive on the connection: status line,
// headers and body through the HTTP client, then the reply packet as callers judge it. The
// answer comes from a local socket of this process, so nothing goes out on a network.
#include "gateway_exchange.h"
#include "qprot_errors.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A listening abstract socket named after the process.
int Listener(const std::string& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0)
        std::abort();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > 65536) return 0;  // fits the socket's buffer, so writing it cannot block
    static const std::string name = "qvs-http-reply-fuzzer-" + std::to_string(::getpid());
    static const int listener = Listener(name);
    static qvs::GatewayExchange exchange(5000);

    int peer = -1;
    exchange.IdHTTPLocal().SetLocalPeer({name, [&] {
        peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        for (std::size_t written = 0; peer >= 0 && written < size;) {
            const ssize_t n = ::write(peer, data + written, size - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        if (peer >= 0) ::shutdown(peer, SHUT_WR);
    }});

    qvs::TPacket request;
    request.NewPacket("GETCOM");
    const qvs::ExchangeReply reply = exchange.Exchange("gateway", qvs::Endpoint::Admin, request);
    if (peer >= 0) ::close(peer);
    if (std::getenv("QVS_FUZZ_DEBUG"))
        std::fprintf(stderr, "ok=%d failure=%s reply=%s\n", reply.Ok, reply.Failure.c_str(),
                     reply.Reply.GetText().c_str());

    if (reply.Ok) {
        (void)reply.Reply.GetName();
        (void)reply.Reply.IsName("COM");
        try { (void)reply.Reply.GetInteger("BAUDRATE", 0); } catch (const qvs::QProtError&) {}
        try { (void)reply.Reply.GetString("NAME", ""); } catch (const qvs::QProtError&) {}
    }
    return 0;
}
