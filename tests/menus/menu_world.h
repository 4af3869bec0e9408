// A fresh program on the game's own scenes, for the menus' tests: the main
// menu (scene 0) and the level selection (scene 2) as the game ships them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdk/outside_services.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "showroom_world.h"
#include "test_world.h"

namespace menus_test {

using showroom_test::showroomProgram;  // the game's own assets, the store in memory or in a folder

struct MenuWorld : test_world::TestWorld {
    explicit MenuWorld(std::optional<std::filesystem::path> dataDir = std::nullopt)
        : TestWorld(showroomProgram(std::move(dataDir))) {
        engine.outside().setCloseAtOnce(true);  // the game stands still under an ad: the player closes each at once
    }

    // Loads a scene of the build order; its first frame is left to the caller.
    void load(int scene) { ASSERT_TRUE(engine.loadSceneNow(scene)); }
    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    // The ad manager's operations named in the log since a mark, in order.
    std::vector<std::string> adCallsSince(std::uint64_t mark) {
        std::vector<std::string> out;
        for (const eng::LogLine& l : engine.log().linesSince(mark))
            if (l.text.starts_with("AdsManager.")) out.push_back(l.text.substr(11));
        return out;
    }
    int adCallsSince(std::uint64_t since, const std::string& operation) {
        int n = 0;
        for (const std::string& c : adCallsSince(since)) n += c == operation;
        return n;
    }
    std::uint64_t mark() { return engine.log().nextSerial(); }
};

}  // namespace menus_test
