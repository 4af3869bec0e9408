// [SECTION] Buffered reading
// [SECTION] The head: status line and headers
// [SECTION] The body
#include "platform/sdk/http_reply_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace eng::sdk {

namespace {

// [SECTION] Buffered reading

struct ReadFailure {
    // Thrown from any depth of the reading and caught in readHttpReply, where the text becomes the
    // reply's error.
    std::string why;
};

// Serves lines and counted bytes from one buffer, so body bytes that arrive together with the
// headers wait for the next call. What lies from start_ on has been received but not handed out.
class Reader {
public:
    Reader(HttpConnection& connection, HttpDeadline deadline) : connection_(connection), deadline_(deadline) {}

    // One line without its CRLF (or bare LF); an error past `maxBytes`, or when the stream ends first.
    std::string line(std::size_t maxBytes, const char* what) {
        for (;;) {
            const auto end = std::find(buffer_.begin() + static_cast<long>(start_), buffer_.end(), '\n');
            if (end != buffer_.end()) {
                std::string got(buffer_.begin() + static_cast<long>(start_), end);
                start_ = static_cast<std::size_t>(end - buffer_.begin()) + 1;
                if (!got.empty() && got.back() == '\r') got.pop_back();
                // Measured without the CR, so a limit of 0 still accepts a bare CRLF.
                if (got.size() > maxBytes) throw ReadFailure{std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes"};
                return got;
            }
            // Stops an endless line from growing the buffer. The extra byte allows for a CR whose
            // newline has not come yet: at a limit of 8192, 8193 unread bytes may still be a legal
            // line, 8194 cannot.
            if (buffer_.size() - start_ > maxBytes + 1)
                throw ReadFailure{std::string(what) + " is longer than " + std::to_string(maxBytes) + " bytes"};
            if (!fill()) throw ReadFailure{"the reply was cut off"};
        }
    }

    // Up to `count` bytes appended to `out`; false when the stream ended first.
    bool bytes(std::size_t count, std::string& out) {
        while (count > 0) {
            // Empties the buffer before asking the connection for more. On false, out keeps the
            // part that did arrive.
            if (start_ == buffer_.size() && !fill()) return false;
            const std::size_t take = std::min(count, buffer_.size() - start_);
            out.append(buffer_, start_, take);
            start_ += take;
            count -= take;
        }
        return true;
    }

private:
    // More bytes from the connection; false at the end of the stream.
    bool fill() {
        // Drops what was handed out, so the buffer does not grow with the whole reply. Positions
        // in buffer_ taken before this are stale afterwards, which is why line() searches afresh
        // each round.
        if (start_ > 0) {
            buffer_.erase(0, start_);
            start_ = 0;
        }
        char chunk[4096];
        std::string error;
        const long got = connection_.read(chunk, sizeof chunk, deadline_, error);
        // Below 0 is a failure; 0 is the plain end of the stream, which the callers judge for
        // themselves.
        if (got < 0) throw ReadFailure{error.empty() ? "the reply was cut off" : error};
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return got > 0;
    }

    HttpConnection& connection_;
    HttpDeadline deadline_;
    std::string buffer_;
    std::size_t start_ = 0;
};

// [SECTION] The head: status line and headers

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// "HTTP/1.1 200 OK": the status, or none when the line is not a status line.
std::optional<int> statusOf(std::string_view line) {
    // Goes by fixed places: index 7 holds the minor version, which may be any character, 8 a space
    // and 9 to 11 the status. The length test comes first so that these exist.
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ') return std::nullopt;
    int status = 0;
    const auto [end, ec] = std::from_chars(line.data() + 9, line.data() + 12, status);
    // All three must be digits: "20 " stops at index 11, and "-12" parses but is below 100.
    if (ec != std::errc() || end != line.data() + 12 || status < 100 || status > 999) return std::nullopt;
    if (line.size() > 12 && line[12] != ' ') return std::nullopt;
    return status;
}

struct Head {
    int status = 0;
    std::optional<std::size_t> contentLength;
    bool chunked = false;
    std::string retryAfter;
};

// Leaves the reader just past the blank line that ends the head. Headers not named here are
// counted and checked for a colon, then ignored.
void readHeaders(Reader& in, Head& head) {
    std::size_t lines = 0, total = 0;
    for (;;) {
        const std::string line = in.line(HttpReplyLimits::kMaxHeaderLine, "a header line");
        if (line.empty()) return;
        total += line.size() + 2;
        if (++lines > HttpReplyLimits::kMaxHeaderLines)
            throw ReadFailure{"the reply has more than " + std::to_string(HttpReplyLimits::kMaxHeaderLines) + " header lines"};
        if (total > HttpReplyLimits::kMaxHeaderBytes)
            throw ReadFailure{"the reply's headers are longer than " + std::to_string(HttpReplyLimits::kMaxHeaderBytes) + " bytes"};
        const auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0) throw ReadFailure{"the reply has a malformed header line"};
        const std::string name = lower(std::string_view(line).substr(0, colon));
        const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
        if (name == "content-length") {
            std::size_t length = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be one number that fits: "+5", "12, 12" and an overflowing
            // length are refused.
            if (value.empty() || ec != std::errc() || end != value.data() + value.size())
                throw ReadFailure{"the reply's Content-Length is not a number"};
            if (head.contentLength && *head.contentLength != length) throw ReadFailure{"the reply has two Content-Lengths"};
            head.contentLength = length;
        } else if (name == "transfer-encoding") {
            if (lower(value) != "chunked") throw ReadFailure{"the reply's Transfer-Encoding is not chunked"};
            head.chunked = true;
        } else if (name == "content-encoding") {
            if (const std::string e = lower(value); e != "identity") throw ReadFailure{"the reply is compressed, which was not asked for"};
        } else if (name == "retry-after") {
            head.retryAfter = std::string(value.substr(0, 200));
        }
    }
}

// [SECTION] The body

std::string tooLong() { return "the reply is longer than " + std::to_string(HttpReplyLimits::kMaxBody) + " bytes"; }

void readChunked(Reader& in, std::string& body) {
    for (;;) {
        const std::string line = in.line(1024, "a chunk size line");
        // "1a;x=1" leaves "1a", which is 26 in hexadecimal. Without a semicolon find() gives npos
        // and the whole line stays.
        const std::string_view digits = trimmed(std::string_view(line).substr(0, line.find(';')));
        std::size_t size = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            throw ReadFailure{"the reply's chunk size is not a number"};
        if (size == 0) break;
        // Compares with the room left, since adding a huge size could overflow. With 65000 bytes
        // read, 536 remain, so a chunk of 600 is refused before any of it is read. body never
        // exceeds kMaxBody, so the subtraction cannot wrap.
        if (size > HttpReplyLimits::kMaxBody - body.size()) throw ReadFailure{tooLong()};
        if (!in.bytes(size, body)) throw ReadFailure{"the reply was cut off"};
        if (!in.line(0, "the end of a chunk").empty()) throw ReadFailure{"the reply's chunk is longer than its size"};
    }
    // Trailer lines, bounded like headers; their content is not used.
    for (std::size_t lines = 0;; ++lines) {
        if (lines > HttpReplyLimits::kMaxHeaderLines) throw ReadFailure{"the reply has too many trailer lines"};
        if (in.line(HttpReplyLimits::kMaxHeaderLine, "a trailer line").empty()) return;
    }
}

// Chunks win over a Content-Length when both are given. With neither, false from bytes() is the
// normal end and not a cut-off; the single bytes come out of the reader's buffer, not one read
// each.
void readBody(Reader& in, const Head& head, std::string& body) {
    if (head.chunked) return readChunked(in, body);
    if (head.contentLength) {
        if (*head.contentLength > HttpReplyLimits::kMaxBody) throw ReadFailure{tooLong()};
        if (!in.bytes(*head.contentLength, body)) throw ReadFailure{"the reply was cut off"};
        return;
    }
    // No length given: the body runs to the end of the stream.
    while (in.bytes(1, body))
        if (body.size() > HttpReplyLimits::kMaxBody) throw ReadFailure{tooLong()};
}

}  // namespace

