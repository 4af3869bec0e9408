/*
 * Turns an address string into one bounded HTTP request and reads a server's "ask again later"
 * header. A get first splits and checks the address, then opens a connection, writes a single GET
 * by hand and passes the connection to the reply reader. One deadline, fixed before connecting, is
 * handed to each of those steps. The cancel flag is the only state that outlives a call; the
 * connection watches it while it waits, and get looks at it again before returning. The splitting
 * and Retry-After helpers keep no state.
 */
#include "platform/sdk/http_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

namespace eng::sdk {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holding a non-ASCII byte can have.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Returns false so that a caller can record the reason and fail in one statement; a null `why`
// just drops the reason.
bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// "host", "host:8080", "[::1]:8080" into the host and port; false with the reason.
bool splitAuthority(const std::string& authority, HttpAddress& out, std::string* why) {
    // The authority must not be empty, since front() is read at once; splitHttpAddress checks that
    // first. With no port in the text, out.port keeps the scheme's default that the caller put
    // there.
    std::string portText;
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        // close == 1 is "[]", brackets with no host. For "[::1]:8080" the bracket closes at 4, so
        // the host is "::1" and the rest is ":8080".
        if (close == std::string::npos || close == 1) return refuse(why, "the address's IPv6 host has no closing ']'");
        out.host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return refuse(why, "the address has text after its IPv6 host");
        if (!rest.empty()) portText = rest.substr(1);
        if (!rest.empty() && portText.empty()) return refuse(why, "the address's port is empty");
    } else {
        // The first colon ends the host, so an IPv6 address without brackets fails: "fe80::1"
        // gives host "fe80" and port text ":1", which is no number.
        const auto colon = authority.find(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return refuse(why, "the address's port is empty");
        }
    }
    if (out.host.empty()) return refuse(why, "the address has no host");
    // ':' and '%' are there for bracketed IPv6 hosts and their zones; bytes from 0x80 up let
    // non-ASCII names through.
    const bool hostOk = std::all_of(out.host.begin(), out.host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%' || c >= 0x80;
    });
    if (!hostOk) return refuse(why, "the address's host holds a character no host name has");
    if (portText.empty()) return true;
    int port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing text such as "80x", and ec catches a number too large for an
    // int.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
        return refuse(why, "the address's port is not a number from 1 to 65535");
    out.port = port;
    return true;
}

}  // namespace

