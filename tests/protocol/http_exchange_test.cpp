/*
 * Drives GatewayExchange and HttpClient against a FakeHttpServer that records each raw request it
 * receives and returns a scripted answer, then checks the recorded bytes. Helper functions split a
 * recorded request into a header map and a body, so a test can compare the full header set and not
 * just single fields. The tests cover the exact request line and headers, which endpoint is used,
 * body trimming, how every broken or non-success reply fails without a retry, the reply size
 * limit, cookies carried between exchanges, and how proxy options and proxy environment variables
 * decide where a request goes.
 */
#include "fake_http_server.h"
#include "gateway_exchange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace qvs {
namespace {

using test::FakeHttpServer;

// Builds a packet that holds only its name, so its text reads NAME(); for example, GETADMIN gives
// GETADMIN(); with a Content-Length of 11.
TPacket Request(const char* name)
{
    TPacket packet;
    packet.NewPacket(name);
    return packet;
}

// Maps each header line between the request line and the blank line to its value, splitting at the
// first ": ". A repeated header keeps only its last value, so the result equals an expected map
// only when each header is present once with the right value and no other header is present.
std::map<std::string, std::string> HeadersOf(const std::string& request)
{
    std::map<std::string, std::string> headers;
    const auto end = request.find("\r\n\r\n");
    // Skips the request line, because the first header starts two bytes past the first CRLF; this
    // assumes a well-formed request that has a blank line.
    size_t at = request.find("\r\n") + 2;
    // Each pass reads one header line. The last header's CRLF is the first half of the blank line,
    // so at moves past end right after that header.
    while (at < end) {
        const auto stop = request.find("\r\n", at);
        const std::string line = request.substr(at, stop - at);
        const auto colon = line.find(": ");
        headers[line.substr(0, colon)] = line.substr(colon + 2);
        at = stop + 2;
    }
    return headers;
}

std::string BodyOf(const std::string& request)
{
    // The body is everything after the blank line, which starts four bytes before the body.
    return request.substr(request.find("\r\n\r\n") + 4);
}

TEST(GatewayExchange, SendsExactlyTheExpectedRequest)
{
    FakeHttpServer server([](const std::string&) { return FakeHttpServer::Reply("ACK();"); });
    GatewayExchange exchange;
    const ExchangeReply reply = exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN"));
    ASSERT_TRUE(reply.Ok) << reply.Failure;
    EXPECT_EQ(reply.Reply.GetText(), "ACK();");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // The Admin endpoint posts to admpost.cgi as HTTP/1.0.
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /admpost.cgi HTTP/1.0");
    // Comparing whole maps also fails on any extra header; 11 is the byte length of GETADMIN();.
    const std::map<std::string, std::string> expected = {
        {"Host", server.Host()},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
        {"Accept", "text/html, */*"},
        {"Content-Type", "text/x-qprot"},
        {"Content-Length", "11"},
    };
    EXPECT_EQ(HeadersOf(request), expected);
    EXPECT_EQ(BodyOf(request), "GETADMIN();");
}

// The header list outlives a request: every later request of the client still carries exactly
// its own headers, whatever content type the one before had.
TEST(HttpClient, EveryRequestCarriesExactlyItsHeaders)
{
    FakeHttpServer server([](const std::string&) { return FakeHttpServer::Reply("ACK();"); });
    HttpClient client(HttpClient::ProxyUse::Never);
    // Sends two requests of the same type, then a different type, then the first type again, so a
    // header left over from an earlier request shows up as a wrong or extra field.
    const char* types[] = {"text/x-qprot", "text/x-qprot", "text/plain", "text/x-qprot"};
    for (const char* type : types)
        ASSERT_TRUE(client.Post("http://" + server.Host() + "/admpost.cgi", "READ();", type).Ok);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(types));
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        const std::map<std::string, std::string> expected = {
            {"Host", server.Host()},
            {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
            {"Accept", "text/html, */*"},
            {"Content-Type", types[i]},
            {"Content-Length", "7"},
        };
        EXPECT_EQ(HeadersOf(requests[i]), expected);
        EXPECT_EQ(requests[i].substr(0, requests[i].find("\r\n")), "POST /admpost.cgi HTTP/1.0");
        EXPECT_EQ(BodyOf(requests[i]), "READ();");
    }
}

