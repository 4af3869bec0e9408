// A fresh program with the hazard test course loaded and started
// (tests/fixtures/hazards/course_parts.json): the stand-in vehicle, an
// obstacle, a traffic car, a fail zone, a parked car with an alarm and a
// crate, with the level flow and the parking judge watching.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/headless_device.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "play/canvas_controller.h"
#include "test_world.h"

namespace hazards_test {

// Counts the collision entries its object is told about, by the other party's name.
class ContactProbe : public eng::Component {
public:
    int contacts = 0;
    std::string lastOther;
    std::map<std::string, int> byOther;
    void onCollisionEnter(const eng::Collision& collision) override {
        ++contacts;
        lastOther = collision.gameObject().name();
        ++byOther[lastOther];
    }
};

}  // namespace hazards_test

// Exported in collision_rules_test.cpp.
template <>
const eng::ComponentType& eng::typeOf<hazards_test::ContactProbe>();

namespace hazards_test {

struct HazardWorld : test_world::TestWorld {
    int failures = 0;  // calls of the level flow's failure entry seen so far

    explicit HazardWorld(const std::string& fixture = "course.json") {
        engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/hazards/" + fixture);
        frames(1);
    }

    // The failure entry is the only thing here that clears GamePlayEnabled:
    // each frame that finds it cleared counts one failure and sets it again.
    void afterFrame() override {
        if (!CanvasController::GamePlayEnabled) {
            ++failures;
            CanvasController::GamePlayEnabled = true;
        }
    }
    double now() { return engine.time().time(); }
    // Runs frames until the game clock reaches the time given.
    void until(double t) {
        while (now() + frameTime / 2 < t) frames(1);
    }

    eng::SceneObject& object(const std::string& path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    eng::Rigidbody& body(const std::string& path) {
        eng::Rigidbody* b = object(path).getComponent<eng::Rigidbody>();
        if (!b) throw std::runtime_error("no body on " + path);
        return *b;
    }
    ContactProbe& probe(const std::string& path) {
        eng::SceneObject& o = object(path);
        if (ContactProbe* p = o.getComponent<ContactProbe>()) return *p;
        return o.addComponent<ContactProbe>();
    }
    int vibrations() { return dynamic_cast<eng::HeadlessDevice&>(engine.device()).vibrations(); }

    // Puts a body at rest at a place.
    void place(const std::string& mover, eng::Vec3 at) {
        object(mover).transform().setPosition(at);
        body(mover).setVelocity({0, 0, 0});
    }
    // Sends the mover from a place along +z until the target reports a new
    // contact with it, then puts it back there at rest. False when it never touched.
    bool ram(const std::string& mover, eng::Vec3 from, const std::string& target, float speed = 5) {
        ContactProbe& p = probe(target);
        const int before = p.byOther[mover];
        place(mover, from);
        body(mover).setVelocity({0, 0, speed});
        for (int i = 0; i < 120 && p.byOther[mover] == before; ++i) frames(1);
        place(mover, from);
        frames(1);
        return p.byOther[mover] > before;
    }

    // The vehicle's front stops 0.3 short of each hazard's near face.
    bool hitBarrier() { return ram("Player", {0, 0.6f, 7.5f}, "Barrier"); }
    bool hitTraffic() { return ram("Player", {20, 0.6f, 5.7f}, "Traffic"); }
    bool hitParkedCar() { return ram("Player", {40, 0.6f, 5.7f}, "ParkedCar"); }
};

}  // namespace hazards_test
