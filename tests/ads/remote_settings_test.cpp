// The remote banner switch end to end, against a real HTTP server on
// 127.0.0.1: the manager's start-up checks the service, fetches
// "Plumo_Banner_Show", logs every step, and only exactly "true" lets the
// top banner show, from the next frame's mirror and the next showBanner.
// Also the store links: RateUS opens the details page, ShareURL hands the
// name and link to the share plugin.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_world.h"
#include "ads/social_networks.h"
#include "platform/device/headless_device.h"
#include "platform/sdk/http_remote_config.h"
#include "platform/sdk/settings_server.h"
#include "platform/sdk/store_address.h"
#include "platform/sdk/sdk_error.h"

namespace {

using namespace std::chrono_literals;
using ads_test::AdsWorld;
using eng::sdk::AdSize;
using eng::sdk::DependencyStatus;
using sdk_test::SettingsServer;
using Lines = std::vector<std::string>;
using Clock = std::chrono::system_clock;

// Points the remote settings at a test server, starts the manager and follows the switch from the
// HTTP reply to the screen. The reply is handled off the frame loop and lands in the static
// isPlumo_Banner_Show; the next frame copies that into the store, and showBanner acts on it when
// called. The order is fixed: mark the log, call created() with the address, run one frame to
// begin the check, then waitForRemote() before reading lines. The store link tests need no server
// and use AdsWorld directly, reading what the device and the share plugin recorded.
const Lines kSuccessLines = {"Remote config ready!", "Fetching data...", "Fetch completed successfully!"};
// The blank at the end of the last line belongs to the logged text; lines are compared exactly, so
// trimming it would fail the error cases.
const Lines kErrorLines = {"Remote config ready!", "Fetching data...", "Fetch encountered an error.",
                           "Fetch failed for unknown reason "};

// Use created() here, not the inherited started(): that one loads the scene and runs 0.2 s of
// frames at once, leaving no moment to set the address or the debug flag.
struct RemoteWorld : AdsWorld {
    eng::sdk::HttpRemoteConfig& remote() { return outside().httpRemoteConfig(); }