TEST(GatewayExchange, AppEndpointAndTrimmedBody)
{
    FakeHttpServer server([](const std::string&) { return FakeHttpServer::Reply("VALUES();"); });
    GatewayExchange exchange;
    // Blanks, CRLF and a control byte surround the packet on both sides; the body check shows they
    // are all stripped while the blank inside the value stays.
    const TPacket request(" \t\r\nREAD(TAG=a b,);\r\n\x01 ");
    ASSERT_TRUE(exchange.Exchange(server.Host(), Endpoint::App, request).Ok);
    const std::string received = server.Requests().at(0);
    // Endpoint::App posts to apppost.cgi instead of admpost.cgi.
    EXPECT_EQ(received.substr(0, received.find("\r\n")), "POST /apppost.cgi HTTP/1.0");
    EXPECT_EQ(BodyOf(received), "READ(TAG=a b,);");
}

// Pairs the name used as the test instance suffix with the answer the fake server sends for that
// case.
struct FailureCase {
    const char* Name;
    FakeHttpServer::Answer Answer;
};

class GatewayExchangeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GatewayExchangeFailure, IsAFailureAndLeavesNoReply)
{
    const FailureCase& c = GetParam();
    FakeHttpServer server([&](const std::string&) { return c.Answer; });
    // This timeout is smaller than the 3000 given to the TimeOut case's answer, so that case fails
    // while waiting instead of getting a late success.
    GatewayExchange exchange(300);
    const ExchangeReply reply = exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN"));
    EXPECT_FALSE(reply.Ok);
    EXPECT_FALSE(reply.Failure.empty());
    // A failed exchange leaves Reply empty even when the server sent a body, as in the 404 and 500
    // cases.
    EXPECT_EQ(reply.Reply.GetText(), "");
    // A single recorded request shows that the redirect's Location is not followed and that no
    // failure triggers a resend.
    EXPECT_EQ(server.Requests().size(), 1u) << "nothing is retried or redirected";
}

