// A fresh program with one of the controls fixtures loaded, on a 1280 x 720
// screen, with helpers to drive the pointer and touches frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "scene_lookup.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/recording_overlay.h"
#include "platform/core/scene_object.h"
#include "test_world.h"

namespace controls_test {

struct ControlsWorld : test_world::TestWorld {
    explicit ControlsWorld(const std::string& fixture) {
        engine.loadSceneFile(std::string(PARKING_TEST_DIR "/fixtures/controls/") + fixture);
    }
    ~ControlsWorld() override { eng::resetProgramState(); }

    eng::Input& input() { return engine.input(); }
    eng::SceneObject& object(const std::string& path) { return test_support::objectAt(engine, path); }
    template <class T>
    T& component(const std::string& path) {
        return test_support::componentAt<T>(engine, path);
    }
    const eng::RecordingOverlay& overlay() { return dynamic_cast<const eng::RecordingOverlay&>(engine.overlay()); }
    // The textures of that name drawn in the last frame.
    std::vector<eng::OverlayCall> drawn(const std::string& texture) {
        std::vector<eng::OverlayCall> out;
        for (const eng::OverlayCall& c : overlay().lastFrame())
            if (c.kind == eng::OverlayCall::Texture && c.texture == texture) out.push_back(c);
        return out;
    }
    // One finger: it goes down, moves or lifts in the next frame.
    void touch(eng::TouchPhase phase, eng::Vec2 at, int finger = 0) {
        std::vector<eng::Touch> touches = engine.input().touches();
        bool found = false;
        for (eng::Touch& t : touches)
            if (t.fingerId == finger) {
                t.phase = phase;
                t.position = at;
                found = true;
            }
        if (!found) touches.push_back({finger, phase, at, {0, 0}});
        engine.input().setTouches(std::move(touches));
    }
};

}  // namespace controls_test
