// A fresh program on the game's own scenes, for the showroom's tests: the
// real showroom (scene 1) or a small showroom fixture, with the progress
// store in memory or in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/kato_car_change2.h"
#include "menus/vehicle_selection.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "test_world.h"
#include "vehicle/vehicle_controller.h"

namespace showroom_test {

inline eng::EngineConfig showroomProgram(std::optional<std::filesystem::path> dataDir) {
    eng::EngineConfig config;
    config.dataDir = std::move(dataDir);
    return config;
}

struct ShowroomWorld : test_world::TestWorld {
    explicit ShowroomWorld(std::optional<std::filesystem::path> dataDir = {}) : TestWorld(showroomProgram(std::move(dataDir))) {}

    // The game's showroom, and its first frame.
    void open() {
        ASSERT_TRUE(engine.loadSceneNow(1));
        frames(1);
    }
    // A fixture under tests/fixtures/menus/, and its first frame.
    void openFixture(const std::string& name) {
        engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/menus/" + name);
        frames(1);
    }

    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void click(const std::string& path) { ASSERT_TRUE(object(path).getComponent<eng::Button>()->press()) << path; }
    std::string text(const std::string& path) { return object(path).getComponent<eng::Text>()->text; }
    VehicleSelection& shop() { return *engine.findObjectOfType<VehicleSelection>(); }
    KatoCarChange2& switcher() { return *engine.findObjectOfType<KatoCarChange2>(); }
    vehicle::VehicleController& car(const std::string& name) { return *object(name).getComponent<vehicle::VehicleController>(); }
    int stored(const char* key) { return engine.store().getInt(key); }
    // Error lines written since a log mark.
    std::vector<std::string> errorsSince(std::uint64_t mark) {
        std::vector<std::string> out;
        for (const eng::LogLine& l : engine.log().linesSince(mark))
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

// The showroom's widgets, by path in the game's scene.
inline constexpr const char* kControls = "ShowroomCanvas/Controls";
inline const std::string kNext = std::string(kControls) + "/NextButton";
inline const std::string kPrev = std::string(kControls) + "/PrevButton";
inline const std::string kBuy = std::string(kControls) + "/ShopFeatures/BuyButton";
inline const std::string kShopFeatures = std::string(kControls) + "/ShopFeatures";
inline const std::string kCoins = std::string(kControls) + "/CoinsPanel/Coins";
inline const std::string kPrice = std::string(kControls) + "/ShopFeatures/PriceRow/Price";
inline const std::string kRewardedMsg = std::string(kControls) + "/FreeCoins/RewardedMsg";

}  // namespace showroom_test
