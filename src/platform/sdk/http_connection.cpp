// [SECTION] Waiting on a socket
// [SECTION] TCP
// [SECTION] TLS
// [SECTION] Opening a connection
#include "platform/sdk/http_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng::sdk {

namespace {

// [SECTION] Waiting on a socket

// A cancel is noticed within this long, even while the other side says nothing.
constexpr std::chrono::milliseconds kCancelSlice{50};

// How a wait ended. Late and Cancelled end the whole request, while Failed on one address still
// lets openHttpConnection try the next.
enum class Wait { Ready, Late, Cancelled, Failed };

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), the deadline passes or the request is cancelled.
Wait waitFor(int fd, short events, HttpDeadline deadline, const std::atomic<bool>& cancelled) {
    for (;;) {
        // Checked before the deadline, so a request both cancelled and late counts as cancelled.
        if (cancelled.load()) return Wait::Cancelled;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Wait::Late;
        pollfd p{fd, events, 0};
        // `left` was rounded down, so the extra millisecond carries the poll to the deadline or
        // just past it: 10.7 ms left polls for 11. With more time left, a poll lasts at most 51 ms
        // before the flag is read again.
        const int got = ::poll(&p, 1, static_cast<int>(std::min(left, kCancelSlice).count()) + 1);
        // A hang-up or socket error also counts as ready; the recv, send or getsockopt that
        // follows reports what happened.
        if (got > 0) return Wait::Ready;
        // A signal only restarts the loop, which works out the time left afresh.
        if (got < 0 && errno != EINTR) return Wait::Failed;
    }
}

// The default case reads errno, so call this straight after waitFor, before another call can
// change it. Callers use it only for results other than Ready.
std::string waitError(Wait w) {
    switch (w) {
        case Wait::Late: return "no whole reply within the timeout";
        case Wait::Cancelled: return "cancelled";
        default: return std::string("the connection failed (") + std::strerror(errno) + ")";
    }
}

// [SECTION] TCP

class TcpConnection : public HttpConnection {
public:
    // Takes over the descriptor and closes it when destroyed. The flag is kept by reference and
    // must outlive the connection.
    TcpConnection(int fd, const std::atomic<bool>& cancelled) : fd_(fd), cancelled_(cancelled) {}
    ~TcpConnection() override { ::close(fd_); }

    // Tries recv first and waits only when the socket has nothing to give, so data already there
    // costs no poll.
    long read(char* buffer, std::size_t size, HttpDeadline deadline, std::string& error) override {
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer, size, 0);
            // 0 means the other side closed its end, which is also the interface's end-of-stream
            // value.
            if (got >= 0) return static_cast<long>(got);
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                error = std::string("the reply was cut off (") + std::strerror(errno) + ")";
                return -1;
            }
            if (const Wait w = waitFor(fd_, POLLIN, deadline, cancelled_); w != Wait::Ready) {
                error = waitError(w);
                return -1;
            }
        }
    }

    bool write(std::string_view data, HttpDeadline deadline, std::string& error) override {
        while (!data.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would by default end the program.
            const ssize_t put = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (put > 0) {
                // send may take only part: if 200 of 300 bytes go out, the loop carries on with
                // the last 100.
                data.remove_prefix(static_cast<std::size_t>(put));
                continue;
            }
            if (put < 0 && errno == EINTR) continue;
            if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                error = "the request could not be sent";
                return false;
            }
            if (const Wait w = waitFor(fd_, POLLOUT, deadline, cancelled_); w != Wait::Ready) {
                error = waitError(w);
                return false;
            }
        }
        return true;
    }

    // The descriptor and the flag are exposed so that TlsConnection can wait on the same socket
    // with the same cancel.
    int fd() const { return fd_; }
    const std::atomic<bool>& cancelled() const { return cancelled_; }

private:
    int fd_;
    const std::atomic<bool>& cancelled_;
};

