// A real HTTP server on 127.0.0.1, on a port the system picks, serving the
// remote settings document at /remote.json with the status, body and
// headers a test sets. hold() keeps every answer back until release(), so
// a test can act while a fetch is in flight. refusedUrl() is an address on
// which nothing listens.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace sdk_test {

class SettingsServer {
public:
    SettingsServer() {
        server_.Get("/remote.json", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++requests_;
            released_.wait(lock, [this] { return !held_; });
            res.status = status_;
            for (const auto& [name, value] : headers_) res.set_header(name, value);
            res.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only works once the server runs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SettingsServer() {
        release();
        server_.stop();
        thread_.join();
    }
    SettingsServer(const SettingsServer&) = delete;
    SettingsServer& operator=(const SettingsServer&) = delete;

    void answer(int status, std::string body, std::map<std::string, std::string> headers = {}) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        headers_ = std::move(headers);
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }
    bool running() const { return port_ > 0 && server_.is_running(); }

    // A port that was free a moment ago and has nothing listening now.
    static std::string refusedUrl() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        ::close(s);
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/remote.json";
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    int status_ = 200;
    std::string body_ = "{}";
    std::map<std::string, std::string> headers_;
    int requests_ = 0;
};

}  // namespace sdk_test
