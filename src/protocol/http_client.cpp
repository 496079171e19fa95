/*
 * A blocking HTTP POST client over libcurl. Each Post builds a fresh easy handle with fixed
 * options, the client's time-outs, a proxy or direct connection and an optional abstract-socket
 * peer, then drives it to its end on the client's own multi handle. Cookies persist between
 * requests through a share handle the client owns, and the header list is cached per content type.
 * One mutex held through Post and every setter serialises requests and option changes from any
 * thread. Replies are capped at kMaxReplyBytes both by curl's size option and by the write
 * callback.
 */
#include "http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>

namespace qvs {

void StartHttpLibrary()
{
    // Global initialisation runs once per process however many clients are built, and concurrent
    // first constructions wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

struct Sink {
    std::string Body;
    bool Overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Checking before appending keeps Body within the cap; returning a count other than bytes
    // makes curl end the transfer with an error, which Post reports as the size message through
    // Overflow.
    if (sink->Body.size() + bytes > HttpClient::kMaxReplyBytes) {
        sink->Overflow = true;
        return 0;  // aborts the transfer
    }
    sink->Body.append(data, bytes);
    return bytes;
}

// curl_easy_perform on the client's multi handle: the handle's transfer to its end.
CURLcode Perform(CURLM* multi, CURL* handle)
{
    if (curl_multi_add_handle(multi, handle) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    // running starts at 1 so curl is driven at least once; the loop ends when curl reports no
    // running transfer.
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        // The handle's own time-outs end the transfer; the poll only waits for its sockets.
        if (running && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    // Drains every queued message, and only this handle's done message sets the result.
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle)
            result = message->data.result;
    // Detaching lets the easy handle be cleaned up and the multi handle serve the next Post.
    curl_multi_remove_handle(multi, handle);
    return result;
}

// Called by curl just before the request goes out on a connection: runs the peer's Connected
// callback and lets the request go ahead.
int PeerConnected(void* user, char*, char*, int, int)
{
    (*static_cast<std::function<void()>*>(user))();
    return CURL_PREREQFUNC_OK;
}

}  // namespace

// The request headers, with "Expect:" removing the one that curl adds on its own and the
// gateway does not expect. Every request of a client has the same ones: built once.
curl_slist* HttpClient::RequestHeaders(std::string_view contentType)
{
    // The cached list is reused while the content type matches; another type frees and rebuilds
    // it, and the destructor frees the last one.
    if (m_headers && m_headersType == contentType)
        return m_headers;
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    m_headersType = contentType;
    m_headers = curl_slist_append(m_headers, ("Content-Type: " + m_headersType).c_str());
    m_headers = curl_slist_append(m_headers, "Accept: text/html, */*");
    m_headers = curl_slist_append(m_headers, "Expect:");
    return m_headers;
}

HttpClient::HttpClient(ProxyUse proxyUse, int readTimeoutMs)
    : m_proxyUse(proxyUse), m_readTimeoutMs(readTimeoutMs)
{
    StartHttpLibrary();
    // One share handle per client, so the cookies set by one request are sent with the next.
    m_cookies = curl_share_init();
    if (!m_cookies)
        throw std::runtime_error("cannot create an HTTP client");
    curl_share_setopt(m_cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

HttpClient::~HttpClient()
{
    curl_multi_cleanup(m_multi);
    curl_share_cleanup(m_cookies);
    curl_slist_free_all(m_headers);
}

void HttpClient::ApplyFixedOptions(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SHARE, m_cookies);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    // HTTP/1.0, no redirects, and a new connection for each request that is closed afterwards.
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
    curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // Lets curl refuse a reply whose announced length is already over the cap.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
}

void HttpClient::SetProxy(const ProxySettings& proxy)
{
    std::lock_guard lock(m_mutex);
    m_proxy = proxy;
}

ProxySettings HttpClient::Proxy() const
{
    std::lock_guard lock(m_mutex);
    return m_proxy;
}

void HttpClient::SetReadTimeout(int ms)
{
    std::lock_guard lock(m_mutex);
    m_readTimeoutMs = ms;
}

int HttpClient::ReadTimeout() const
{
    std::lock_guard lock(m_mutex);
    return m_readTimeoutMs;
}

void HttpClient::SetConnectTimeout(int ms)
{
    std::lock_guard lock(m_mutex);
    m_connectTimeoutMs = ms;
}

void HttpClient::SetLocalPeer(LocalPeer peer)
{
    std::lock_guard lock(m_mutex);
    m_localPeer = std::move(peer);
}

void HttpClient::ClearCookies()
{
    std::lock_guard lock(m_mutex);
    // A throw-away handle attached to the share is how the shared cookies are erased.
    CURL* handle = curl_easy_init();
    if (!handle) return;
    curl_easy_setopt(handle, CURLOPT_SHARE, m_cookies);
    curl_easy_setopt(handle, CURLOPT_COOKIELIST, "ALL");
    curl_easy_cleanup(handle);
}

HttpResult HttpClient::Post(const std::string& url, std::string_view body,
                            std::string_view contentType)
{
    std::lock_guard lock(m_mutex);
    HttpResult result;
    // Made at the first request: its wake-up sockets are two descriptors, and many clients
    // never post (the remote one of a direct exchange, a fleet's gateways not yet served).
    if (!m_multi && !(m_multi = curl_multi_init())) {
        result.Failure = "cannot create an HTTP request";
        return result;
    }
    Sink sink;
    char error[CURL_ERROR_SIZE] = {};
    // Declared after sink and error, so the handle is cleaned up first on every return, while the
    // buffers it points at still exist.
    const std::unique_ptr<CURL, void (*)(CURL*)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) {
        result.Failure = "cannot create an HTTP request";
        return result;
    }
    CURL* c = handle.get();
    ApplyFixedOptions(c);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The body is not copied here; it only has to stay valid until Perform returns within this
    // call.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, RequestHeaders(contentType));
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    // At least 1 ms, since 0 means no limit to curl; connecting gets the smaller of both, so
    // connect 5000 with read 2000 gives 2000.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, m_readTimeoutMs)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1, std::min(m_connectTimeoutMs, m_readTimeoutMs))));

    // The proxy is used only by a client set to follow the settings and only with a server name;
    // otherwise the connection is direct.
    const bool proxied = m_proxyUse == ProxyUse::FromSettings && !m_proxy.Server.empty();
    if (proxied) {
        curl_easy_setopt(c, CURLOPT_PROXY, m_proxy.Server.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(m_proxy.Port));
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        // An empty no-proxy list lets no host bypass the configured proxy.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "");
        if (m_proxy.BasicAuth) {
            curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, m_proxy.User.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, m_proxy.Password.c_str());
        } else {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, nullptr);
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, nullptr);
        }
    } else {
        // An empty proxy switches off the environment's proxy variables as well.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, nullptr);
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, nullptr);
    }

    // With an abstract socket name curl connects there instead of the URL's host; the callback
    // data points at the member, which lives as long as the client.
    if (!m_localPeer.AbstractSocket.empty()) {
        curl_easy_setopt(c, CURLOPT_ABSTRACT_UNIX_SOCKET, m_localPeer.AbstractSocket.c_str());
        curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, m_localPeer.Connected ? PeerConnected : nullptr);
        curl_easy_setopt(c, CURLOPT_PREREQDATA, &m_localPeer.Connected);
    }

    const CURLcode code = Perform(m_multi, c);
    long status = 0;
    // Read even on failure, so a failed transfer still reports whatever status arrived, or 0 when
    // none did.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.Status = status;

    if (code != CURLE_OK) {
        // The callback's overflow and curl's own size refusal both give the same size message.
        if (sink.Overflow || code == CURLE_FILESIZE_EXCEEDED)
            result.Failure = "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        else
            result.Failure = error[0] ? error : curl_easy_strerror(code);
        return result;
    }
    // Any status outside 200..299 fails and drops the body, e.g. 404 gives "HTTP status 404".
    if (status < 200 || status > 299) {
        result.Failure = "HTTP status " + std::to_string(status);
        return result;
    }
    result.Ok = true;
    // The body is handed over only on success.
    result.Body = std::move(sink.Body);
    return result;
}

}  // namespace qvs
