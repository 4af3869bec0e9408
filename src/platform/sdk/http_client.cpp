#include "platform/sdk/http_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

#ifndef __EMSCRIPTEN__  // the browser build asks through the browser's fetch (browser_fetch.cpp)
#include <httplib.h>
#endif

namespace eng::sdk {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

#ifndef __EMSCRIPTEN__
// What went wrong, in words a player or tester can act on.
std::string errorText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection: return "could not connect (nothing listens there, or no network)";
        case httplib::Error::ConnectionTimeout: return "no connection within the timeout";
        case httplib::Error::Read: return "the reply did not come within the timeout, or was cut off";
        case httplib::Error::Write: return "the request could not be sent";
        case httplib::Error::SSLConnection: return "the secure connection failed";
        case httplib::Error::SSLLoadingCerts: return "the system's certificate authorities could not be loaded";
        case httplib::Error::SSLServerVerification: return "the server's certificate was not accepted";
        case httplib::Error::Canceled: return "cancelled";
        default: return "the request failed (" + httplib::to_string(error) + ")";
    }
}

#endif

}  // namespace

std::optional<HttpAddress> splitHttpAddress(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return std::nullopt;
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const auto hostStart = colon + 3;
    const auto hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user name in the address would go to the server in the clear; a blank or control character is no address.
    const bool bad = authority.empty() || authority.front() == ':' ||
                     std::any_of(authority.begin(), authority.end(), [](unsigned char c) { return c == '@' || c <= ' ' || c == 0x7f; });
    if (bad) return std::nullopt;
    std::string rest = hostEnd == std::string::npos ? "" : url.substr(hostEnd);
    if (const auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (rest.empty() || rest.front() != '/') rest = "/" + rest;
    if (std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return std::nullopt;
    return HttpAddress{scheme + "://" + authority, rest};
}

std::optional<std::chrono::system_clock::time_point> retryAfterTime(const std::string& header,
                                                                    std::chrono::system_clock::time_point now) {
    long seconds = 0;
    const char* end = header.data() + header.size();
    if (auto [ptr, ec] = std::from_chars(header.data(), end, seconds); ec == std::errc() && ptr == end && seconds >= 0)
        return now + std::chrono::seconds(seconds);
    // The other form: an HTTP date such as "Wed, 23 Dec 2026 14:05:00 GMT".
    std::tm tm{};
    const char* parsed = strptime(header.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!parsed || *parsed != '\0') return std::nullopt;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

#ifndef __EMSCRIPTEN__
HttpReply HttpClient::get(const std::string& url, double timeoutSeconds) {
    HttpReply reply;
    const std::optional<HttpAddress> address = splitHttpAddress(url);
    if (!address) {
        reply.error = "not an http or https address";
        return reply;
    }
    httplib::Client client(address->schemeHostPort);
    if (!client.is_valid()) {
        reply.error = "not an address the client can reach";
        return reply;
    }
    const auto timeout = std::chrono::duration<double>(std::clamp(timeoutSeconds, 0.1, 600.0));
    const auto timeoutUs = std::chrono::duration_cast<std::chrono::microseconds>(timeout);
    client.set_connection_timeout(timeoutUs);
    client.set_read_timeout(timeoutUs);
    client.set_write_timeout(timeoutUs);
    client.set_follow_location(false);
    client.set_keep_alive(false);
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) {
            reply.error = "cancelled";
            reply.cancelled = true;
            return reply;
        }
        active_ = &client;
    }
    // A server that trickles its answer would hold the thread for ever: the whole request has the same deadline.
    const auto deadline = std::chrono::steady_clock::now() + timeoutUs;
    bool tooLong = false, late = false;
    auto keepGoing = [&] {
        late = std::chrono::steady_clock::now() > deadline;
        std::lock_guard lock(mutex_);
        return !late && !cancelled_;
    };
    httplib::Result result = client.Get(
        address->pathAndQuery,
        [&](const char* data, std::size_t length) {
            if (reply.body.size() + length > kMaxBody) {
                tooLong = true;
                return false;
            }
            reply.body.append(data, length);
            return keepGoing();
        },
        [&](std::uint64_t, std::uint64_t) { return keepGoing(); });
    bool cancelled = false;
    {
        std::lock_guard lock(mutex_);
        active_ = nullptr;
        cancelled = cancelled_;
    }
    if (!result || tooLong || late || cancelled) {
        reply.body.clear();
        reply.cancelled = cancelled;
        reply.error = tooLong ? "the reply is longer than " + std::to_string(kMaxBody) + " bytes"
                      : late  ? "no whole reply within the timeout"
                      : cancelled ? "cancelled"
                                  : errorText(result.error());
        if (result) reply.status = result->status;
        return reply;
    }
    reply.status = result->status;
    reply.retryAfter = result->get_header_value("Retry-After");
    return reply;
}

void HttpClient::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (active_) active_->stop();
}
#endif

}  // namespace eng::sdk
