// The remote-configuration service over HTTP, against a real server on
// 127.0.0.1: which replies are a success, which a throttling and which an
// error, the cache expiration, defaults and activation, the dependency
// check, and that a fetch in flight neither outlives the service nor holds
// it past the timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "platform/device/log.h"
#include "platform/sdk/http_client.h"
#include "platform/sdk/http_remote_config.h"
#include "platform/sdk/settings_server.h"

namespace {

using namespace std::chrono_literals;
using eng::sdk::DependencyStatus;
using eng::sdk::FetchFailureReason;
using eng::sdk::FetchTask;
using eng::sdk::HttpRemoteConfig;
using eng::sdk::LastFetchStatus;
using sdk_test::SettingsServer;
using Clock = std::chrono::system_clock;

struct Service {
    eng::Log log;
    HttpRemoteConfig remote;
    explicit Service(const std::string& url, double timeout = 5) : remote(url, timeout, log) { log.setConsole(false); }

    // One fetch, waited for: how its task ended.
    FetchTask fetch(std::chrono::seconds cacheExpiration = 0s) {
        FetchTask got;
        got.isCompleted = false;
        auto step = remote.fetchAsync(cacheExpiration, [&got](const FetchTask& t) { got = t; });
        EXPECT_EQ(step.wait_for(10s), std::future_status::ready);
        return got;
    }
    DependencyStatus check() {
        DependencyStatus got = DependencyStatus::Available;
        auto step = remote.checkAndFixDependenciesAsync([&got](const eng::sdk::DependencyTask& t) { got = t.result; });
        EXPECT_EQ(step.wait_for(10s), std::future_status::ready);
        return got;
    }
};

TEST(RemoteConfigAddress, OnlyHttpAndHttpsAddressesWithAHostAreUsed) {
    struct Case {
        const char* url;
        const char* schemeHostPort;  // null: refused
        const char* path;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/remote.json", "http://127.0.0.1:8080", "/remote.json"},
        {"HTTPS://config.example", "https://config.example", "/"},
        {"https://config.example?v=2#top", "https://config.example", "/?v=2"},
        {"ftp://config.example/remote.json", nullptr, nullptr},
        {"file:///etc/passwd", nullptr, nullptr},
        {"config.example/remote.json", nullptr, nullptr},
        {"http://user:secret@config.example/", nullptr, nullptr},
        {"http:///remote.json", nullptr, nullptr},
        {"http://config.example/a b", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto got = eng::sdk::splitHttpAddress(c.url);
        ASSERT_EQ(got.has_value(), c.schemeHostPort != nullptr);
        if (!got) continue;
        EXPECT_EQ(got->schemeHostPort, c.schemeHostPort);
        EXPECT_EQ(got->pathAndQuery, c.path);
    }
}

TEST(RemoteConfigAddress, RetryAfterTakesSecondsOrAnHttpDate) {
    const auto now = Clock::from_time_t(1'800'000'000);
    EXPECT_EQ(eng::sdk::retryAfterTime("120", now), now + 120s);
    EXPECT_EQ(eng::sdk::retryAfterTime("0", now), now);
    EXPECT_EQ(eng::sdk::dateTimeText(*eng::sdk::retryAfterTime("Fri, 15 Jan 2027 14:05:00 GMT", now)),
              "2027-01-15 14:05:00 UTC");
    for (const char* nothing : {"", "soon", "-5", "12s", "Wed, 23 Dec 2026"}) {
        SCOPED_TRACE(nothing);
        EXPECT_FALSE(eng::sdk::retryAfterTime(nothing, now));
    }
}

TEST(RemoteConfig, TheDependencyCheckNeedsAnHttpAddress) {
    SettingsServer server;
    EXPECT_EQ(Service("").check(), DependencyStatus::UnavailableOther);
    EXPECT_EQ(Service("ftp://config.example/x").check(), DependencyStatus::UnavailableInvalid);
    EXPECT_EQ(Service(server.url()).check(), DependencyStatus::Available);
    Service tooLong("http://" + std::string(100000, 'a') + "/x");
    EXPECT_EQ(tooLong.check(), DependencyStatus::UnavailableInvalid);
    const auto lines = tooLong.log.linesSince(0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("is refused (the address is longer than 2048 characters)"), std::string::npos);
    EXPECT_LT(lines.back().text.size(), 300u) << "the warning quotes a short excerpt";
    EXPECT_EQ(server.requests(), 0) << "the check asks nothing of the server";
    EXPECT_STREQ(eng::sdk::dependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST(RemoteConfig, OnlyAJsonObjectOfStringsWithStatus200IsASuccess) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::map<std::string, std::string> headers;
        bool refused;
        std::optional<FetchFailureReason> failure;  // none: success
        std::optional<std::chrono::seconds> throttledFor;
    };
    const auto none = std::nullopt;
    const auto error = FetchFailureReason::Error;
    const auto throttled = FetchFailureReason::Throttled;
    const std::string tooLong = "{\"a\": \"" + std::string(eng::sdk::HttpClient::kMaxBody, 'x') + "\"}";
    const Case cases[] = {
        {"object of strings", 200, R"({"Plumo_Banner_Show": "true", "other": ""})", {}, false, none, none},
        {"empty object", 200, "{}", {}, false, none, none},
        {"a number", 200, R"({"Plumo_Banner_Show": true})", {}, false, error, none},
        {"an array", 200, R"(["true"])", {}, false, error, none},
        {"not JSON", 200, "<html>hello</html>", {}, false, error, none},
        {"too long", 200, tooLong, {}, false, error, none},
        {"not found", 404, R"({"Plumo_Banner_Show": "true"})", {}, false, error, none},
        {"server error", 500, "", {}, false, error, none},
        {"redirect", 302, "", {{"Location", "http://127.0.0.1:1/"}}, false, error, none},
        {"throttled", 429, "", {{"Retry-After", "30"}}, false, throttled, 30s},
        {"throttled, no Retry-After", 429, "", {}, false, throttled, HttpRemoteConfig::kThrottleWithoutRetryAfter},
        {"throttled past int64", 429, "", {{"Retry-After", "9223372036854775807"}}, false, throttled, eng::sdk::kMaxRetryAfter},
        {"throttled to year 9999", 429, "", {{"Retry-After", "Fri, 31 Dec 9999 23:59:59 GMT"}}, false, throttled, eng::sdk::kMaxRetryAfter},
        {"connection refused", 0, "", {}, true, error, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsServer server;
        server.answer(c.status, c.body, c.headers);
        Service s(c.refused ? SettingsServer::refusedUrl() : server.url());
        s.remote.setDefaults({{"Plumo_Banner_Show", "false"}});
        const auto before = Clock::now();
        const FetchTask task = s.fetch();
        const auto after = Clock::now();
        const eng::sdk::ConfigInfo info = s.remote.info();
        EXPECT_TRUE(task.isCompleted);
        EXPECT_FALSE(task.isCanceled);
        EXPECT_EQ(task.isFaulted, c.failure.has_value());
        if (!c.failure) {
            EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
            EXPECT_TRUE(s.remote.activateFetched());
            EXPECT_EQ(s.remote.getString("Plumo_Banner_Show"), c.body == "{}" ? "false" : "true");
            continue;
        }
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, *c.failure);
        EXPECT_FALSE(s.remote.activateFetched()) << "nothing new to activate";
        EXPECT_EQ(s.remote.getString("Plumo_Banner_Show"), "false");
        if (c.throttledFor) {
            EXPECT_GE(info.throttledEndTime, before + *c.throttledFor - 1s);
            EXPECT_LE(info.throttledEndTime, after + *c.throttledFor);
        }
    }
}

TEST(RemoteConfig, WhileThrottledAFetchFailsAtOnceWithoutAsking) {
    SettingsServer server;
    server.answer(429, "", {{"Retry-After", "3600"}});
    Service s(server.url());
    EXPECT_TRUE(s.fetch().isFaulted);
    const auto until = s.remote.info().throttledEndTime;
    server.answer(200, R"({"Plumo_Banner_Show": "true"})");
    EXPECT_TRUE(s.fetch().isFaulted);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(s.remote.info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(s.remote.info().throttledEndTime, until);
}

TEST(RemoteConfig, ACacheExpirationReusesAFreshSuccessAndZeroAlwaysAsks) {
    SettingsServer server;
    server.answer(200, R"({"k": "one"})");
    Service s(server.url());
    EXPECT_FALSE(s.fetch().isFaulted);
    ASSERT_TRUE(s.remote.activateFetched());
    server.answer(200, R"({"k": "two"})");
    EXPECT_FALSE(s.fetch(3600s).isFaulted);
    EXPECT_EQ(server.requests(), 1) << "a success younger than the expiration is reused";
    EXPECT_FALSE(s.remote.activateFetched());
    EXPECT_EQ(s.remote.getString("k"), "one");
    EXPECT_FALSE(s.fetch(0s).isFaulted);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_TRUE(s.remote.activateFetched());
    EXPECT_EQ(s.remote.getString("k"), "two");
    EXPECT_EQ(s.remote.getString("unknown"), "");
}

TEST(RemoteConfig, AStatusReadsPendingWhileALaterFetchIsStillToCome) {
    SettingsServer server;
    server.answer(200, R"({"k": "v"})");
    server.hold();
    Service s(server.url());
    std::promise<LastFetchStatus> firstSaw;
    auto first = s.remote.fetchAsync(0s, [&](const FetchTask&) { firstSaw.set_value(s.remote.info().lastFetchStatus); });
    auto second = s.remote.fetchAsync(0s, [](const FetchTask&) {});
    server.release();
    ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(firstSaw.get_future().get(), LastFetchStatus::Pending);
    EXPECT_EQ(s.remote.info().lastFetchStatus, LastFetchStatus::Success);
}

TEST(RemoteConfig, ASilentServerCostsNoMoreThanTheTimeout) {
    SettingsServer server;
    server.hold();
    Service s(server.url(), 0.2);
    const auto start = std::chrono::steady_clock::now();
    const FetchTask task = s.fetch();
    EXPECT_TRUE(task.isFaulted);
    EXPECT_EQ(s.remote.info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    server.release();
}

TEST(RemoteConfig, GoingAwayCutsAFetchInFlightShortAndDropsWhatWaits) {
    SettingsServer server;
    server.hold();
    std::optional<FetchTask> first;
    bool secondRan = false;
    const auto start = std::chrono::steady_clock::now();
    {
        Service s(server.url(), 30);
        s.remote.fetchAsync(0s, [&](const FetchTask& t) { first = t; });
        s.remote.fetchAsync(0s, [&](const FetchTask&) { secondRan = true; });
        while (server.requests() == 0 && std::chrono::steady_clock::now() - start < 5s)
            std::this_thread::sleep_for(1ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "not the 30 s timeout";
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->isCanceled);
    EXPECT_FALSE(secondRan);
}

}  // namespace
