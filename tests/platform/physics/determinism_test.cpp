// The same inputs give the same world: 2,000 fixed steps of a car driven
// by a fixed schedule into crates, past a trigger, beside falling balls,
// hashed bit for bit. Twice in one process (nothing carried over between
// programs) and once more in a child process (nothing taken from memory
// layout or start-up order).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/drive_input.h"

namespace determinism_test {

// FNV-1a over the exact bits of what is fed in.
struct WorldHash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(float f) { add(&f, sizeof f); }
    void add(std::uint64_t n) { add(&n, sizeof n); }
    void add(eng::Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(eng::Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
};

// Hashes the events its object receives, in order, with the step they came in.
class DeterminismProbe : public eng::Component {
public:
    WorldHash events;
    void onTriggerEnter(eng::Collider& other) override { note(1, other); }
    void onTriggerStay(eng::Collider& other) override { note(2, other); }
    void onTriggerExit(eng::Collider& other) override { note(3, other); }
    void onCollisionEnter(const eng::Collision& c) override {
        note(4, *c.collider);
        events.add(c.relativeVelocity);
        for (const eng::ContactPoint& p : c.contacts) {
            events.add(p.point);
            events.add(p.normal);
        }
    }

private:
    void note(std::uint64_t kind, eng::Collider& other) {
        events.add(kind);
        events.add(engine().physics().stepCount());
        events.add(other.gameObject().name().data(), other.gameObject().name().size());
    }
};

constexpr int kSteps = 2000;

// The driver's schedule: into the crates through the trigger, brake until
// the gearbox backs, turns both ways, the handbrake, off again.
vehicle::DriveInput inputAt(int step) {
    if (step < 75) return {};
    if (step < 400) return {0.6f, 0, 0, 0};
    if (step < 700) return {0, 1, 0, -0.5f};
    if (step < 1000) return {0.5f, 0, 0, 0.7f};
    if (step < 1300) return {0.5f, 0, 0, -0.7f};
    if (step < 1500) return {0, 0, 1, 0};
    return {0.7f, 0, 0, 0.2f};
}

// Runs a fresh program on the fixture and hashes every body and every event.
std::uint64_t worldHashAfterSteps(float kick = 25) {
    eng::resetProgramState();
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.loadSceneFile(std::string(PARKING_TEST_DIR) + "/fixtures/physics/determinism.json");
    eng::SceneObject* ball = engine.findByPath("Balls/B1");
    for (int step = 0; step < kSteps; ++step) {
        vehicle::holdDrive(engine, inputAt(step));
        if (step % 250 == 125) ball->getComponent<eng::Rigidbody>()->addImpulse({step % 500 == 125 ? 2.0f : -2.0f, kick, 0});
        engine.runFrame(eng::Time::kFixedDeltaTime);
    }
    WorldHash h;
    h.add(engine.physics().stepCount());
    for (eng::Rigidbody* rb : engine.findObjectsOfType<eng::Rigidbody>(true)) {
        h.add(rb->gameObject().name().data(), rb->gameObject().name().size());
        h.add(rb->transform().position());
        h.add(rb->transform().rotation());
        h.add(rb->velocity());
        h.add(rb->angularVelocity());
    }
    for (DeterminismProbe* p : engine.findObjectsOfType<DeterminismProbe>(true)) h.add(p->events.value);
    eng::resetProgramState();
    return h.value;
}

constexpr const char* kChildVariable = "PARKING_DETERMINISM_CHILD";

TEST(PhysicsDeterminism, TheSameInputsGiveABitIdenticalWorldInOneProcessAndAcrossTwo) {
    if (std::getenv(kChildVariable)) {
        // The child's part: say the hash and stop.
        std::printf("world hash %016llx\n", static_cast<unsigned long long>(worldHashAfterSteps()));
        return;
    }
    const std::uint64_t first = worldHashAfterSteps();
    const std::uint64_t second = worldHashAfterSteps();
    EXPECT_EQ(first, second) << "a second run in the same process drove differently";
    EXPECT_NE(first, worldHashAfterSteps(25.01f)) << "the hash does not see the world";

    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string command = std::string(kChildVariable) + "=1 '" + self.string() +
                                "' --gtest_filter=PhysicsDeterminism.* 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    EXPECT_EQ(pclose(child), 0) << output;
    char expected[64];
    std::snprintf(expected, sizeof expected, "world hash %016llx\n", static_cast<unsigned long long>(first));
    EXPECT_NE(output.find(expected), std::string::npos) << "the child process drove differently:\n" << output;
}

}  // namespace determinism_test

using determinism_test::DeterminismProbe;
EXPORT_COMPONENT(DeterminismProbe, [](eng::TypeBuilder<DeterminismProbe>&) {});