// A non-blocking connect to one address by the deadline; the descriptor, or -1.
int connectTo(const addrinfo& a, HttpDeadline deadline, const std::atomic<bool>& cancelled, Wait& how) {
    // Non-blocking from the start, so the connect and every later read and write can be bounded by
    // waitFor. Close-on-exec keeps the descriptor out of programs started by this one.
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return -1;
    how = Wait::Ready;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
        how = waitFor(fd, POLLOUT, deadline, cancelled);
        int failure = 0;
        socklen_t length = sizeof failure;
        // Writable only says that the connect has finished, not that it worked; SO_ERROR holds the
        // outcome.
        if (how == Wait::Ready && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0) return fd;
        // A refused connect becomes Failed, while Late and Cancelled are kept so that the caller
        // stops trying and picks the right message.
        if (how == Wait::Ready) how = Wait::Failed;
    } else {
        how = Wait::Failed;
    }
    ::close(fd);
    return -1;
}

// [SECTION] TLS

// One context for the program: the system's certificate authorities are read once.
SSL_CTX* tlsContext(std::string& error) {
    // The static is initialised once, even with several threads. A failure is kept as well: a null
    // context gives the same error to each later https request.
    static SSL_CTX* context = [] {
        SSL_CTX* c = SSL_CTX_new(TLS_client_method());
        if (!c) return c;
        SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
        // A client context does not verify by default; with this, a chain that leads to no known
        // authority fails the handshake.
        SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
        if (SSL_CTX_set_default_verify_paths(c) != 1) {
            SSL_CTX_free(c);
            return static_cast<SSL_CTX*>(nullptr);
        }
        return c;
    }();
    if (!context) error = "the system's certificate authorities could not be loaded";
    return context;
}

// Owns the SSL object and the TCP connection below it. The handshake must succeed before read or
// write is used.
class TlsConnection : public HttpConnection {
public:
    TlsConnection(std::unique_ptr<TcpConnection> tcp, SSL* ssl) : tcp_(std::move(tcp)), ssl_(ssl) {}
    // This body runs before tcp_ is destroyed, so the SSL object goes while its descriptor is
    // still open; tcp_ then closes it.
    ~TlsConnection() override { SSL_free(ssl_); }

    // The handshake, by the deadline; false with `error`.
    bool handshake(HttpDeadline deadline, std::string& error) {
        return step([this] { return SSL_connect(ssl_); }, deadline, error, "the secure connection failed");
    }

    long read(char* buffer, std::size_t size, HttpDeadline deadline, std::string& error) override {
        int got = 0;
        // OpenSSL counts in int, so one call is capped at 1 MiB; the caller sees an ordinary short
        // read.
        const int n = static_cast<int>(std::min<std::size_t>(size, 1 << 20));
        if (!step([&] { return got = SSL_read(ssl_, buffer, n); }, deadline, error, "the reply was cut off")) {
            // `got` still holds the result of the last SSL_read, which SSL_get_error needs. A
            // proper TLS close is the end of the stream (0); other failures, a timeout included,
            // are -1.
            return SSL_get_error(ssl_, got) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
        return got;
    }

    bool write(std::string_view data, HttpDeadline deadline, std::string& error) override {
        while (!data.empty()) {
            int put = 0;
            const int n = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20));
            // OpenSSL wants an interrupted write repeated with the same buffer and length. That
            // holds because `data` moves on only after step has succeeded.
            if (!step([&] { return put = SSL_write(ssl_, data.data(), n); }, deadline, error, "the request could not be sent"))
                return false;
            data.remove_prefix(static_cast<std::size_t>(put));
        }
        return true;
    }