std::optional<HttpAddress> splitHttpAddress(const std::string& url, std::string* why) {
    const auto no = [why](const std::string& reason) {
        if (why) *why = reason;
        return std::optional<HttpAddress>();
    };
    if (url.size() > kMaxAddressLength) return no("the address is longer than " + std::to_string(kMaxAddressLength) + " characters");
    const auto colon = url.find("://");
    if (colon == std::string::npos) return no("not an http or https address");
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") return no("not an http or https address");
    const auto hostStart = colon + 3;
    const auto hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user name in the address would go to the server in the clear; a blank or control character is no address.
    const auto blankOrControl = [](unsigned char c) { return c <= ' ' || c == 0x7f; };
    if (authority.empty() || authority.front() == ':') return no("the address has no host");
    if (authority.find('@') != std::string::npos) return no("the address holds a user name, which would be sent in the clear");
    if (std::any_of(authority.begin(), authority.end(), blankOrControl)) return no("the address holds a blank or a control character");
    HttpAddress out;
    out.secure = scheme == "https";
    // Set before splitAuthority, which overwrites the port only when the address names one.
    out.port = out.secure ? 443 : 80;
    // splitAuthority has already filled in `why`, so the reason must not be written again here.
    if (!splitAuthority(authority, out, why)) return std::nullopt;
    std::string rest = hostEnd == std::string::npos ? "" : url.substr(hostEnd);
    // The fragment goes before the character check, so a blank inside it does not refuse the
    // address.
    if (const auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (rest.empty() || rest.front() != '/') rest = "/" + rest;
    // The path is pasted into the request line as it is; a blank or line break in it would change
    // the request's structure.
    if (std::any_of(rest.begin(), rest.end(), blankOrControl)) return no("the address holds a blank or a control character");
    out.schemeHostPort = scheme + "://" + authority;
    out.pathAndQuery = rest;
    return out;
}

std::optional<std::chrono::system_clock::time_point> retryAfterTime(const std::string& header,
                                                                    std::chrono::system_clock::time_point now) {
    const auto latest = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(kMaxRetryAfter);
    // An empty header is not a number; it falls through to the date form, fails there and gives
    // null.
    const bool digits = !header.empty() && std::all_of(header.begin(), header.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digits) {
        // Any count of seconds past a day (however many digits) is a day.
        long long seconds = 0;
        const auto [ptr, ec] = std::from_chars(header.data(), header.data() + header.size(), seconds);
        // "120" gives now + 120 s, "90000" exceeds 86400 and gives a day, and a count too long for
        // a long long sets ec and gives a day too.
        if (ec != std::errc() || seconds > std::chrono::duration_cast<std::chrono::seconds>(kMaxRetryAfter).count()) return latest;
        return now + std::chrono::seconds(seconds);
    }
    // The other form: an HTTP date such as "Wed, 23 Dec 2026 14:05:00 GMT".
    std::tm tm{};
    const char* parsed = strptime(header.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    // Text left over after "GMT" makes the date unusable.
    if (!parsed || *parsed != '\0') return std::nullopt;
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    const std::time_t when = timegm(&tm);
    const std::time_t nowT = std::chrono::system_clock::to_time_t(now);
    if (when == static_cast<std::time_t>(-1)) return std::nullopt;
    // Compared as plain seconds: a far year would overflow the clock's own count.
    if (when <= nowT) return now;
    if (when - nowT >= std::chrono::duration_cast<std::chrono::seconds>(kMaxRetryAfter).count()) return latest;
    return std::chrono::system_clock::from_time_t(when);
}

#ifndef __EMSCRIPTEN__  // the browser build asks through the browser's fetch (browser_http_client.cpp)
// Failures come back in reply.error. A bad address or an earlier cancel returns before a
// connection is tried.
HttpReply HttpClient::get(const std::string& url, double timeoutSeconds) {
    HttpReply reply;
    const std::optional<HttpAddress> address = splitHttpAddress(url, &reply.error);
    if (!address) return reply;
    if (cancelled_.load()) {
        reply.error = "cancelled";
        reply.cancelled = true;
        return reply;
    }
    // 0 becomes 0.1 s and 1000 becomes 600 s. NaN and infinity are replaced by 5 s before the
    // clamp, as neither could be turned into a clock duration.
    const double seconds = std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds, 0.1, 600.0) : 5.0;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_ptr<HttpConnection> connection =
        openHttpConnection(address->host, address->port, address->secure, deadline, cancelled_, reply.error);
    if (connection) {
        // The Host header names the port only when it isn't the scheme's own: https on 443 sends
        // "host", on 8443 "host:8443". An IPv6 host gets back the brackets that splitting removed.
        const bool defaultPort = address->port == (address->secure ? 443 : 80);
        // Built in steps: g++ 12 warns wrongly about "[" + host + "]".
        std::string host;
        const bool v6 = address->host.find(':') != std::string::npos;
        if (v6) host.push_back('[');
        host.append(address->host);
        if (v6) host.push_back(']');
        if (!defaultPort) host.append(":").append(std::to_string(address->port));
        const std::string request = "GET " + address->pathAndQuery + " HTTP/1.1\r\nHost: " + host +
                                    "\r\nAccept: application/json\r\nAccept-Encoding: identity\r\nConnection: close\r\n"
                                    "User-Agent: parking\r\n\r\n";
        // A failed write leaves its error in the reply; a successful one lets the reader replace
        // the whole reply.
        if (connection->write(request, deadline, reply.error)) reply = readHttpReply(*connection, deadline);
    }
    // Looked at last, so a cancel at any stage is reported the same way, even if a whole reply had
    // arrived. The status may still be set then, so callers must test `cancelled` as well.
    if (cancelled_.load()) {
        reply.cancelled = true;
        reply.error = "cancelled";
    }
    if (reply.cancelled) reply.body.clear();
    return reply;
}

// Nothing sets the flag back, so a cancelled client cannot be used again.
void HttpClient::cancel() { cancelled_.store(true); }
#endif

}  // namespace eng::sdk
