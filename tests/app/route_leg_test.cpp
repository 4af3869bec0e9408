// Progress along a leg of the autoplay's route: it follows the car, runs on
// past the leg's end, and does not skip to the end of a leg that folds back
// over the way still to go.
#include <gtest/gtest.h>

#include <vector>

#include "app/route_leg.h"

namespace {

std::vector<eng::Vec3> ground(const std::vector<glm::vec2>& points) {
    std::vector<eng::Vec3> out;
    for (const glm::vec2& p : points) out.push_back({p.x, 0, p.y});
    return out;
}

struct TrackCase {
    const char* name;
    std::vector<glm::vec2> leg;
    std::vector<glm::vec2> car;  // where the car is, frame after frame
    float travelled;             // the progress after the last one
};

class RouteLegTracking : public ::testing::TestWithParam<TrackCase> {};

TEST_P(RouteLegTracking, FollowsTheCar) {
    const TrackCase& c = GetParam();
    app::RouteLeg leg(ground(c.leg));
    ASSERT_TRUE(leg.usable());
    for (const glm::vec2& p : c.car) leg.track(p);
    EXPECT_NEAR(leg.travelled(), c.travelled, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, RouteLegTracking,
    ::testing::Values(
        TrackCase{"Straight", {{0, 0}, {0, 10}, {0, 20}}, {{0.3f, 4}, {0.3f, 13}}, 13},
        TrackCase{"PastTheEndTheLastSegmentRunsOn", {{0, 0}, {0, 10}}, {{0, 5}, {0, 12}}, 12},
        // Out to a turntable and back a little to the side: at the start the
        // way back, run on past its end, passes closer to the car than the
        // way out does; the car has not finished the leg for that.
        TrackCase{"FoldingBackTheStartIsNotTheEnd", {{0, 0}, {0, 30}, {0.5f, 10}}, {{0.4f, 2}}, 2},
        TrackCase{"FoldingBackTheWayOutIsFollowed", {{0, 0}, {0, 30}, {0.5f, 10}}, {{0.4f, 2}, {0.4f, 12}, {0.2f, 26}}, 26},
        TrackCase{"FoldingBackTheWayBackIsFollowed", {{0, 0}, {0, 30}, {0.5f, 10}},
                  {{0, 10}, {0, 20}, {0, 29}, {0.1f, 30}, {0.25f, 25}, {0.4f, 14}}, 30 + 16.01f}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RouteLeg, PointsAlongRunOnPastBothEnds) {
    const app::RouteLeg leg(ground({{0, 0}, {0, 10}, {10, 10}}));
    EXPECT_FLOAT_EQ(leg.length(), 20);
    EXPECT_EQ(leg.pointAt(5), glm::vec2(0, 5));
    EXPECT_EQ(leg.pointAt(15), glm::vec2(5, 10));
    EXPECT_EQ(leg.pointAt(25), glm::vec2(15, 10));
    EXPECT_EQ(leg.pointAt(-2), glm::vec2(0, -2));
}

TEST(RouteLeg, RepeatedPointsCollapse) {
    EXPECT_FALSE(app::RouteLeg(ground({{1, 1}, {1, 1}})).usable());
    EXPECT_TRUE(app::RouteLeg(ground({{1, 1}, {1, 1}, {1, 4}})).usable());
}

}  // namespace
