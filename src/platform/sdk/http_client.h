// One blocking HTTP/1.1 GET at a time, for the outside services that fetch
// a small document (the remote configuration). http and https (the
// server's certificate checked against the system's authorities), no
// redirects followed, and hard limits whatever the server does: one
// deadline for the whole request (connecting, sending, every byte of the
// answer), an address of at most kMaxAddressLength characters, and the
// head and body bounded as http_reply_reader.h says. cancel() cuts a
// request in flight short from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/http_reply_reader.h"

namespace eng::sdk {

// An address split for the client: "https://host:8443" and "/path?query".
struct HttpAddress {
    std::string schemeHostPort;  // the scheme in lower case, the host and port as written
    std::string pathAndQuery;    // what it asks for: "/" at least, the fragment dropped
    bool secure = false;         // https
    std::string host;            // a name or an address, an IPv6 one without its brackets
    int port = 80;               // 1 to 65535; 80 or 443 when the address names none
};

inline constexpr std::size_t kMaxAddressLength = 2048;  // what browsers and servers commonly accept

// Only http and https addresses of at most kMaxAddressLength characters,
// with a host, no user name and a port from 1 to 65535; null otherwise,
// with the reason in `why` when it is given.
std::optional<HttpAddress> splitHttpAddress(const std::string& url, std::string* why = nullptr);

// When a Retry-After header (seconds, or an HTTP date) says to ask again,
// never later than kMaxRetryAfter from now nor before now; null when it
// says nothing usable.
inline constexpr std::chrono::hours kMaxRetryAfter{24};
std::optional<std::chrono::system_clock::time_point> retryAfterTime(const std::string& header,
                                                                    std::chrono::system_clock::time_point now);

#ifdef __EMSCRIPTEN__
// In a page: one GET through the browser's fetch, with the same limits
// (the timeout, the body's cap); done gets the reply between frames. The
// browser follows redirects itself.
void fetchInBrowser(const std::string& url, double timeoutSeconds, std::function<void(const HttpReply&)> done);
#endif

// One request at a time: cancel() reaches only the request in flight, so two gets at once are not allowed.
class HttpClient {
public:
    static constexpr std::size_t kMaxBody = HttpReplyLimits::kMaxBody;  // bytes; a longer body is an error

    HttpReply get(const std::string& url, double timeoutSeconds);  // blocks; never throws
    void cancel();  // any thread: the request now and every later one end at once (within about 50 ms)

private:
    std::atomic<bool> cancelled_{false};  // set for good by cancel()
};

}  // namespace eng::sdk
