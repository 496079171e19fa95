#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

typedef void CURL;
typedef void CURLM;
typedef void CURLSH;
struct curl_slist;

namespace qvs {

// Proxy of a client that may use one. An empty server means a direct connection.
struct ProxySettings {
    std::string Server;
    int Port = 0;
    bool BasicAuth = false;
    std::string User;
    std::string Password;

    bool operator==(const ProxySettings&) const = default;
};

struct HttpResult {
    bool Ok = false;       // a success status arrived with a complete body
    long Status = 0;       // the HTTP status, 0 when none arrived
    std::string Body;      // the body as received, when Ok
    std::string Failure;   // why the exchange failed, when not Ok
};

// Starts the HTTP library and its TLS back-end, once per process; every client does it first,
// and waits while another thread does it. A program may call it ahead, on a thread of its own,
// to have the library ready when its first client is made.
void StartHttpLibrary();

// One HTTP client over libcurl with the settings gateways expect: POST, HTTP/1.0, the Accept
// and User-Agent headers of the original tool, no "Expect:", no redirects, cookies kept from
// one request to the next, a new connection for every request and closed after it. Each
// request runs on a fresh curl handle (the cookies live in a share of the client): the
// handle's header store must not outlive a reply, as libcurl 7.88 reads a freed header when the
// next reply begins with a folded header line. What is costly to build is kept for the client's
// life instead: the multi handle the requests run on (its connection cache, resolver cache and
// wake-up sockets, which curl_easy_perform would build and tear down for every fresh handle).
// Embedded web servers are fragile, so the small request goes out in a single write.
//
// Safe to use from any thread; requests of one client run strictly one after the other.
class HttpClient {
public:
    enum class ProxyUse {
        Never,         // direct, whatever the environment's http_proxy/no_proxy say
        FromSettings,  // only the proxy given to SetProxy, direct when it has no server
    };

    static constexpr int kDefaultReadTimeoutMs = 20000;
    static constexpr int kDefaultConnectTimeoutMs = 10000;
    static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

    explicit HttpClient(ProxyUse proxyUse, int readTimeoutMs = kDefaultReadTimeoutMs);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    ProxyUse Use() const { return m_proxyUse; }
    void SetProxy(const ProxySettings& proxy);
    ProxySettings Proxy() const;

    // The whole response must be in within this time; the connection within the smaller of
    // the two time-outs.
    void SetReadTimeout(int ms);
    int ReadTimeout() const;
    void SetConnectTimeout(int ms);

    // POSTs body to url; any transport failure or non-2xx status is a failure.
    HttpResult Post(const std::string& url, std::string_view body,
                    std::string_view contentType = "text/x-qprot");

    void ClearCookies();

    // A peer in the same process, for fuzzing the handling of replies without a network: the
    // requests go to the abstract local socket `AbstractSocket` instead of the URL's host, and
    // `Connected` runs once the connection stands, before the request goes out.
    struct LocalPeer {
        std::string AbstractSocket;
        std::function<void()> Connected;
    };
    void SetLocalPeer(LocalPeer peer);

private:
    void ApplyFixedOptions(CURL* handle);
    curl_slist* RequestHeaders(std::string_view contentType);

    const ProxyUse m_proxyUse;
    mutable std::mutex m_mutex;
    CURLSH* m_cookies = nullptr;
    CURLM* m_multi = nullptr;  // runs each request's handle; made at the first, kept for the client's life
    curl_slist* m_headers = nullptr;  // built for m_headersType, kept for the next request
    std::string m_headersType;
    ProxySettings m_proxy;
    int m_readTimeoutMs;
    int m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    LocalPeer m_localPeer;
};

}  // namespace qvs
