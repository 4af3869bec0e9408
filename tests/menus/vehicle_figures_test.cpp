// The showroom's figure bars: worked out from each vehicle's tuning file and
// mass, following the vehicle shown, and different for every vehicle.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "menus/showroom_world.h"
#include "menus/vehicle_figures.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "vehicle/vehicle_tuning.h"

using namespace showroom_test;

// Checks VehicleFigures::of on a made-up tuning whose results can be worked out by hand, then on
// the showroom's cars, where bars and text must match what the same function gives for the
// selected car's tuning and mass. The first test changes one tuning field at a time, so its later
// expectations rest on the earlier assignments.
TEST(VehicleFigures, LaunchPushPerKilogramUpToWhatTheDrivenTyresGrip) {
    vehicle::VehicleTuning t;
    t.engine.torqueCurve = {{1000, 100}, {4000, 200}, {6000, 150}};
    t.gearbox.ratios = {3, 2, 1};
    t.gearbox.finalDrive = 4;
    t.gearbox.efficiency = 0.9f;
    t.tyres = {0.3f, 1.6f, 1.8f};
    t.drivenWheels = vehicle::DrivenWheels::Rear;
    t.maxSpeed = 55;
    const VehicleFigures f = VehicleFigures::of(t, 1200);
    EXPECT_NEAR(f.launchAcceleration, 200 * 3 * 4 * 0.9f / 0.3f / 1200, 1e-3f);  // 6 m/s², under the grip
    EXPECT_FLOAT_EQ(f.topSpeed, 55 / VehicleFigures::kTopSpeedScale);

    // This torque would push at 60 m/s², far beyond the grip, so the tyres now set the limit: 1.8
    // for the rear, on half the weight, gives about 8.8 m/s².
    t.engine.torqueCurve = {{1000, 2000}};
    EXPECT_NEAR(VehicleFigures::of(t, 1200).launchAcceleration, 1.8f * 0.5f * 9.81f, 1e-3f) << "the rear tyres' grip";
    t.drivenWheels = vehicle::DrivenWheels::All;
    // With all wheels driven the grip is the mean of 1.6 and 1.8 on the full weight, about 16.7
    // m/s².
    EXPECT_NEAR(VehicleFigures::of(t, 1200).launchAcceleration, 1.7f * 9.81f, 1e-3f) << "all four tyres";
    EXPECT_FLOAT_EQ(VehicleFigures::of(t, 1200).acceleration, 1) << "a bar never runs past its track";
}

TEST(VehicleFigures, TheBarsFollowTheVehicleShownAndTellTheFiveApart) {
    ShowroomWorld w;
    w.open();
    const std::string bars = std::string(kControls) + "/Figures/";
    std::set<std::tuple<float, float, float>> seen;
    for (int step = 0; step < 5; ++step) {
        w.frames(2);
        eng::SceneObject& car = *w.switcher().selected();
        const VehicleFigures want = VehicleFigures::of(car.getComponent<vehicle::VehicleController>()->tuning(),
                                                       car.getComponent<eng::Rigidbody>()->mass);
        SCOPED_TRACE(car.name());
        const auto length = [&](const char* row) {
            const auto* r = w.object(bars + row + "/Track/Fill").getComponent<eng::RectTransform>();
            // A bar's length is the share of the track between its anchors, so it compares
            // directly with a figure from 0 to 1.
            return r->anchorMax.x - r->anchorMin.x;
        };
        EXPECT_FLOAT_EQ(length("TopSpeedRow"), want.topSpeed);
        EXPECT_FLOAT_EQ(length("AccelerationRow"), want.acceleration);
        EXPECT_FLOAT_EQ(length("HandlingRow"), want.handling);
        EXPECT_EQ(w.text(bars + "TopSpeedRow/Value"), std::to_string(static_cast<int>(want.topSpeedKmh)) + " km/h");
        for (const float f : {want.topSpeed, want.acceleration, want.handling}) {
            EXPECT_GT(f, 0.2f);
            EXPECT_LT(f, 1.0f);
        }
        seen.insert({want.topSpeed, want.acceleration, want.handling});
        w.click(kNext);
    }
    // A set drops duplicates, so two cars with the same three figures would leave fewer than five
    // entries.
    EXPECT_EQ(seen.size(), 5u);
}
