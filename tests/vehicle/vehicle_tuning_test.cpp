// Vehicle tuning files: the five shipped vehicle types load and differ as
// intended; a bad file is refused with a reason and changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vehicle/vehicle_tuning.h"

namespace {

// PARKING_ASSET_DIR has to expand to something a path can be built from; the shipped tunings are
// read from its vehicles subfolder.
const std::filesystem::path kAssets = PARKING_ASSET_DIR;

// Loads one shipped tuning by its file name without the extension. An empty string from the loader
// means success. The check is EXPECT_EQ because gtest's ASSERT macros need a function returning
// void, so after a failed load the caller still gets t and carries on.
vehicle::VehicleTuning load(const std::string& name) {
    vehicle::VehicleTuning t;
    EXPECT_EQ(vehicle::loadVehicleTuning(kAssets / "vehicles" / (name + ".json"), t), "") << name;
    return t;
}

TEST(VehicleTuning, TheFiveVehicleTypesLoadAndDifferInPowerAndGrip) {
    const auto compact = load("compact");
    const auto sports = load("sports");
    const auto supercar = load("supercar");
    const auto muscle = load("muscle");
    const auto classic = load("classic_coupe");
    // Highest torque anywhere on the curve, whatever the rpm. The search starts from 0, so an
    // empty curve gives 0.
    auto peak = [](const vehicle::VehicleTuning& t) {
        float best = 0;
        for (const auto& p : t.engine.torqueCurve) best = std::max(best, p.torque);
        return best;
    };
    // These three checks form a chain: classic, compact, sports, supercar, in rising peak torque.
    // Muscle is only held above sports, so its order against supercar is left open.
    EXPECT_LT(peak(classic), peak(compact));
    EXPECT_LT(peak(compact), peak(sports));
    EXPECT_LT(peak(sports), peak(supercar));
    EXPECT_GT(peak(muscle), peak(sports));
    EXPECT_GT(supercar.tyres.rearGrip, sports.tyres.rearGrip);
    EXPECT_GT(sports.tyres.rearGrip, classic.tyres.rearGrip);
    EXPECT_EQ(compact.drivenWheels, vehicle::DrivenWheels::Front);
    EXPECT_EQ(muscle.drivenWheels, vehicle::DrivenWheels::Rear);
    for (const auto* t : {&compact, &sports, &supercar, &muscle, &classic})
        EXPECT_EQ(vehicle::checkVehicleTuning(*t), "") << t->name;
}

struct BadFile {
    const char* json;
    // Matched as a substring, so the wording around it can change without breaking the test.
    const char* reason;  // part of the message
};

TEST(VehicleTuning, BadFilesAreRefusedWithTheirReasonAndLeaveTheTuningAlone) {
    // Expected numbers are spelled as the message prints them, not as the JSON does: 1e9 comes
    // back as 1000000000.0, while 18446744073709551615, the largest unsigned 64-bit value, keeps
    // its integer digits.
    const std::vector<BadFile> cases = {
        {R"({"engine": {"idleRpm": 900, "maxRPM": 7000}})", "unknown key 'maxRPM'"},
        {R"({"brakes": {"brakeTorque": "strong"}})", "tuning.brakes.brakeTorque: must be a number"},
        {R"({"engine": {"torqueCurve": [[1000, 100], [900, 120]]}})", "must rise in rpm"},
        {R"({"gearbox": {"ratios": []}})", "at least one gear"},
        {R"({"drivenWheels": "middle"})", "\"rear\", \"front\" or \"all\""},
        {R"({"suspension": {"rollInfluence": 2}})", "rollInfluence"},
        {R"({"engine": )", "parse"},
        // Beyond float range, or beyond what any car has: the physics would end at NaN.
        {R"({"aero": {"downforce": 1e308}})", "tuning.aero.downforce: 1e+308 is outside 0.0 to 100.0"},
        {R"({"aero": {"drag": -1e308}})", "tuning.aero.drag: -1e+308 is outside"},
        {R"({"engine": {"maxRpm": 1e9}})", "tuning.engine.maxRpm: 1000000000.0 is outside 0.0 to 30000.0"},
        {R"({"engine": {"torqueCurve": [[1000, 100], [1e30, 120]]}})", "tuning.engine.torqueCurve: 1e+30 is outside"},
        {R"({"gearbox": {"ratios": [3, 1e40]}})", "tuning.gearbox.ratios: 1e+40 is outside"},
        {R"({"maxSpeed": 1e39})", "tuning.maxSpeed: 1e+39 is outside"},
        {R"({"suspension": {"maxForce": 18446744073709551615}})", "tuning.suspension.maxForce: 18446744073709551615 is outside"},
        {R"({"tyres": {"radius": -0.3}})", "tuning.tyres.radius: -0.3 is outside"},
    };
    // The process id keeps test processes running at the same time from overwriting each other's
    // file. Each case reuses the path, since opening an ofstream truncates it.
    const auto file = std::filesystem::temp_directory_path() / ("vehicle_tuning_test_" + std::to_string(::getpid()) + ".json");
    for (const BadFile& c : cases) {
        {
            // The inner block destroys the stream, which flushes and closes the file before the
            // loader reads it.
            std::ofstream out(file);
            out << c.json;
        }
        vehicle::VehicleTuning t;
        // A marker value, so that a loader resetting or replacing the tuning before it fails would
        // be noticed.
        t.name = "untouched";
        const std::string message = vehicle::loadVehicleTuning(file, t);
        EXPECT_TRUE(message.starts_with("vehicle tuning " + file.string() + ": ")) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.json << ": " << message;
        EXPECT_EQ(t.name, "untouched");
        EXPECT_EQ(t.engine.idleRpm, vehicle::EngineTuning{}.idleRpm);
    }
    std::filesystem::remove(file);

    vehicle::VehicleTuning t;
    EXPECT_NE(vehicle::loadVehicleTuning(kAssets / "vehicles" / "no_such_car.json", t).find("cannot open"), std::string::npos);
}

TEST(VehicleTuning, APartialFileKeepsTheOtherDefaults) {
    const auto file = std::filesystem::temp_directory_path() / ("vehicle_tuning_partial_" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        // The "comment" key must be accepted, although other unknown keys are refused.
        out << R"({"name": "light", "comment": "only the mass-free bits", "tyres": {"frontGrip": 1.1}, "maxSpeed": 90})";
    }
    vehicle::VehicleTuning t;
    ASSERT_EQ(vehicle::loadVehicleTuning(file, t), "");
    EXPECT_EQ(t.name, "light");
    EXPECT_FLOAT_EQ(t.tyres.frontGrip, 1.1f);
    // Only frontGrip was given, so this shows that defaults survive field by field within a
    // section, not just for sections left out.
    EXPECT_FLOAT_EQ(t.tyres.rearGrip, vehicle::TyreTuning{}.rearGrip);
    EXPECT_FLOAT_EQ(t.maxSpeed, 90);
    std::filesystem::remove(file);
}

}  // namespace