// The cases are non-success statuses, a redirect, a connection closed with nothing sent, a body
// shorter than its Content-Length, non-HTTP bytes, an answer slower than the timeout, and bodies
// over kMaxReplyBytes both with and without a declared length.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayExchangeFailure,
    ::testing::Values(
        FailureCase{"NotFound", FakeHttpServer::Reply("no such page", "404 Not Found")},
        FailureCase{"ServerError", FakeHttpServer::Reply("ACK();", "500 Internal Server Error")},
        FailureCase{"Redirect", FakeHttpServer::Reply("", "302 Found",
                                                      "Location: http://127.0.0.1:1/x\r\n")},
        FailureCase{"ClosedWithoutReply", {"", 0}},
        FailureCase{"HeadersOnlyThenClose", {"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nACK", 0}},
        FailureCase{"Garbage", {"\x01\x02 this is no HTTP\r\n\r\n", 0}},
        FailureCase{"TimeOut", {FakeHttpServer::Reply("ACK();").Bytes, 3000}},
        FailureCase{"ReplyOverOneMebibyte",
                    FakeHttpServer::Reply(std::string(HttpClient::kMaxReplyBytes + 1, 'x'))},
        FailureCase{"UndeclaredReplyOverOneMebibyte",
                    {"HTTP/1.0 200 OK\r\n\r\n" + std::string(HttpClient::kMaxReplyBytes + 10, 'x'),
                     0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GatewayExchange, UnreachableHostIsAFailure)
{
    // Starts a server only to get a free port, then lets it close at the end of the block, so
    // nothing is listening when the exchange connects.
    int port = 0;
    { FakeHttpServer closed([](const std::string&) { return FakeHttpServer::Answer{}; });
      port = closed.Port(); }
    GatewayExchange exchange(1000);
    const ExchangeReply reply =
        exchange.Exchange("127.0.0.1:" + std::to_string(port), Endpoint::Admin, Request("GETADMIN"));
    EXPECT_FALSE(reply.Ok);
}

TEST(GatewayExchange, AnyReplyWithSuccessIsLoadedAsItCame)
{
    // The explicit length keeps the embedded NUL and the bytes after it in the string.
    const std::string bytes("NAK(REASON=x,);\0\xff\r\nmore", 24);
    FakeHttpServer server([&](const std::string&) { return FakeHttpServer::Reply(bytes); });
    GatewayExchange exchange;
    const ExchangeReply reply = exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN"));
    ASSERT_TRUE(reply.Ok);
    EXPECT_EQ(reply.Reply.GetText(), bytes);
    // Success depends only on the HTTP status: a NAK body is still Ok and is loaded as a packet
    // whose name can be read.
    EXPECT_TRUE(reply.Reply.IsName("NAK"));
}

TEST(GatewayExchange, ReplyOfExactlyOneMebibyteIsAccepted)
{
    // A body of exactly kMaxReplyBytes is accepted; the failure cases one and ten bytes over it
    // test the other side of the limit.
    const std::string body(HttpClient::kMaxReplyBytes, 'x');
    FakeHttpServer server([&](const std::string&) { return FakeHttpServer::Reply(body); });
    GatewayExchange exchange;
    const ExchangeReply reply = exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN"));
    ASSERT_TRUE(reply.Ok) << reply.Failure;
    EXPECT_EQ(reply.Reply.GetText().size(), body.size());
}

TEST(GatewayExchange, CookiesAreKeptAndReturned)
{
    int count = 0;
    // Only the first reply sets a cookie. The second request, even though it goes to the other
    // endpoint, must send it back as name=value without the Path attribute.
    FakeHttpServer server([&](const std::string&) {
        return ++count == 1 ? FakeHttpServer::Reply("ACK();", "200 OK", "Set-Cookie: SID=7f3a; Path=/\r\n")
                            : FakeHttpServer::Reply("ACK();");
    });
    GatewayExchange exchange;
    ASSERT_TRUE(exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
    ASSERT_TRUE(exchange.Exchange(server.Host(), Endpoint::App, Request("READ")).Ok);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(HeadersOf(requests[0]).count("Cookie"), 0u);
    EXPECT_EQ(HeadersOf(requests[1])["Cookie"], "SID=7f3a");
}

// A reply whose first header line is folded (it starts with a blank) after a reply with headers
// made libcurl 7.88 read the earlier reply's freed header: such a reply fails like any other bad
// reply, and the exchange goes on working.
TEST(GatewayExchange, AFoldedFirstHeaderAfterAnotherReplyFailsCleanly)
{
    int count = 0;
    FakeHttpServer server([&](const std::string&) -> FakeHttpServer::Answer {
        // The second reply's first header line starts with a blank, which is the folded form. The
        // other replies carry extra headers, so an earlier reply's headers exist when the folded
        // one arrives.
        if (++count == 2) return {"HTTP/1.0 200 OK\r\n X-Folded: y\r\nContent-Length: 6\r\n\r\nACK();", 0};
        return FakeHttpServer::Reply("ACK();", "200 OK", "Server: kavro\r\nX-Extra: z\r\n");
    });
    GatewayExchange exchange;
    ASSERT_TRUE(exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
    EXPECT_FALSE(exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
    // The third exchange succeeds, which shows the failed one did not leave the exchange unusable.
    EXPECT_TRUE(exchange.Exchange(server.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
}

// Environment proxy variables must not reach the local client, nor the remote one when the
// options have the proxy off.
class ProxyEnvironment : public ::testing::Test {
protected:
    // Points each proxy variable, in lower and upper case, at a server that only answers 502, and
    // clears the no-proxy variables so no host is exempt; any request that used them would show up
    // in m_deadPort's records.
    void SetUp() override
    {
        const std::string dead = "http://127.0.0.1:" + std::to_string(m_deadPort.Port());
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::setenv(name, dead.c_str(), 1);
        ::unsetenv("no_proxy");
        ::unsetenv("NO_PROXY");
    }
    // Unsets the proxy variables so they do not reach later tests in the same process.
    void TearDown() override
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
    }
    // Being a member, this server is built before SetUp runs, so its port is known when the
    // variables are set.
    FakeHttpServer m_deadPort{[](const std::string&) {
        return FakeHttpServer::Reply("proxy", "502 Bad Gateway");
    }};
};

TEST_F(ProxyEnvironment, LocalAndUnproxiedRemoteClientsConnectDirectly)
{
    FakeHttpServer gateway([](const std::string&) { return FakeHttpServer::Reply("ACK();"); });
    GatewayExchange exchange;
    EXPECT_TRUE(exchange.Exchange(gateway.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
    // When a remote host is given, the request goes to that host and not to the first address,
    // which nothing here serves; the proxy variables are ignored on this path too.
    EXPECT_TRUE(exchange.ExchangeVia("10.0.0.9", gateway.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);

    HttpProxyOptions options;
    options.Enabled = false;
    options.Server = "127.0.0.1";
    options.Port = m_deadPort.Port();
    // Proxy options that name the dead server but have Enabled off must not send traffic through
    // it; all three requests reach the gateway.
    exchange.SinchronizeOptions(options);
    EXPECT_TRUE(exchange.ExchangeVia("10.0.0.9", gateway.Host(), Endpoint::Admin, Request("GETADMIN")).Ok);
    EXPECT_EQ(gateway.Requests().size(), 3u);
    EXPECT_TRUE(m_deadPort.Requests().empty());
}

TEST(GatewayExchange, RowWithoutRemoteHostBypassesAConfiguredProxy)
{
    FakeHttpServer proxy([](const std::string&) { return FakeHttpServer::Reply("proxy", "502 Bad Gateway"); });
    FakeHttpServer gateway([](const std::string&) { return FakeHttpServer::Reply("ACK();"); });
    GatewayExchange exchange;
    // The proxy is on and points at a server that would answer 502, but the empty remote host
    // sends the exchange straight to the first address.
    exchange.SinchronizeOptions({true, "127.0.0.1", proxy.Port(), false, "", ""});
    EXPECT_TRUE(exchange.ExchangeVia(gateway.Host(), "", Endpoint::Admin, Request("GETADMIN")).Ok);
    EXPECT_TRUE(proxy.Requests().empty());
}

TEST(GatewayExchange, RemoteRowGoesThroughTheProxyWithTheTypedHost)
{
    FakeHttpServer proxy([](const std::string&) { return FakeHttpServer::Reply("ACK();"); });
    GatewayExchange exchange;
    // The proxy is on and credentials are set. Nothing serves the remote host, so the success
    // below can only come from the proxy's own answer.
    exchange.SinchronizeOptions({true, "127.0.0.1", proxy.Port(), true, "tech", "s3cret"});
    ASSERT_TRUE(exchange.ExchangeVia("192.168.1.20", "plant-7.example.com:8080", Endpoint::Admin,
                                     Request("GETDEVICE"))
                    .Ok);
    const std::string request = proxy.Requests().at(0);
    // Through a proxy, the request line carries the absolute URL built from the remote host, port
    // included.
    EXPECT_EQ(request.substr(0, request.find("\r\n")),
              "POST http://plant-7.example.com:8080/admpost.cgi HTTP/1.0");
    // The credentials from the options reach the proxy as a Basic Proxy-Authorization header.
    EXPECT_EQ(HeadersOf(request)["Proxy-Authorization"], "Basic dGVjaDpzM2NyZXQ=");
}

}  // namespace
}  // namespace qvs