    // The main menu's manager, made with the remote settings at url; its start-up has not run yet.
    AdsManager& created(const std::string& url, bool debugLog = false) {
        // The address has to be in place before the first frame, when start-up begins the
        // dependency check.
        remote().setUrl(url);
        EXPECT_TRUE(engine.loadSceneNow(0));
        AdsManager& ads = AdsManager::Instance();
        // Set between creation and start-up, so the check's outcome is already logged, or not,
        // according to this flag.
        ads.isDebugLog = debugLog;
        return ads;
    }
    // With no frame running meanwhile: the dependency check and every fetch have finished.
    void waitForRemote() { ASSERT_TRUE(remote().waitIdle(10s)) << "the remote settings did not finish"; }
    // The remote settings' own lines since the mark, in order.
    Lines remoteLines(std::uint64_t since) {
        // Lines are picked by how they begin, and warnings with the same beginnings are dropped. A
        // new message with another beginning would go unnoticed until its prefix is added here.
        Lines out;
        for (const eng::LogLine& l : engine.log().linesSince(since)) {
            const bool remoteLine = l.text.starts_with("Remote config") || l.text.starts_with("Fetch") ||
                                    l.text.starts_with("Latest Fetch") || l.text.starts_with("Could not resolve") ||
                                    l.text.starts_with("Exception Generated");
            if (remoteLine && l.level != eng::LogLevel::Warning) out.push_back(l.text);
        }
        return out;
    }
    // Reads the stored copy, which lags behind the static switch until a frame has run.
    std::string stored() { return engine.store().getString("Plumo_Banner_Show"); }
};

// Takes the lines by value, so the shared constants stay as they are while each case gets its own
// last line.
Lines plus(Lines lines, const std::string& more) {
    lines.push_back(more);
    return lines;
}

TEST(RemoteSettings, OnlyExactlyTrueFromTheServerLetsTheTopBannerShow) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        Lines lines;
        const char* stored;  // the switch as the next frame stores it
        bool banner;
    };
    // Two rows look alike but take different paths: a missing key is a successful fetch that falls
    // back to the default "false", while an unquoted true is a failed fetch that logs the error
    // lines. The "true " row shows that the text is not trimmed on its way to the store.
    const Case cases[] = {
        {"true", 200, R"({"Plumo_Banner_Show": "true"})", plus(kSuccessLines, "Fetch data Plumo_Banner: true"), "true", true},
        {"True", 200, R"({"Plumo_Banner_Show": "True"})", plus(kSuccessLines, "Fetch data Plumo_Banner: True"), "True", false},
        {"1", 200, R"({"Plumo_Banner_Show": "1"})", plus(kSuccessLines, "Fetch data Plumo_Banner: 1"), "1", false},
        {"empty", 200, R"({"Plumo_Banner_Show": ""})", plus(kSuccessLines, "Fetch data Plumo_Banner: "), "", false},
        {"trailing blank", 200, R"({"Plumo_Banner_Show": "true "})", plus(kSuccessLines, "Fetch data Plumo_Banner: true "),
         "true ", false},
        {"absent: the default", 200, R"({"other": "true"})", plus(kSuccessLines, "Fetch data Plumo_Banner: false"), "false", false},
        {"not a string", 200, R"({"Plumo_Banner_Show": true})", kErrorLines, "false", false},
        {"server error", 500, R"({"Plumo_Banner_Show": "true"})", kErrorLines, "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsServer server;
        server.answer(c.status, c.body);
        RemoteWorld w;
        // Taken before the manager exists, so the comparison below covers its whole log from the
        // first line.
        const auto mark = w.mark();
        AdsManager& ads = w.created(server.url());
        w.frames(1);  // start-up: the dependency check begins
        w.waitForRemote();
        // The whole list is compared, so an extra, missing or reordered line fails the case.
        EXPECT_EQ(w.remoteLines(mark), c.lines);
        EXPECT_EQ(ads.dependencyStatus.load(), DependencyStatus::Available);
        // No frame has run since the fetch ended, so the store still holds what the first frame
        // wrote, even when the server said "true".
        EXPECT_EQ(w.stored(), "false") << "the completion step never writes the store";
        // Twelve frames of 1/60 s make 0.2 s, past the 0.1 s a banner takes to load. A banner
        // missing further down is then due to the switch and not to a view still loading.
        w.frames(12);  // the banner views load meanwhile
        EXPECT_EQ(w.stored(), c.stored) << "the next frame mirrors the switch";
        EXPECT_FALSE(w.bannerShown(AdSize::Banner)) << "the fetch itself shows nothing";
        ads.showBanner();
        EXPECT_EQ(w.bannerShown(AdSize::Banner), c.banner);
        // One request per run: neither the later frames nor showBanner may fetch again.
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST(RemoteSettings, WithoutTheServiceTheBannerStaysOffForTheWholeRun) {
    // Each run starts from a stored "true" left by an earlier one.
    struct Case {
        const char* name;
        std::string url;
        bool debugLog;
        Lines lines;
        DependencyStatus status;
    };
    const std::string refused = SettingsServer::refusedUrl();
    // A refused connection still reports Available, because the check passes and the fetch is what
    // fails. Without a usable address no fetch begins, and the reason is logged in the rows that
    // turn the debug log on.
    const Case cases[] = {
        {"connection refused", refused, false, kErrorLines, DependencyStatus::Available},
        {"no address", "", false, {}, DependencyStatus::UnavailableOther},
        {"no address, debug log", "", true, {"Could not resolve all Corvane dependencies: UnavailableOther"},
         DependencyStatus::UnavailableOther},
        {"not an http address, debug log", "ftp://config.example/remote.json", true,
         {"Could not resolve all Corvane dependencies: UnavailableInvalid"}, DependencyStatus::UnavailableInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteWorld w;
        // Marks this as a later run, so the "false" expected below does not come from the
        // first-run branch.
        w.engine.store().setInt("firsttime", 1);
        w.engine.store().setString("Plumo_Banner_Show", "true");
        const auto mark = w.mark();
        AdsManager& ads = w.created(c.url, c.debugLog);
        w.frames(1);
        EXPECT_EQ(w.stored(), "false") << "the first frame overwrites the earlier run's switch";
        w.waitForRemote();
        // Half a second of frames gives a late change of the switch time to reach the store before
        // it is checked again.
        w.frames(30);
        EXPECT_EQ(w.remoteLines(mark), c.lines);
        EXPECT_EQ(ads.dependencyStatus.load(), c.status);
        EXPECT_EQ(w.stored(), "false");
        ads.showBanner();
        EXPECT_FALSE(w.bannerShown(AdSize::Banner));
    }
}

TEST(RemoteSettings, AThrottledFetchLogsWhenItEnds) {
    SettingsServer server;
    server.answer(429, "", {{"Retry-After", "120"}});
    RemoteWorld w;
    const auto mark = w.mark();
    w.created(server.url());
    // The two clock readings enclose the moment the reply is handled, which the test cannot see
    // directly.
    const auto before = Clock::now();
    w.frames(1);
    w.waitForRemote();
    const auto after = Clock::now();
    const Lines lines = w.remoteLines(mark);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"Remote config ready!", "Fetching data...", "Fetch encountered an error."}));
    // The end of the throttling, to the second: now + Retry-After.
    const std::string early = "Fetch throttled until " + eng::sdk::dateTimeText(before + 120s);
    // The text has whole seconds, so the expected end may fall on either side of a tick. If the
    // readings are 10:00:00.9 and 10:00:01.1, the line says 10:02:00 or 10:02:01, and both are
    // accepted.
    const std::string late = "Fetch throttled until " + eng::sdk::dateTimeText(after + 120s);
    EXPECT_TRUE(lines[3] == early || lines[3] == late) << lines[3];
    // The extra frame would mirror a changed switch; a throttled fetch must leave it at "false".
    w.frames(1);
    EXPECT_EQ(w.stored(), "false");
}

