// One blocking HTTP GET at a time, for the outside services that fetch a
// small document (the remote configuration). Built on cpp-httplib: http
// and https (the server's certificate checked against the system's
// authorities), no redirects followed, a timeout for connecting and for
// every read and write, a whole-request deadline of the same length, and a
// cap on the body. cancel() cuts a request in flight short from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Client;
}

namespace eng::sdk {

// What one get brought back; error is "" exactly when a whole reply came.
struct HttpReply {
    int status = 0;          // the HTTP status; 0 when no reply came
    std::string body;        // the body, when it fitted under the cap
    std::string retryAfter;  // the Retry-After header, or ""
    std::string error;       // why no reply came (refused, timed out, cancelled...), or ""
    bool cancelled = false;  // cancel() ended it
};

// An address split for the client: "https://host:8443" and "/path?query".
struct HttpAddress {
    std::string schemeHostPort;  // where the client connects; the scheme in lower case
    std::string pathAndQuery;    // what it asks for: "/" at least, the fragment dropped
};

// Only http and https addresses with a host and no user name; null otherwise.
std::optional<HttpAddress> splitHttpAddress(const std::string& url);

// When a Retry-After header (seconds, or an HTTP date) says to ask again; null when it says nothing usable.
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
    static constexpr std::size_t kMaxBody = 64 * 1024;  // bytes; a longer body is an error

    HttpReply get(const std::string& url, double timeoutSeconds);  // blocks; never throws
    void cancel();                                                 // any thread: the request now and every later one end at once

private:
    std::mutex mutex_;                   // guards the two below: cancel() comes from another thread
    httplib::Client* active_ = nullptr;  // the request in flight, under the mutex
    bool cancelled_ = false;             // set for good by cancel(): every later get ends at once
};

}  // namespace eng::sdk