HttpReply readHttpReply(HttpConnection& connection, HttpDeadline deadline) {
    HttpReply reply;
    Reader in(connection, deadline);
    try {
        Head head;
        // Interim answers (100 Continue and the like) come before the real one.
        for (int interim = 0;; ++interim) {
            const std::string statusLine = in.line(HttpReplyLimits::kMaxHeaderLine, "the status line");
            const std::optional<int> status = statusOf(statusLine);
            if (!status) throw ReadFailure{"the server's answer is not HTTP"};
            // Starts afresh so that an interim answer's headers do not leak into the real one.
            head = Head{};
            readHeaders(in, head);
            // Skips up to eight 1xx answers; a ninth is taken as the final one, so the loop ends
            // whatever the server sends.
            if (*status >= 200 || interim >= 8) {
                head.status = *status;
                break;
            }
        }
        reply.status = head.status;
        reply.retryAfter = head.retryAfter;
        // These carry no body; trying to read one could wait until the deadline on a stream the
        // server keeps open.
        const bool noBody = head.status == 204 || head.status == 304 || head.status < 200;
        if (!noBody) readBody(in, head, reply.body);
    } catch (const ReadFailure& failure) {
        reply.body.clear();
        reply.error = failure.why;
        // Depends on the connection's exact error text: reworded there, a cancelled get would look
        // like an ordinary failure.
        reply.cancelled = failure.why == "cancelled";
    }
    return reply;
}

}  // namespace eng::sdk
