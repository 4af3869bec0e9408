// A fresh program with one of the moving-object fixtures loaded
// (tests/fixtures/hazards/moving/) and its first frame run, the level being
// played (GamePlayEnabled) unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/silent_audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "play/canvas_controller.h"
#include "test_world.h"

namespace moving_test {

struct MovingWorld : test_world::TestWorld {
    explicit MovingWorld(const std::string& fixture) {
        CanvasController::GamePlayEnabled = true;
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/hazards/moving/" + fixture);
        frames(1);
    }

    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T> T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("missing component on " + path);
        return *c;
    }
    eng::Vec3 position(const std::string& path) { return object(path).transform().position(); }
    // Puts an object at a world place; a body there arrives at rest.
    void place(const std::string& path, eng::Vec3 at) {
        object(path).transform().setPosition(at);
        if (auto* body = object(path).getComponent<eng::Rigidbody>())
            if (!body->isKinematic) body->setVelocity({0, 0, 0});
    }
    eng::SilentAudio& audio() { return dynamic_cast<eng::SilentAudio&>(engine.audio()); }
    // Times the clip was started on the object's sound source.
    int plays(const std::string& path, const std::string& clip) {
        const eng::AudioSourceId id = component<eng::AudioSource>(path).sourceId();
        int n = 0;
        for (const auto& s : audio().history()) n += s.source == id && s.clip == clip;
        return n;
    }
};

}  // namespace moving_test
