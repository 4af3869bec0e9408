// Rotors turn by their speed every frame about their own axis, whatever
// the frame time.
#include <gtest/gtest.h>

#include "hazards/rotors_rotate.h"
#include "moving_world.h"

using moving_test::MovingWorld;

namespace {

TEST(MovingRotor, TurnsItsDegreesPerFrameAboutItsOwnAxis) {
    struct Case {
        const char* rotor;
        eng::Vec3 axis;  // its own axis; zero: it stands still
    };
    const Case cases[] = {{"RotorX", {1, 0, 0}}, {"RotorY", {0, 1, 0}}, {"RotorZ", {0, 0, 1}}, {"RotorNone", {0, 0, 0}}};
    for (const float frameTime : {1.0f / 60, 1.0f / 20}) {
        MovingWorld w("rotors.json");  // its first frame turns each by 2 degrees
        w.frameTime = frameTime;
        w.frames(9);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.rotor << " at " << 1 / frameTime << " frames a second");
            const eng::Quat start = eng::fromEuler({0, 90, 0});
            const eng::Quat expected = glm::length(c.axis) > 0 ? start * eng::angleAxis(20, c.axis) : start;
            EXPECT_NEAR(std::abs(glm::dot(w.object(c.rotor).transform().localRotation(), expected)), 1, 1e-5f);
        }
    }
}

}  // namespace
