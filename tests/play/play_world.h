// A fresh program with the play fixtures' build order: 0 a main menu that
// holds the ad manager, 1 and 2 empty stand-ins, 3 a bare gameplay level
// (tests/fixtures/play/assets/scenes/level.json).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_lookup.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/sdk/outside_services.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "test_world.h"

namespace play_test {

inline eng::EngineConfig playProgram() {
    eng::EngineConfig config;
    config.assetDir = PARKING_TEST_DIR "/fixtures/play/assets";
    return config;
}

struct PlayWorld : test_world::TestWorld {
    PlayWorld() : TestWorld(playProgram()) {
        engine.outside().setCloseAtOnce(true);  // the game stands still under an ad: the player closes each at once
    }

    // The main menu first, as the game starts, then the gameplay scene.
    void startLevel(int level) {
        engine.store().setInt("level", level);
        ASSERT_TRUE(engine.loadSceneNow(0));
        frames(1);
        ASSERT_TRUE(engine.loadSceneNow(3));
        frames(1);
    }
    eng::SceneObject& object(const std::string& path) { return test_support::objectAt(engine, path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    template <class T>
    T& component(const std::string& path) {
        return test_support::componentAt<T>(engine, path);
    }
    eng::Rigidbody& car() { return component<eng::Rigidbody>("Player"); }
    // Puts the stand-in car at rest with its centre at (x, z), facing +z (yaw 0) or -z (yaw 180).
    void placeCar(float x, float z, float yaw = 0) {
        eng::SceneObject& p = object("Player");
        p.transform().setPositionAndRotation({x, 0.6f, z}, eng::fromEuler({0, yaw, 0}));
        car().setVelocity({0, 0, 0});
    }
    // The ad manager's operations named in the log since a mark, in order.
    std::vector<std::string> adCallsSince(std::uint64_t mark) {
        std::vector<std::string> out;
        for (const eng::LogLine& l : engine.log().linesSince(mark))
            if (l.text.starts_with("AdsManager.")) out.push_back(l.text.substr(11));
        return out;
    }
    std::uint64_t mark() { return engine.log().nextSerial(); }
};

}  // namespace play_test
