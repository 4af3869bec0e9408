// The chase view held upright: landscape screens keep the designer's view;
// an upright screen widens it to span across what 16:9 spans, within the limit.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "vehicle/portrait_view.h"

TEST(PortraitView, AnUprightScreenSpansWhatALandscapeOneSpansWithinTheLimit) {
    EXPECT_FLOAT_EQ(vehicle::portraitFieldOfView(60, 16.0f / 9), 60);
    EXPECT_FLOAT_EQ(vehicle::portraitFieldOfView(60, 4.0f / 3), 60) << "every landscape shape keeps it";
    EXPECT_FLOAT_EQ(vehicle::portraitFieldOfView(60, 720.0f / 1280), vehicle::kMaxPortraitFieldOfView) << "held to the limit";
    // A nearly square upright screen: exactly the 16:9 span across.
    const float v = vehicle::portraitFieldOfView(40, 0.9f);
    EXPECT_NEAR(std::tan(glm::radians(v) / 2) * 0.9f, std::tan(glm::radians(40.0f) / 2) * 16 / 9, 1e-4);
    EXPECT_GT(vehicle::portraitFieldOfView(60, 0.9f), 60);
}