TEST(RemoteSettings, AFetchAskedWhileAnotherRunsReportsTheLatestAsPending) {
    SettingsServer server;
    server.answer(200, R"({"Plumo_Banner_Show": "true"})");
    // Holding the answer keeps the start-up's fetch from finishing, so the one asked for below is
    // certain to overlap it.
    server.hold();
    RemoteWorld w;
    const auto mark = w.mark();
    AdsManager& ads = w.created(server.url());
    w.frames(1);
    ads.FetchCorvane();
    server.release();
    w.waitForRemote();
    const Lines lines = w.remoteLines(mark);
    // Lines are counted because the two fetches may interleave in the log; just the last line has
    // a fixed place.
    auto count = [&lines](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
    EXPECT_EQ(count("Fetching data..."), 2);
    EXPECT_EQ(count("Fetch completed successfully!"), 2);
    // Both fetches report success, but one of the two completions finds the latest call still
    // pending and says so.
    EXPECT_EQ(count("Latest Fetch call still pending."), 1);
    EXPECT_EQ(lines.back(), "Fetch data Plumo_Banner: true");
    // Read from the static switch, since no frame has run to copy it into the store.
    EXPECT_EQ(AdsManager::isPlumo_Banner_Show.get(), "true");
}

// The hand-over itself: frames run (and read the switch) while the
// service's thread writes it. Run under ThreadSanitizer too.
TEST(RemoteSettings, TheSwitchReachesTheFrameLoopWholeWhileFramesRun) {
    SettingsServer server;
    server.answer(200, R"({"Plumo_Banner_Show": "true"})");
    RemoteWorld w;
    w.created(server.url());
    // An upper limit, so a fetch that hangs ends the loop instead of the whole test run.
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::vector<std::string> seen;
    // waitIdle(0ms) merely polls, so frames keep running while the service's thread works.
    do {
        w.frames(1);
        const std::string now = w.stored();
        // Records changes, not frames: stored values of false, false, true give {"false", "true"}.
        // A half-written value would show up as an additional entry.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    } while (!w.remote().waitIdle(0ms) && std::chrono::steady_clock::now() < until);
    // The switch may be written after the last frame of the loop has read it; this frame picks it
    // up.
    w.frames(1);
    if (seen.back() != w.stored()) seen.push_back(w.stored());
    EXPECT_EQ(seen, (std::vector<std::string>{"false", "true"})) << "only ever the old or the new value";
}

TEST(RemoteSettings, AManagerGoneBeforeTheFetchEndsHearsNothing) {
    SettingsServer server;
    server.answer(200, R"({"Plumo_Banner_Show": "true"})");
    // The answer is held and not released, so the fetch cannot complete while the world exists.
    server.hold();
    const auto start = std::chrono::steady_clock::now();
    {
        RemoteWorld w;
        w.created(server.url());
        w.frames(1);
        // Waits until the request has really arrived. Otherwise the world could end before any
        // fetch was in flight and the test would prove nothing.
        while (server.requests() == 0 && std::chrono::steady_clock::now() - start < 5s)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(server.requests(), 1);
    }  // the program ends with the fetch in flight
    // The clock started before the world was built, so a shutdown that sat out the timeout would
    // exceed this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "not held for the 5 s timeout";
    // The static switch outlives the world, so it can still be read here; "true" would mean a
    // completion ran after the manager had gone.
    EXPECT_EQ(AdsManager::isPlumo_Banner_Show.get(), "false");
}

TEST(StoreLinks, RateUsOpensTheDetailsPageOfTheApplication) {
    struct Case {
        const char* id;
        const char* url;
    };
    // The second identifier checks the escaping: & becomes %26, = becomes %3D and the blank %20.
    // Left raw, "&y=1 z" would be read as another query parameter.
    const Case cases[] = {
        {"com.kato.carparking", "https://store.test/store/apps/details?id=com.kato.carparking"},
        {"com.x&y=1 z", "https://store.test/store/apps/details?id=com.x%26y%3D1%20z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AdsWorld w;
        AdsManager& ads = w.started();
        // Changed after the manager has started, so RateUS must ask for the identifier when it is
        // called and not keep an earlier one.
        w.engine.device().setApplicationIdentifier(c.id);
        ads.RateUS();
        // The cast is to a reference, so a device of another type throws std::bad_cast here
        // instead of giving a null pointer.
        const auto& device = dynamic_cast<const eng::HeadlessDevice&>(w.engine.device());
        EXPECT_EQ(device.openedUrls(), std::vector<std::string>{c.url});
    }
}

TEST(StoreLinks, ShareJoinsTheNameAndTheLinkWithOneLineFeed) {
    AdsWorld w;
    AdsManager& ads = w.started();
    const auto mark = w.mark();
    ads.ShareURL();
    const std::string text = "Car Parking\nhttps://store.test/store/apps/details?id=com.kato.carparking";
    EXPECT_EQ(w.outside().desktopShare().shared(), std::vector<std::string>{text});
    EXPECT_NE(SocialNetworks::jObject, nullptr);
    // The shared text holds a real line feed, while the log writes it as a backslash and an n,
    // which keeps the message on one line.
    EXPECT_EQ(w.linesSince(mark),
              Lines{"share Car Parking\\nhttps://store.test/store/apps/details?id=com.kato.carparking"});
    EXPECT_TRUE(w.exceptionsSince(mark).empty());
}

TEST(StoreLinks, AStoreHostThatIsNoWebAddressIsRefused) {
    // The four hosts fail for different reasons: empty, no scheme, a scheme that is not for the
    // web, and a path after the host.
    for (const char* host : {"", "store.test", "javascript:alert(1)", "https://store.test/path"}) {
        SCOPED_TRACE(host);
        EXPECT_THROW(eng::sdk::storeDetailsAddress(host, "com.kato.carparking"), eng::sdk::SdkError);
    }
    // One slash at the end is accepted and not doubled when the path is joined on.
    EXPECT_EQ(eng::sdk::storeDetailsAddress("https://store.test/", "a.b"), "https://store.test/store/apps/details?id=a.b");
}

}  // namespace
