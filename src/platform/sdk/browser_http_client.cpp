// The browser build's HTTP: a page cannot wait for a reply on its one
// thread, so a blocking get answers at once with an error; the remote
// settings ask through fetchInBrowser instead (HttpRemoteConfig).
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/sdk/http_client.h"

namespace eng::sdk {

namespace {

struct InFlight {  // one fetch's caller, until the browser answers
    std::function<void(const HttpReply&)> done;
};

// The Retry-After header among the reply's headers, or "". A cross-origin
// server shows it only when it lists it in Access-Control-Expose-Headers.
std::string retryAfterOf(emscripten_fetch_t* fetch) {
    const std::size_t size = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(size + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    std::istringstream lines(headers.c_str());
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name != "retry-after") continue;
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        const auto last = value.find_last_not_of(" \t\r");
        return first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return "";
}

void answered(emscripten_fetch_t* fetch) {
    std::unique_ptr<InFlight> caller(static_cast<InFlight*>(fetch->userData));
    HttpReply reply;
    reply.status = fetch->status;
    if (fetch->status == 0) {
        reply.error = "no reply (no connection, the timeout passed, or the server does not let this page read it)";
    } else if (fetch->numBytes > HttpClient::kMaxBody) {
        reply.error = "the reply is longer than " + std::to_string(HttpClient::kMaxBody) + " bytes";
    } else {
        reply.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        reply.retryAfter = retryAfterOf(fetch);
    }
    emscripten_fetch_close(fetch);
    caller->done(reply);
}

}  // namespace

void fetchInBrowser(const std::string& url, double timeoutSeconds, std::function<void(const HttpReply&)> done) {
    if (!splitHttpAddress(url)) {
        HttpReply reply;
        reply.error = "not an http or https address";
        done(reply);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(std::clamp(timeoutSeconds, 0.1, 600.0) * 1000);
    attr.userData = new InFlight{std::move(done)};
    // A status other than 200 arrives as an error too: both read the reply.
    attr.onsuccess = answered;
    attr.onerror = answered;
    emscripten_fetch(&attr, url.c_str());
}

HttpReply HttpClient::get(const std::string&, double) {
    HttpReply reply;
    reply.cancelled = cancelled_.load();
    reply.error = reply.cancelled ? "cancelled" : "a page cannot wait for a reply: the browser's fetch asks instead";
    return reply;
}

void HttpClient::cancel() { cancelled_.store(true); }

}  // namespace eng::sdk
#endif
