// The HTTP client's own limits: addresses it refuses, how it reads a
// server's answer (through a played-back connection, and against a raw
// hostile server on 127.0.0.1), and how far a Retry-After may reach.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/sdk/http_client.h"
#include "platform/sdk/http_reply_reader.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

TEST(HttpAddress, LongAddressesAndBadPortsAreRefusedWithTheReason) {
    struct Case {
        std::string url;
        const char* why;  // "" when accepted
        int port;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/x", "", 8080},
        {"https://config.example/x", "", 443},
        {"http://[::1]:9000/x", "", 9000},
        {"http://config.example:65535/", "", 65535},
        {"http://" + std::string(100000, 'a') + "/x", "the address is longer than 2048 characters", 0},
        {"http://127.0.0.1:99999999999/x", "the address's port is not a number from 1 to 65535", 0},
        {"http://127.0.0.1:0/x", "the address's port is not a number from 1 to 65535", 0},
        {"http://127.0.0.1:-1/x", "the address's port is not a number from 1 to 65535", 0},
        {"http://127.0.0.1:80a/x", "the address's port is not a number from 1 to 65535", 0},
        {"http://127.0.0.1:/x", "the address's port is empty", 0},
        {"http://[::1/x", "the address's IPv6 host has no closing ']'", 0},
        {"http://con%fig\\x/", "the address's host holds a character no host name has", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        std::string why;
        const auto got = eng::sdk::splitHttpAddress(c.url, &why);
        EXPECT_EQ(got.has_value(), *c.why == '\0');
        EXPECT_EQ(why, c.why);
        if (got) {
            EXPECT_EQ(got->port, c.port);
        }
    }
    // At the limit still an address.
    const std::string atLimit = "http://h/" + std::string(eng::sdk::kMaxAddressLength - 9, 'p');
    EXPECT_TRUE(eng::sdk::splitHttpAddress(atLimit));
    EXPECT_FALSE(eng::sdk::splitHttpAddress(atLimit + "p"));
}

TEST(HttpAddress, RetryAfterReachesADayAtMostAndNeverOverflows) {
    const auto now = Clock::from_time_t(1'800'000'000);  // 2027-01-15
    const auto day = now + eng::sdk::kMaxRetryAfter;
    struct Case {
        const char* header;
        Clock::time_point until;
    };
    const Case cases[] = {
        {"120", now + 120s},
        {"86400", day},
        {"86401", day},
        {"9223372036854775807", day},
        {"99999999999999999999999999", day},
        {"Fri, 15 Jan 2027 08:10:00 GMT", Clock::from_time_t(1'800'000'000 + 600)},
        {"Wed, 23 Dec 9999 14:05:00 GMT", day},
        {"Wed, 23 Dec 2026 14:05:00 GMT", now},  // already past: ask again now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const auto got = eng::sdk::retryAfterTime(c.header, now);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.until);
    }
}

// A server's answer handed over in pieces of `piece` bytes.
class PlayedBack : public eng::sdk::HttpConnection {
public:
    PlayedBack(std::string answer, std::size_t piece) : answer_(std::move(answer)), piece_(piece) {}
    long read(char* buffer, std::size_t size, eng::sdk::HttpDeadline, std::string&) override {
        const std::size_t n = std::min({size, piece_, answer_.size() - at_});
        std::memcpy(buffer, answer_.data() + at_, n);
        at_ += n;
        return static_cast<long>(n);
    }
    bool write(std::string_view, eng::sdk::HttpDeadline, std::string&) override { return true; }

private:
    std::string answer_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

TEST(HttpReplyReader, AnswersAreReadWithinTheirLimits) {
    const std::string manyHeaders = [] {
        std::string s = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i < 101; ++i) s += "X-" + std::to_string(i) + ": y\r\n";
        return s + "\r\n{}";
    }();
    struct Case {
        const char* name;
        std::string answer;
        int status;
        const char* body;
        const char* error;  // "" for a whole reply
    };
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"a\":\"b\"}", 200, "{\"a\":\"b\"}", ""},
        {"to the end", "HTTP/1.0 200 OK\r\n\r\n{}", 200, "{}", ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 200, "{}", ""},
        {"continue first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 429 Slow\r\nRetry-After: 5\r\nContent-Length: 0\r\n\r\n", 429, "", ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", 0, "", "the server's answer is not HTTP"},
        {"cut off", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}", 200, "", "the reply was cut off"},
        {"head without end", "HTTP/1.1 200 OK\r\nX: " + std::string(20000, 'y'), 0, "", "a header line is longer than 8192 bytes"},
        {"too many headers", manyHeaders, 0, "", "the reply has more than 100 header lines"},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", 0, "", "the reply's Content-Length is not a number"},
        {"long body", "HTTP/1.1 200 OK\r\nContent-Length: 70000\r\n\r\n", 200, "", "the reply is longer than 65536 bytes"},
        {"huge chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n", 200, "", "the reply's chunk size is not a number"},
        {"compressed", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", 0, "", "the reply is compressed, which was not asked for"},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {std::size_t{1}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            PlayedBack connection(c.answer, piece);
            const eng::sdk::HttpReply reply = eng::sdk::readHttpReply(connection, std::chrono::steady_clock::now() + 10s);
            EXPECT_EQ(reply.status, c.status);
            EXPECT_EQ(reply.body, c.body);
            EXPECT_EQ(reply.error, c.error);
        }
    }
}

// A server on 127.0.0.1 that answers every connection with what `talk` writes, however long that takes.
class RawServer {
public:
    explicit RawServer(std::function<void(int fd, const std::atomic<bool>& stop)> talk) : talk_(std::move(talk)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            talk_(fd, stop_);
            ::close(fd);
        });
    }
    ~RawServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }

private:
    std::function<void(int, const std::atomic<bool>&)> talk_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(HttpClient, AHostileServerCostsNoMoreThanTheTimeoutWhateverItSends) {
    struct Case {
        const char* name;
        std::function<void(int, const std::atomic<bool>&)> talk;
        const char* error;
    };
    const Case cases[] = {
        {"one byte at a time",
         [](int fd, const std::atomic<bool>& stop) {
             const std::string head = "HTTP/1.1 200 OK\r\nX: ";
             ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
             while (!stop && ::send(fd, "y", 1, MSG_NOSIGNAL) == 1) std::this_thread::sleep_for(50ms);
         },
         "no whole reply within the timeout"},
        {"header lines without end",
         [](int fd, const std::atomic<bool>& stop) {
             std::string flood = "HTTP/1.1 200 OK\r\n";
             for (int i = 0; i < 1000; ++i) flood += "X-Flood: " + std::to_string(i) + "\r\n";
             while (!stop && ::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL) > 0) flood = "X-More: y\r\n";
         },
         "the reply has more than 100 header lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer server(c.talk);
        eng::sdk::HttpClient client;
        const auto start = std::chrono::steady_clock::now();
        const eng::sdk::HttpReply reply = client.get(server.url(), 0.5);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the deadline holds whatever the server sends";
        EXPECT_EQ(reply.error, c.error);
        EXPECT_TRUE(reply.body.empty());
    }
}

TEST(HttpClient, ACancelEndsAWaitAtOnce) {
    RawServer server([](int, const std::atomic<bool>& stop) {
        while (!stop) std::this_thread::sleep_for(10ms);
    });
    eng::sdk::HttpClient client;
    std::thread canceller([&] {
        std::this_thread::sleep_for(100ms);
        client.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const eng::sdk::HttpReply reply = client.get(server.url(), 60);
    canceller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(reply.cancelled);
    EXPECT_EQ(reply.error, "cancelled");
}

}  // namespace
