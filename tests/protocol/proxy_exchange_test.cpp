#include "fake_http_server.h"
#include "gateway_exchange.h"
#include "tinyproxy_process.h"

#include <gtest/gtest.h>

namespace qvs {
namespace {

using test::FakeHttpServer;
using test::TinyproxyProcess;

class ThroughTinyproxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_proxy.Ready())
            GTEST_FAIL() << "tinyproxy did not start (package tinyproxy)";
    }

    ExchangeReply Call(const HttpProxyOptions& options)
    {
        GatewayExchange exchange(5000);
        exchange.SinchronizeOptions(options);
        TPacket request;
        request.NewPacket("GETDEVICE");
        return exchange.ExchangeVia("192.0.2.1", m_gateway.Host(), Endpoint::Admin, request);
    }

    HttpProxyOptions Options(bool auth, const std::string& user, const std::string& password)
    {
        return {true, "127.0.0.1", m_proxy.Port(), auth, user, password};
    }

    TinyproxyProcess m_proxy{"tech", "s3cret"};
    FakeHttpServer m_gateway{[](const std::string&) {
        return FakeHttpServer::Reply("DEVICE(MODEL=1118,);");
    }};
};

TEST_F(ThroughTinyproxy, RightCredentialsReachTheGateway)
{
    const ExchangeReply reply = Call(Options(true, "tech", "s3cret"));
    ASSERT_TRUE(reply.Ok) << reply.Failure;
    EXPECT_EQ(reply.Reply.GetText(), "DEVICE(MODEL=1118,);");
    ASSERT_EQ(m_gateway.Requests().size(), 1u);
    const std::string request = m_gateway.Requests()[0];
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "GETDEVICE();");
    EXPECT_NE(request.find("Content-Type: text/x-qprot\r\n"), std::string::npos);
}

TEST_F(ThroughTinyproxy, WrongOrMissingCredentialsAreAFailure)
{
    for (const HttpProxyOptions& options :
         {Options(true, "tech", "wrong"), Options(true, "other", "s3cret"), Options(false, "tech", "s3cret")}) {
        const ExchangeReply reply = Call(options);
        // tinyproxy answers 407 and may reset the connection before the client reads it.
        EXPECT_FALSE(reply.Ok);
        EXPECT_FALSE(reply.Failure.empty());
    }
    EXPECT_TRUE(m_gateway.Requests().empty());
}

TEST_F(ThroughTinyproxy, LocalClientBypassesTheProxyEvenWithHttpProxySet)
{
    const std::string proxyUrl = "http://tech:s3cret@127.0.0.1:" + std::to_string(m_proxy.Port());
    ::setenv("http_proxy", proxyUrl.c_str(), 1);
    GatewayExchange exchange(5000);
    exchange.SinchronizeOptions(Options(true, "tech", "s3cret"));
    TPacket request;
    request.NewPacket("GETADMIN");
    const ExchangeReply reply = exchange.ExchangeVia(m_gateway.Host(), "", Endpoint::Admin, request);
    ::unsetenv("http_proxy");
    ASSERT_TRUE(reply.Ok) << reply.Failure;
    const std::string received = m_gateway.Requests().at(0);
    // A proxied request would carry the proxy's rewriting; a direct one has the plain path.
    EXPECT_EQ(received.substr(0, received.find("\r\n")), "POST /admpost.cgi HTTP/1.0");
    EXPECT_EQ(received.find("Proxy-"), std::string::npos);
}

}  // namespace
}  // namespace qvs
