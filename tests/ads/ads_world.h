// A fresh program on the ads fixtures: 0 a main menu holding an ad manager
// with identifiers of its own, 1 to 3 empty scenes standing for the
// showroom, the level selection and gameplay, 4 a scene with the ad
// bootstrap and the device quality components. The stand-in networks load
// in 0.1 s; their full-screen ads close after 1 s, rewarded videos run 2 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"
#include "test_world.h"

namespace ads_test {

inline eng::EngineConfig adsProgram() {
    eng::EngineConfig config;
    config.assetDir = PARKING_TEST_DIR "/fixtures/ads/assets";
    return config;
}

struct AdsWorld : test_world::TestWorld {
    AdsWorld() : TestWorld(adsProgram()) {}

    // The main menu's manager has started and every first load has come in.
    AdsManager& started() {
        EXPECT_TRUE(engine.loadSceneNow(0));
        seconds(0.2);
        return AdsManager::Instance();
    }
    // Started, then in the vehicle showroom with no outcome pending.
    AdsManager& inShowroom() {
        AdsManager& ads = started();
        scene(1);
        engine.store().setInt("BuyCash", 0);
        return ads;
    }
    void scene(int index) {
        ASSERT_TRUE(engine.loadSceneNow(index));
        frames(1);
    }
    eng::sdk::OutsideServices& outside() { return engine.outside(); }
    eng::sdk::AdScreen screen() { return outside().screen(); }
    bool bannerShown(eng::sdk::AdSize size) {
        for (const auto& b : screen().banners)
            if (b.size == size) return true;
        return false;
    }
    std::optional<eng::sdk::FullScreenKind> fullScreen() {
        const auto s = screen();
        return s.fullScreen ? std::optional(s.fullScreen->kind) : std::nullopt;
    }
    // Acts on the full-screen ad; its end arrives in the next frame.
    void act(eng::sdk::AdAction action) {
        ASSERT_TRUE(outside().act(action)) << "no full-screen ad to act on";
        frames(1);
    }
    std::uint64_t mark() { return engine.log().nextSerial(); }
    std::vector<std::string> linesSince(std::uint64_t mark, bool withTrace = false) {
        std::vector<std::string> out;
        for (const eng::LogLine& l : engine.log().linesSince(mark))
            if (withTrace || !l.text.starts_with("AdsManager.")) out.push_back(l.text);
        return out;
    }
    std::vector<eng::LogLine> exceptionsSince(std::uint64_t mark) {
        std::vector<eng::LogLine> out;
        for (const eng::LogLine& l : engine.log().linesSince(mark))
            if (l.level == eng::LogLevel::Exception) out.push_back(l);
        return out;
    }
};

}  // namespace ads_test
