// The byte stream under one HTTP request: a TCP connection, TLS on top of
// one for https, or (in tests and the fuzz target) a fake that plays back
// a server's answer. Every call ends by its deadline or when the request
// is cancelled, whatever the other side does.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace eng::sdk {

using HttpDeadline = std::chrono::steady_clock::time_point;

class HttpConnection {
public:
    virtual ~HttpConnection() = default;
    // Up to `size` bytes: the count read, 0 at the end of the stream, -1 with `error` on a failure or the deadline.
    virtual long read(char* buffer, std::size_t size, HttpDeadline deadline, std::string& error) = 0;
    // All of `data`, or false with `error`.
    virtual bool write(std::string_view data, HttpDeadline deadline, std::string& error) = 0;
};

// Connects to host:port (TLS with the server's certificate and name checked
// when `secure`) by `deadline`; null with `error` otherwise. `cancelled`
// ends every wait at once; it must outlive the connection.
std::unique_ptr<HttpConnection> openHttpConnection(const std::string& host, int port, bool secure,
                                                   HttpDeadline deadline, const std::atomic<bool>& cancelled,
                                                   std::string& error);

}  // namespace eng::sdk
