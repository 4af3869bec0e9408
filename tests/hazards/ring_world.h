// A fresh program with the ring course loaded and started
// (tests/fixtures/rings/course.json): ten rings of the game's ring prefab,
// two checkpoints, a vanishing ring, the stand-in car and two probes, with
// the level flow, the save-me reset, the hearts and the countdown ring on
// KatoCanvas. The game's own assets supply the ring materials.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "scene_lookup.h"
#include "hazards/ring_script.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "test_world.h"

namespace rings_test {

inline constexpr int kNoLevel = -1;  // leaves "level" absent from the store

inline eng::EngineConfig freshProgram(std::optional<std::filesystem::path> dataDir) {
    eng::EngineConfig config;
    config.dataDir = std::move(dataDir);
    return test_world::freshProgram(std::move(config));
}

struct RingWorld : test_world::TestWorld {
    // Progress stays in memory unless a data folder is given.
    explicit RingWorld(int level = 1, std::optional<std::filesystem::path> dataDir = {})
        : TestWorld(freshProgram(std::move(dataDir))) {
        if (level != kNoLevel) engine.store().setInt("level", level);
        engine.loadSceneFile(PARKING_TEST_DIR "/fixtures/rings/course.json");
        frames(1);
    }

    eng::SceneObject& object(const std::string& path) { return test_support::objectAt(engine, path); }
    template <class T>
    T& component(const std::string& path) {
        return test_support::componentAt<T>(engine, path);
    }

    // Puts a body at rest at a place, turned to a yaw, and runs frames
    // enough for a physics step to report what it now overlaps.
    void put(const std::string& mover, eng::Vec3 at, float yaw = 0) {
        object(mover).transform().setPositionAndRotation(at, eng::fromEuler({0, yaw, 0}));
        component<eng::Rigidbody>(mover).setVelocity({0, 0, 0});
        frames(2);
    }
    // The car's front part (tagged PlayerCollider) in ring n's opening; its
    // rear collider (tagged Player) stays clear of it.
    void driveThroughRing(int n) { put("Player", {0, 0.6f, 10.0f * n - 0.5f}); }
    // The car's rear collider (tagged Player) across a checkpoint's line; the front clear of it.
    void backOver(const std::string& checkpoint) {
        put("Player", object(checkpoint).transform().position() + eng::Vec3{0, 0.1f, 1.5f});
    }
    void park() { put("Player", {-30, 0.6f, -60}); }  // away from everything

    eng::SceneObject& ringObject(int n) { return object("Rings/Ring" + std::to_string(n)); }
    RingScript& ring(int n) { return component<RingScript>("Rings/Ring" + std::to_string(n)); }
    eng::Renderer& hoop(int n) { return component<eng::Renderer>("Rings/Ring" + std::to_string(n) + "/Hoop"); }
    int items() { return engine.store().getInt("EarnedItems"); }
    int dings() {
        int n = 0;
        for (const auto& s : dynamic_cast<eng::SilentAudio&>(engine.audio()).history()) n += s.clip == "ring_ding";
        return n;
    }
};

}  // namespace rings_test
