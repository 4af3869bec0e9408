// A recorded level run: what decides it, and how it ended. What decides a
// run is the level, the vehicle and its tuning, the build's simulation
// version, the random seed, the length of every frame, the buttons pressed
// between frames and the drive input of every fixed step. Played back
// through the same game in any process, it reaches the same end.
//
// On disk (little-endian):
//   "PKRUN\r\n\x1a"  magic, 8 bytes
//   u32              format version (kRunFileVersion)
//   u32              payload size in bytes (at most kMaxRunPayload)
//   payload          the fields below, sizes as unsigned LEB128
//   u64              FNV-1a of the payload
// A file whose magic, version, size or checksum does not hold is refused
// whole; nothing of it is read as valid.
//
// The steps are packed by change: a token byte with one bit per drive
// value that changed, then the changes as zigzag LEB128 in 1/1024ths, or a
// zero token and a count of steps that repeat the last one. Frames are runs
// of equal frame times. The ghost's poses are deltas in milliseconds,
// millimetres and 1/16384ths. A two-minute autoplay run takes about 25 KB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "vehicle/drive_tap.h"

namespace eng {
class Log;
}

// Bump when a change to the physics, the vehicle or the level rules makes
// old runs drive differently: their replays are then refused, not played wrong.
inline constexpr std::uint32_t kSimulationVersion = 1;
inline constexpr std::uint32_t kRunFileVersion = 1;
inline constexpr std::size_t kMaxRunPayload = 8u << 20;  // bytes; a day-long run fits well within

enum class RunResult : std::uint8_t { Unfinished = 0, Won = 1, Lost = 2 };

struct RunEnd {  // how a run ended, as the game saw it at its last recorded frame
    RunResult result = RunResult::Unfinished;
    float seconds = 0;           // the level clock
    float position[3] = {0, 0, 0};  // the car's position
    std::uint64_t worldHash = 0;  // every rigid body's pose and velocities, bit for bit
    int chances = 0;

    std::string describe(int level, const std::string& vehicle) const;  // "won level 5 with Player_odi in 36.12 s, ..."
};

struct RunPress {  // a button pressed between frames
    std::uint32_t frame = 0;  // before this frame (0: before the level's first frame)
    std::string button;       // the button's object path from its root
};

struct RunPose {  // where the car was at a moment of the level clock: the ghost's track
    float time = 0;
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};  // x, y, z, w
};

inline constexpr float kPoseSeconds = 0.1f;  // of the level clock between poses

struct RunRecord {
    // What the run was played on; a replay checks these against the build.
    std::uint32_t simulationVersion = kSimulationVersion;
    std::uint32_t level = 0;
    std::uint64_t levelFingerprint = 0;   // the level's course file
    std::uint32_t vehicleType = 0;        // 1..5
    std::string vehicleName;              // the driven car's object name
    std::uint64_t tuningFingerprint = 0;  // the car's tuning and body
    std::uint64_t seed = 0;               // the level's random draws
    std::int32_t gearType = 0;            // the gear buttons' choice at the start
    // What the driver did.
    std::vector<float> frameTimes;            // the unscaled length of every frame
    std::vector<vehicle::DriveUnits> steps;   // the car's drive input at every fixed step it read one
    std::vector<RunPress> presses;            // in frame order
    RunEnd end;
    // What the ghost shows; a replay does not need it. Kept to a millimetre
    // and 1/16384 of the rotation.
    std::vector<RunPose> poses;
    std::vector<float> checkpointTimes;  // the level clock at each checkpoint reached, in order
};

std::vector<std::uint8_t> encodeRunRecord(const RunRecord& record);
// A payload under the file's magic, version, size and checksum (the fuzz
// target and its regressions reach the fields' reader this way).
std::vector<std::uint8_t> frameRunPayload(const std::uint8_t* payload, std::size_t size);
// Reads a whole file's bytes; false with the reason when they are not a sound run file.
bool decodeRunRecord(const std::uint8_t* data, std::size_t size, RunRecord& record, std::string& error);

// Writes the file atomically (a temporary beside it, flushed to disk, then
// renamed over it); false with the reason.
bool saveRunRecord(const std::filesystem::path& file, const RunRecord& record, std::string& error);
// Reads a run file; false with the reason (no file, too big, not a run file).
bool loadRunRecord(const std::filesystem::path& file, RunRecord& record, std::string& error);

// The best winning run of each level, kept in the data folder beside the progress store.
std::filesystem::path bestRunFile(const std::filesystem::path& dataDir, int level);  // DIR/best-run-level5.run
// Reads a kept best run. A damaged or foreign file is moved aside (to
// NAME.damaged) with a warning and counts as none; false when there is none.
bool loadBestRun(const std::filesystem::path& file, RunRecord& record, eng::Log& log);

// FNV-1a over bytes: the fingerprints and the checksum.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull);
