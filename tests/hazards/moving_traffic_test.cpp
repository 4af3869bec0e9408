// The traffic route prefab: the car and its path switched on near the
// player and off far from it, the car following its path, and a hit on the
// player costing a chance.
#include <gtest/gtest.h>

#include <vector>

#include "hazards/path_of_vehicle.h"
#include "moving_world.h"
#include "play/game_play_controller.h"

using moving_test::MovingWorld;

namespace {

constexpr const char* kCar = "TrafficRoute/TrafficCar";
constexpr const char* kPath = "TrafficRoute/Path";

TEST(MovingTraffic, OnWithinTheDistanceStillOnTwentyBeyondItOffFurther) {
    MovingWorld w("traffic.json");
    EXPECT_FALSE(w.object(kCar).activeSelf());
    EXPECT_FALSE(w.object(kPath).activeSelf());
    struct Step {
        float away;  // the player from the route's point
        bool on;
    };
    const Step steps[] = {{40, false}, {30.5f, false}, {30, true}, {45, true}, {50, true},
                          {50.5f, false}, {35, false}, {29, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "the player " << s.away << " away");
        // Off to the side, clear of the car's square.
        w.place("Player", w.position("TrafficRoute") + eng::Vec3{-s.away, 0, 0});
        w.frames(3);
        EXPECT_EQ(w.object(kCar).activeSelf(), s.on);
        EXPECT_EQ(w.object(kPath).activeSelf(), s.on);
    }
}

// Runs until the car has driven to this many waypoints (the first one
// included), at most a minute; returns them in order.
std::vector<std::size_t> driveTo(MovingWorld& w, std::size_t count, std::vector<std::size_t> seen = {}) {
    const PathOfVehicle& path = w.component<PathOfVehicle>(kPath);
    if (seen.empty()) seen.push_back(path.nextWaypoint());
    for (int i = 0; i < 3600 && seen.size() < count; ++i) {
        w.frames(1);
        if (path.nextWaypoint() != seen.back()) seen.push_back(path.nextWaypoint());
    }
    return seen;
}

TEST(MovingTraffic, TheCarDrivesItsPathAtItsSpeedLoopingOrBackAndForth) {
    struct Case {
        bool loop;
        std::vector<std::size_t> order;  // of the waypoints driven to
    };
    const Case cases[] = {{true, {1, 2, 3, 0, 1, 2, 3}}, {false, {1, 2, 3, 2, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "looping" : "back and forth");
        MovingWorld w("traffic.json");
        w.component<PathOfVehicle>(kPath).loop = c.loop;
        w.place("Player", {-25, 0.6f, 0});
        w.frames(2);
        ASSERT_TRUE(w.object(kCar).activeSelf());
        // 36 km/h from the first corner along the first side.
        const eng::Vec3 start = w.position(kCar);
        EXPECT_NEAR(glm::distance(start, eng::Vec3{-10, 0, -10}), 0, 0.4f);
        w.seconds(1);
        EXPECT_NEAR(glm::distance(w.position(kCar), start), 10, 0.2f);
        EXPECT_NEAR(w.object(kCar).transform().eulerAngles().y, 90, 0.5f) << "facing along +x";

        // Five waypoints in: on the second side, going towards -z back and forth.
        std::vector<std::size_t> seen = driveTo(w, 5);
        w.seconds(1.2);
        const eng::Vec3 forward = w.object(kCar).transform().forward();
        if (c.loop) EXPECT_GT(forward.x, 0.9f) << "driving forwards along the first side again";
        else EXPECT_GT(forward.z, 0.9f) << "backing along the second side";
        EXPECT_EQ(driveTo(w, c.order.size(), seen), c.order);
    }
}

TEST(MovingTraffic, ACarDrivingIntoThePlayerCostsAChance) {
    MovingWorld w("traffic.json");
    // On the first side of its square, ahead of the car, across its way.
    w.place("Player", {2, 0.6f, -10});
    w.object("Player").transform().setRotation(eng::fromEuler({0, 90, 0}));
    w.seconds(2);
    EXPECT_EQ(GamePlayController::Chances, 2);
    EXPECT_GT(w.position("Player").x, 2.5f) << "pushed on by the frozen body";
}

}  // namespace
