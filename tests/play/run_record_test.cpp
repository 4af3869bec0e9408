// The run file: what is written reads back the same, a two-minute run stays
// small, and a file cut short, with a bit flipped or of another kind is
// refused with a reason; a damaged kept best run is moved aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/device/log.h"
#include "play/run_record.h"

namespace {

namespace fs = std::filesystem;

// A run that drives like the autoplay: steering and gas change at every
// step, the brake now and then, the frames mostly 1/60 s.
RunRecord autoplayLikeRun(int steps) {
    RunRecord run;
    run.level = 5;
    run.levelFingerprint = 0x1234567890abcdefull;
    run.vehicleType = 2;
    run.vehicleName = "Player_Sports";
    run.tuningFingerprint = 42;
    run.seed = 7;
    run.gearType = 1;
    for (int i = 0; i < steps; ++i) {
        vehicle::DriveInput d;
        d.steer = 0.8f * std::sin(i * 0.01f);
        d.gas = i % 500 < 400 ? 0.3f + 0.2f * std::sin(i * 0.03f) : 0;
        d.brake = i % 500 < 400 ? 0 : 0.6f;
        run.steps.push_back(vehicle::toDriveUnits(d));
    }
    for (int i = 0; i < steps * 6 / 5; ++i) run.frameTimes.push_back(i % 997 == 0 ? 0.0171f : 1.0f / 60);
    run.presses = {{10, "KatoCanvas/GamePlayGraphics/Gears/R"}, {static_cast<std::uint32_t>(steps), "KatoCanvas/GamePlayGraphics/ParkGearButton"}};
    run.end = {RunResult::Won, 118.5f, {31.0039f, 0.4494f, 65.5816f}, 0x9072f20e99cdab45ull, 3};
    return run;
}

TEST(RunFile, WhatIsWrittenReadsBackTheSame) {
    const RunRecord run = autoplayLikeRun(3000);
    const std::vector<std::uint8_t> bytes = encodeRunRecord(run);
    RunRecord back;
    std::string error;
    ASSERT_TRUE(decodeRunRecord(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.level, run.level);
    EXPECT_EQ(back.levelFingerprint, run.levelFingerprint);
    EXPECT_EQ(back.vehicleType, run.vehicleType);
    EXPECT_EQ(back.vehicleName, run.vehicleName);
    EXPECT_EQ(back.tuningFingerprint, run.tuningFingerprint);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.gearType, run.gearType);
    EXPECT_EQ(back.steps, run.steps);
    EXPECT_EQ(back.frameTimes, run.frameTimes);
    ASSERT_EQ(back.presses.size(), 2u);
    EXPECT_EQ(back.presses[1].frame, 3000u);
    EXPECT_EQ(back.presses[1].button, run.presses[1].button);
    EXPECT_EQ(back.end.describe(5, "Player_Sports"), run.end.describe(5, "Player_Sports"));
    EXPECT_EQ(back.end.worldHash, run.end.worldHash);
}

TEST(RunFile, ATwoMinuteRunStaysWellUnderFiftyKilobytes) {
    const std::size_t size = encodeRunRecord(autoplayLikeRun(6000)).size();  // 120 s of fixed steps
    EXPECT_LT(size, 25u * 1024) << size;
}

TEST(RunFile, EveryCutAndEveryFlippedBitIsRefused) {
    const std::vector<std::uint8_t> bytes = encodeRunRecord(autoplayLikeRun(40));
    RunRecord run;
    std::string error;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        error.clear();
        EXPECT_FALSE(decodeRunRecord(bytes.data(), n, run, error)) << "cut at " << n;
        EXPECT_FALSE(error.empty());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<std::uint8_t> flipped = bytes;
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            error.clear();
            EXPECT_FALSE(decodeRunRecord(flipped.data(), flipped.size(), run, error)) << "byte " << i << " bit " << bit;
            EXPECT_FALSE(error.empty());
        }
    }
    const std::string foreign = "{\"objects\": []}";
    EXPECT_FALSE(decodeRunRecord(reinterpret_cast<const std::uint8_t*>(foreign.data()), foreign.size(), run, error));
    EXPECT_EQ(error, "not a run file");
}

// A file that passes its checksum but lies inside: counts beyond the file,
// drive inputs out of range, a level that does not exist.
TEST(RunFile, ASoundChecksumOverNonsenseIsStillRefused) {
    RunRecord run = autoplayLikeRun(10);
    run.level = 99;
    std::vector<std::uint8_t> bytes = encodeRunRecord(run);
    RunRecord back;
    std::string error;
    EXPECT_FALSE(decodeRunRecord(bytes.data(), bytes.size(), back, error));
    EXPECT_NE(error.find("the level is not 1 to 24"), std::string::npos) << error;
}

TEST(RunFile, ADamagedBestRunIsMovedAsideWithAWarning) {
    const fs::path dir = fs::temp_directory_path() / ("parking_run_file_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = bestRunFile(dir, 5);
    EXPECT_EQ(file.filename(), "best-run-level5.run");
    std::string error;
    ASSERT_TRUE(saveRunRecord(file, autoplayLikeRun(100), error)) << error;
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    eng::Log log;
    log.setConsole(false);
    RunRecord run;
    EXPECT_TRUE(loadBestRun(file, run, log));
    EXPECT_EQ(run.steps.size(), 100u);

    fs::resize_file(file, fs::file_size(file) - 3);
    EXPECT_FALSE(loadBestRun(file, run, log));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    bool warned = false;
    for (const eng::LogLine& line : log.linesSince(0))
        warned |= line.level == eng::LogLevel::Warning && line.text.find("moved aside") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(loadBestRun(file, run, log));  // none now, and no warning needed
    fs::remove_all(dir);
}

// Inputs the fuzz target once tripped on (read whole, and their middle as a
// payload under a sound checksum, as the target reads them), and the
// recorded run kept as its seed.
TEST(RunFile, TheFuzzFindingsAndTheFixtureReadCleanly) {
    for (const auto& dir : {fs::path(PARKING_TEST_DIR) / "fixtures/fuzz/run_file", fs::path(PARKING_TEST_DIR) / "fixtures/replays"}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".run") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::vector<std::uint8_t>> inputs = {bytes};
            if (bytes.size() >= 16)
                inputs.push_back(frameRunPayload(bytes.data() + 16, bytes.size() - 16 - std::min<std::size_t>(bytes.size() - 16, 8)));
            for (const auto& input : inputs) {
                RunRecord run;
                std::string error;
                if (decodeRunRecord(input.data(), input.size(), run, error)) {
                    RunRecord back;
                    const std::vector<std::uint8_t> again = encodeRunRecord(run);
                    EXPECT_TRUE(decodeRunRecord(again.data(), again.size(), back, error)) << entry.path() << ": " << error;
                } else {
                    EXPECT_FALSE(error.empty()) << entry.path();
                }
            }
        }
    }
}

}  // namespace
