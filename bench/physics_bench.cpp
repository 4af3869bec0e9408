// One physics step of a busy level: 300 static boxes on a ground plate, 30
// dynamic boxes, and a vehicle-sized compound body (root box plus a front
// box) driving along a lane through 10 triggers, with a component on every
// trigger and on the vehicle listening to the events. The step includes the
// scene-to-Bullet sync, the simulation, the write-back to the scene objects
// and the event delivery. Target: under 0.3 ms a step.
//
//   Settled: the dynamic boxes have come to rest and sleep (most of a level).
//   AllAwake: every dynamic box is woken before each step (the worst case).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"

// Counts the events it hears, so delivery is part of the cost.
class EventCounter : public eng::Component {
public:
    std::uint64_t heard = 0;
    void onTriggerEnter(eng::Collider&) override { ++heard; }
    void onTriggerStay(eng::Collider&) override { ++heard; }
    void onTriggerExit(eng::Collider&) override { ++heard; }
    void onCollisionEnter(const eng::Collision&) override { ++heard; }
};

EXPORT_COMPONENT(EventCounter, [](eng::TypeBuilder<EventCounter>&) {});

namespace {

constexpr float kLaneStart = -45, kLaneEnd = 45;

struct Level {
    eng::Engine engine;
    eng::Rigidbody* vehicle = nullptr;
    EventCounter* vehicleEars = nullptr;
    std::vector<eng::Rigidbody*> crates;

    Level() {
        engine.log().setConsole(false);
        auto box = [&](const char* name, eng::Vec3 at, eng::Vec3 size, eng::SceneObject* parent = nullptr) -> eng::SceneObject& {
            eng::SceneObject& o = engine.createObject(name, parent);
            if (parent) o.transform().setLocalPosition(at);
            else o.transform().setPosition(at);
            o.addComponent<eng::BoxCollider>().size = size;
            return o;
        };
        box("Ground", {0, -0.5f, 30}, {120, 1, 80}).setTag("Ground");
        // 300 static boxes in a 20 x 15 grid, clear of the lane along z = 0.
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 15; ++j)
                box("Obstacle", {-47.5f + 5 * i, 0.75f, 8 + 4 * j}, {1.5f, 1.5f + 0.1f * (j % 4), 1.5f});
        // 30 crates dropped between and onto the obstacles.
        for (int k = 0; k < 30; ++k) {
            eng::SceneObject& c = box("Crate", {-45.0f + 3 * k, 3.0f + (k % 3), 8 + 4 * (k % 15) + (k % 2) * 2.5f}, {1, 1, 1});
            auto& rb = c.addComponent<eng::Rigidbody>();
            rb.mass = 20;
            crates.push_back(&rb);
        }
        // Ten trigger gates along the lane.
        for (int g = 0; g < 10; ++g) {
            eng::SceneObject& gate = box("Gate", {-40.0f + 9 * g, 1.5f, 0}, {3, 3, 3});
            gate.getComponent<eng::BoxCollider>()->isTrigger = true;
            gate.addComponent<EventCounter>();
        }
        // The vehicle: body and rear box on the root, the front box on a child.
        eng::SceneObject& car = engine.createObject("Car");
        car.setTag("Player");
        car.transform().setPosition({kLaneStart, 0.8f, 0});
        car.transform().setEulerAngles({0, 90, 0});  // forward along +x
        vehicle = &car.addComponent<eng::Rigidbody>();
        vehicle->mass = 1200;
        auto& rear = car.addComponent<eng::BoxCollider>();
        rear.size = {1.8f, 1.4f, 2.1f};
        rear.center = {0, 0, -1.05f};
        box("Front", {0, 0, 1.05f}, {1.8f, 1.4f, 2.1f}, &car).setTag("PlayerCollider");
        vehicleEars = &car.addComponent<EventCounter>();
        settle();
    }

    void settle() {
        for (int i = 0; i < 250; ++i) step();  // 5 s: the crates come to rest
    }

    void step() {
        eng::Transform& t = vehicle->transform();
        if (t.position().x > kLaneEnd) t.setPosition({kLaneStart, 0.8f, 0});  // round again
        const eng::Vec3 v = vehicle->velocity();
        vehicle->setVelocity({12, v.y, 0});
        engine.physics().step(eng::Time::kFixedDeltaTime);
    }
};

void reportCounts(benchmark::State& state, const Level& level, std::uint64_t heardBefore) {
    int asleep = 0;
    for (const auto* c : level.crates) asleep += c->isSleeping() ? 1 : 0;
    state.counters["cratesAsleep"] = asleep;
    state.counters["eventsPerStep"] = benchmark::Counter(
        static_cast<double>(level.vehicleEars->heard - heardBefore) / static_cast<double>(state.iterations()));
}

void BM_PhysicsStep_Settled(benchmark::State& state) {
    Level level;
    const std::uint64_t heard = level.vehicleEars->heard;
    for (auto _ : state) level.step();
    reportCounts(state, level, heard);
}
BENCHMARK(BM_PhysicsStep_Settled)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_AllAwake(benchmark::State& state) {
    Level level;
    const std::uint64_t heard = level.vehicleEars->heard;
    for (auto _ : state) {
        for (auto* c : level.crates) c->wakeUp();
        level.step();
    }
    reportCounts(state, level, heard);
}
BENCHMARK(BM_PhysicsStep_AllAwake)->Unit(benchmark::kMicrosecond);

// The same step inside a whole headless frame (one fixed step a frame).
void BM_PhysicsFrame_Settled(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        eng::Transform& t = level.vehicle->transform();
        if (t.position().x > kLaneEnd) t.setPosition({kLaneStart, 0.8f, 0});
        const eng::Vec3 v = level.vehicle->velocity();
        level.vehicle->setVelocity({12, v.y, 0});
        level.engine.runFrame(eng::Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsFrame_Settled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
