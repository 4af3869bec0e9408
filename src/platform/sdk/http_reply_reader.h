// Reading a server's answer to one GET off a connection, with hard limits
// whatever the server sends: a status line and header lines of at most
// kMaxHeaderLine bytes, at most kMaxHeaderLines of them and kMaxHeaderBytes
// in all, a body of at most kMaxBody bytes (by Content-Length, in chunks,
// or up to the end of the stream), and everything by one deadline.
#pragma once

#include <cstddef>
#include <string>

#include "platform/sdk/http_connection.h"

namespace eng::sdk {

// What one get brought back; error is "" exactly when a whole reply came.
struct HttpReply {
    int status = 0;          // the HTTP status; 0 when no reply came
    std::string body;        // the body, when it fitted under the cap
    std::string retryAfter;  // the Retry-After header, or ""
    std::string error;       // why no reply came (refused, timed out, cancelled...), or ""
    bool cancelled = false;  // cancel() ended it
};

struct HttpReplyLimits {
    static constexpr std::size_t kMaxHeaderLine = 8 * 1024;    // the status line or one header line
    static constexpr std::size_t kMaxHeaderLines = 100;        // header lines after the status line
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;  // the whole head
    static constexpr std::size_t kMaxBody = 64 * 1024;         // a longer body is an error
};

// Reads the reply from `connection` by `deadline`. On an error the status
// stays when the status line had come, and the body is empty.
HttpReply readHttpReply(HttpConnection& connection, HttpDeadline deadline);

}  // namespace eng::sdk
