// A fresh program on the rewards fixture (tests/fixtures/rewards/: a main
// menu, two empty stand-ins and a small gameplay level with three level
// roots and the five vehicles) or on the game's own assets, with the steps
// a level's tests take.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "play/game_mode_selection.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"
#include "platform/sdk/outside_services.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"
#include "play/radial_slider.h"
#include "play/time_calculation.h"
#include "test_world.h"

namespace rewards_test {

const char* const kFixtureAssets = PARKING_TEST_DIR "/fixtures/rewards/assets";
const char* const kGameAssets = PARKING_TEST_DIR "/../assets";

inline eng::EngineConfig rewardsProgram(const char* assets, std::optional<std::filesystem::path> dataDir) {
    eng::EngineConfig config;
    config.assetDir = assets;
    config.dataDir = std::move(dataDir);
    return config;
}

struct RewardsWorld : test_world::TestWorld {
    // Progress stays in memory unless a data folder is given.
    explicit RewardsWorld(const char* assets = kFixtureAssets, std::optional<std::filesystem::path> dataDir = {})
        : TestWorld(rewardsProgram(assets, std::move(dataDir))) {
        engine.outside().setCloseAtOnce(true);  // the game stands still under an ad: the player closes each at once
    }
    // The main menu first, as the game starts, then the gameplay scene's first frame.
    void startLevel(int level, int vehicle = 1) {
        engine.store().setInt("level", level);
        engine.store().setInt("VehicleType", vehicle);
        ASSERT_TRUE(engine.loadSceneNow(0));
        frames(1);
        retry();
    }
    void retry() {
        ASSERT_TRUE(engine.loadSceneNow(3));
        frames(1);
    }
    // Fills the gauge; the judge sees it at the next tick and the clock one tick later.
    void win() {
        RadialSlider::angle = 1;
        frames(2);
        ASSERT_TRUE(GamePlayController::isSuccess);
    }
    // Waits for the success dialog and its first frame.
    void openDialog() {
        frames(62);
        ASSERT_TRUE(object("KatoCanvas/LevelComplete").activeInHierarchy());
    }

    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<eng::Text>()->text; }
    TimeCalculation& clock() { return *object("GameLogic").getComponent<TimeCalculation>(); }
    GameModeSelection& spawner() { return *object("GameLogic").getComponent<GameModeSelection>(); }
    int coins() { return engine.store().getInt("EarnedCoins"); }
    int starsShown() {
        int n = 0;
        for (const char* s : {"Star1", "Star2", "Star3"}) n += shown(std::string("KatoCanvas/LevelComplete/") + s);
        return n;
    }
    int starSounds() {
        const auto& history = dynamic_cast<eng::SilentAudio&>(engine.audio()).history();
        return static_cast<int>(std::count_if(history.begin(), history.end(), [](const auto& s) { return s.clip == "star"; }));
    }
};

}  // namespace rewards_test