private:
    // Runs one OpenSSL call until it succeeds, waiting on the socket as it asks; false on a failure, the deadline or a cancel.
    template <class Call>
    bool step(Call call, HttpDeadline deadline, std::string& error, const char* failed) {
        for (;;) {
            // SSL_get_error also looks at the thread's error queue, so an old entry there could
            // make a plain "wait" look like a failure.
            ERR_clear_error();
            const int result = call();
            if (result > 0) return true;
            const int why = SSL_get_error(ssl_, result);
            short events = 0;
            // The event comes from OpenSSL and not from the kind of call, since a TLS read may
            // need to write and a write may need to read.
            if (why == SSL_ERROR_WANT_READ) events = POLLIN;
            else if (why == SSL_ERROR_WANT_WRITE) events = POLLOUT;
            if (events == 0) {
                // The peer closed the TLS stream properly. No error text is set, and read turns
                // this into the end of the stream.
                if (why == SSL_ERROR_ZERO_RETURN) return false;
                // When verification is what failed, its reason is more use than the general text;
                // with X509_V_OK the caller's own text is used.
                const long verify = SSL_get_verify_result(ssl_);
                error = verify != X509_V_OK ? std::string("the server's certificate was not accepted (") +
                                                  X509_verify_cert_error_string(verify) + ")"
                                            : failed;
                return false;
            }
            if (const Wait w = waitFor(tcp_->fd(), events, deadline, tcp_->cancelled()); w != Wait::Ready) {
                error = waitError(w);
                return false;
            }
        }
    }

    std::unique_ptr<TcpConnection> tcp_;
    SSL* ssl_;
};

// Takes the TCP connection over; on an early return it is destroyed, which closes the socket.
std::unique_ptr<HttpConnection> secure(std::unique_ptr<TcpConnection> tcp, const std::string& host,
                                       HttpDeadline deadline, std::string& error) {
    SSL_CTX* context = tlsContext(error);
    if (!context) return nullptr;
    SSL* ssl = SSL_new(context);
    if (!ssl) {
        error = "the secure connection failed";
        return nullptr;
    }
    // The descriptor is read here, before `tcp` is moved away below.
    SSL_set_fd(ssl, tcp->fd());
    SSL_set_tlsext_host_name(ssl, host.c_str());  // the name the server's certificate must carry
    // Peer verification alone checks only the chain; this adds the check that the certificate was
    // issued for this host.
    SSL_set1_host(ssl, host.c_str());
    // From here the TlsConnection owns both the SSL object and the socket, so a failed handshake
    // releases them on return.
    auto tls = std::make_unique<TlsConnection>(std::move(tcp), ssl);
    if (!tls->handshake(deadline, error)) return nullptr;
    return tls;
}

}  // namespace

// [SECTION] Opening a connection

std::unique_ptr<HttpConnection> openHttpConnection(const std::string& host, int port, bool secureIt,
                                                   HttpDeadline deadline, const std::atomic<bool>& cancelled,
                                                   std::string& error) {
    // Asks for IPv4 and IPv6 addresses alike, limited to the families this machine has configured;
    // the port is always digits, so no service name is looked up.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int failure = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failure != 0 || !found) {
        error = std::string("could not find the server (") + ::gai_strerror(failure) + ")";
        return nullptr;
    }
    int fd = -1;
    // Addresses are tried in the resolver's order until one connects. They share one deadline, so
    // a Late or Cancelled attempt ends the loop; after a refusal the next address gets its turn.
    Wait how = Wait::Failed;
    for (const addrinfo* a = found; a && fd < 0 && how != Wait::Late && how != Wait::Cancelled; a = a->ai_next)
        fd = connectTo(*a, deadline, cancelled, how);
    ::freeaddrinfo(found);
    if (fd < 0) {
        error = how == Wait::Late        ? "no connection within the timeout"
                : how == Wait::Cancelled ? "cancelled"
                                         : "could not connect (nothing listens there, or no network)";
        return nullptr;
    }
    // Sends the small request at once without waiting to gather more data. The result is ignored,
    // as the connection works without the option.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto tcp = std::make_unique<TcpConnection>(fd, cancelled);
    if (!secureIt) return tcp;
    return secure(std::move(tcp), host, deadline, error);
}

}  // namespace eng::sdk
