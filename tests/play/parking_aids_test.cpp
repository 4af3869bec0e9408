// The arithmetic of the parking aids: where the box's marker goes on the
// screen, and the rear wheels' paths the guide lines follow.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "play/parking_marker.h"
#include "play/reverse_guide_lines.h"

namespace {

TEST(ParkingMarker, StaysOnTheBoxInViewAndOnTheInnerRimOtherwise) {
    const float w = 1280, h = 720;
    const eng::Vec2 margin{280, 110};
    struct Case {
        eng::Vec3 screen;  // bottom-left origin, z the depth
        eng::Vec2 at;      // top-left origin
        bool edge;
        const char* why;
    };
    // The margins leave an inner rim from x = 280 to 1000 and y = 110 to 610. Behind the camera
    // the marker goes to the rim even when the mirrored point lies inside it: 560 mirrors to 160,
    // which is 560 from the top, and is pushed on to 610.
    const std::vector<Case> cases = {
        {{640, 360, 10}, {640, 360}, false, "in view: on the box"},
        {{700, 500, 10}, {700, 220}, false, "the y axis turns over"},
        {{5000, 360, 10}, {1000, 360}, true, "far right: on the right inner rim"},
        {{640, -900, 10}, {640, 610}, true, "below the screen: on the bottom rim"},
        {{640, 560, -5}, {640, 610}, true, "behind the camera: mirrored through the middle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        bool edge = false;
        const eng::Vec2 at = ParkingMarker::markerPoint(c.screen, w, h, margin, edge);
        EXPECT_NEAR(at.x, c.at.x, 0.5f);
        EXPECT_NEAR(at.y, c.at.y, 0.5f);
        EXPECT_EQ(edge, c.edge);
    }
}

TEST(ReverseGuideLines, RearWheelPathsFollowTheSteeringCircle) {
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        float side, travelled, curvature;
        eng::Vec2 at;
        const char* why;
    };
    // The curvature is one over the radius, so 0.2 gives 5 m, and 5 * pi / 2 m along the middle
    // turns the car by a quarter. The turning centre lies at x = 5: a wheel at side 0.8 has radius
    // 4.2 and ends at (5, -4.2). Curvature 0 has no radius and must give a straight line.
    const std::vector<Case> cases = {
        {-0.8f, 3, 0, {-0.8f, -3}, "straight back"},
        {0, 5 * pi / 2, 0.2f, {5, -5}, "a quarter turn on a 5 m circle, turning right"},
        {0, 5 * pi / 2, -0.2f, {-5, -5}, "and to the left"},
        {0.8f, 5 * pi / 2, 0.2f, {5, -4.2f}, "the inner wheel on the smaller circle"},
        {-0.8f, 5 * pi / 2, 0.2f, {5, -5.8f}, "the outer on the larger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const eng::Vec2 p = ReverseGuideLines::pathPoint(c.side, c.travelled, c.curvature);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f);
        EXPECT_NEAR(p.y, c.at.y, 1e-3f);
    }
}

}  // namespace
