// [SECTION] index
//   the end line         RunEnd::describe
//   writing              the byte writer and the payload's fields in order
//   reading              the bounds-checked reader, the same fields back
//   files                the atomic write, the read, the best runs kept
//
#include "play/run_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "platform/device/log.h"

namespace {

// The bytes must match exactly, so a copy whose line endings were converted on the way no longer
// passes as a run file.
constexpr char kMagic[8] = {'P', 'K', 'R', 'U', 'N', '\r', '\n', '\x1a'};
constexpr std::size_t kHeaderSize = 8 + 4 + 4;
constexpr std::size_t kChecksumSize = 8;
constexpr std::size_t kMaxName = 256;  // a button path or a vehicle name
constexpr std::uint64_t kMaxCount = 1u << 24;  // frames, steps or presses: days of play

// An index here is also a bit in a step's mask and fixes the order of the stored changes.
// Reordering driveValue() would change the meaning of files already written; readSteps() also
// relies on 3 being the steering.
constexpr int kDriveValues = 4;

std::int16_t& driveValue(vehicle::DriveUnits& u, int i) {
    switch (i) {
        case 0: return u.gas;
        case 1: return u.brake;
        case 2: return u.handbrake;
        default: return u.steer;
    }
}

// Floats are stored by their bits, so a value comes back exactly as it was, with no rounding
// through text.
std::uint32_t floatBits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float bitsFloat(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

}  // namespace

// FNV-1a: xor in a byte, then multiply by the 64-bit prime. Passing an earlier result as `hash`
// carries on over a second block as if the two were one.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// [SECTION] The end line

std::string RunEnd::describe(int level, const std::string& vehicle) const {
    // Fixed digits and a zero-padded 16-digit hash give the same end the same text, so two runs
    // can be compared by their lines.
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << (result == RunResult::Won ? "won" : result == RunResult::Lost ? "lost" : "did not finish") << " level " << level
      << " with " << (vehicle.empty() ? "no vehicle" : vehicle) << " in " << seconds << " s, " << chances
      << (chances == 1 ? " chance" : " chances") << " left, end position (";
    s.precision(4);
    s << position[0] << ", " << position[1] << ", " << position[2] << "), world hash " << std::hex << std::setw(16)
      << std::setfill('0') << worldHash;
    return s.str();
}

// [SECTION] Writing

namespace {

class ByteWriter {
public:
    std::vector<std::uint8_t> bytes;

    void u8(std::uint8_t v) { bytes.push_back(v); }
    // Lowest byte first, whatever the machine's own byte order.
    void fixed(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    // The do loop gives zero its one byte.
    void varint(std::uint64_t v) {
        do {
            std::uint8_t b = v & 0x7f;
            v >>= 7;
            if (v) b |= 0x80;
            bytes.push_back(b);
        } while (v);
    }
    // Folds the sign into the lowest bit, so small changes either way stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void signedVarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    // Longer text is cut to kMaxName bytes, the most that ByteReader::text() accepts.
    void text(const std::string& s) {
        const std::size_t n = std::min(s.size(), kMaxName);
        varint(n);
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
};

// Each step is stored as its difference from the one before. A mask byte tells which values
// changed, and their changes follow; mask 0 stands for a run of unchanged steps. Four steps with
// gas 100 after a start at 0 become mask 1, +100, then 0 and 2 for the three repeats.
void writeSteps(ByteWriter& w, const std::vector<vehicle::DriveUnits>& steps) {
    w.varint(steps.size());
    vehicle::DriveUnits last;
    for (std::size_t i = 0; i < steps.size();) {
        vehicle::DriveUnits now = steps[i];
        if (now == last) {
            std::size_t run = 1;
            while (i + run < steps.size() && steps[i + run] == last) ++run;
            w.u8(0);
            // A run has at least one step, so one less is stored; readSteps() adds it back.
            w.varint(run - 1);
            i += run;
            continue;
        }
        std::uint8_t mask = 0;
        for (int v = 0; v < kDriveValues; ++v)
            if (driveValue(now, v) != driveValue(last, v)) mask |= static_cast<std::uint8_t>(1u << v);
        w.u8(mask);
        for (int v = 0; v < kDriveValues; ++v)
            if (mask & (1u << v)) w.signedVarint(driveValue(now, v) - driveValue(last, v));
        last = now;
        ++i;
    }
}

// Equal neighbouring frame times are stored as one run: three of 0.02 and one of 0.03 become 4
// frames, 2 runs, 3 x 0.02, 1 x 0.03. The runs are counted beforehand because their number goes
// ahead of them.
void writeFrames(ByteWriter& w, const std::vector<float>& frames) {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (i == 0 || floatBits(frames[i]) != floatBits(frames[i - 1])) ++runs;
    w.varint(frames.size());
    w.varint(runs);
    for (std::size_t i = 0; i < frames.size();) {
        // Comparing bits rather than values keeps 0 and -0 apart and lets even a NaN equal itself,
        // as in the count above; both loops must agree on what a run is.
        std::size_t run = 1;
        while (i + run < frames.size() && floatBits(frames[i + run]) == floatBits(frames[i])) ++run;
        w.varint(run);
        w.fixed(floatBits(frames[i]), 4);
        i += run;
    }
}

void writeEnd(ByteWriter& w, const RunEnd& e) {
    w.u8(static_cast<std::uint8_t>(e.result));
    w.fixed(floatBits(e.seconds), 4);
    for (float p : e.position) w.fixed(floatBits(p), 4);
    w.fixed(e.worldHash, 8);
    // The varint is unsigned, so a negative count is stored as 0 rather than as a huge number.
    w.varint(static_cast<std::uint64_t>(std::max(e.chances, 0)));
}

constexpr float kPoseTimeUnit = 1000;      // milliseconds
constexpr float kPosePositionUnit = 1000;  // millimetres
// A power of two, so scaling a rotation component loses nothing by itself; only the rounding to a
// whole unit does, by 1/32768 at most.
constexpr float kPoseRotationUnit = 16384;

// Poses stay within 4 km and 70 minutes, where a float holds every unit exactly.
constexpr std::int64_t kMaxPoseUnits = std::int64_t{1} << 22;

// Rounds to the nearest unit, so 1.2346 m becomes 1235 mm. Infinite and NaN values become 0, and
// the rest is held within the limit that readPoses() checks.
std::int64_t poseUnits(float v, float unit) {
    const double x = std::isfinite(v) ? static_cast<double>(v) * unit : 0.0;
    const double limit = static_cast<double>(kMaxPoseUnits);
    return static_cast<std::int64_t>(std::llround(std::clamp(x, -limit, limit)));
}

// Each pose's seven numbers as whole units, less the last pose's.
void writePoses(ByteWriter& w, const std::vector<RunPose>& poses) {
    w.varint(poses.size());
    std::int64_t last[8] = {};
    for (const RunPose& p : poses) {
        const std::int64_t now[8] = {poseUnits(p.time, kPoseTimeUnit),         poseUnits(p.position[0], kPosePositionUnit),
                                     poseUnits(p.position[1], kPosePositionUnit), poseUnits(p.position[2], kPosePositionUnit),
                                     poseUnits(p.rotation[0], kPoseRotationUnit), poseUnits(p.rotation[1], kPoseRotationUnit),
                                     poseUnits(p.rotation[2], kPoseRotationUnit), poseUnits(p.rotation[3], kPoseRotationUnit)};
        for (int i = 0; i < 8; ++i) {
            // The differences are taken between rounded units, not floats, so the reader's running
            // sums give back the same units and no error builds up along the track. Moving from
            // 2.000 to 2.015 m stores 15, a single byte.
            w.signedVarint(now[i] - last[i]);
            last[i] = now[i];
        }
    }
    // readPoses() demands this zero and refuses the file without it.
    w.varint(0);  // the checkpoint times follow in a list of their own
}

}  // namespace

// The fields have no tags, so their order is the format: readPayload() must read them in just this
// sequence, and a change to one needs the same change to the other.
std::vector<std::uint8_t> encodeRunRecord(const RunRecord& r) {
    ByteWriter p;
    p.varint(r.simulationVersion);
    p.varint(r.level);
    p.fixed(r.levelFingerprint, 8);
    p.varint(r.vehicleType);
    p.text(r.vehicleName);
    p.fixed(r.tuningFingerprint, 8);
    p.fixed(r.seed, 8);
    p.signedVarint(r.gearType);
    writeFrames(p, r.frameTimes);
    writeSteps(p, r.steps);
    p.varint(r.presses.size());
    std::uint32_t lastFrame = 0;
    for (const RunPress& press : r.presses) {
        // The min keeps the unsigned difference from wrapping when a press is out of order. Frames
        // 10, 14, 12 are stored as 10, 4, 0 and read back as 10, 14, 14.
        p.varint(press.frame - std::min(press.frame, lastFrame));  // frames since the last press
        p.text(press.button);
        lastFrame = std::max(press.frame, lastFrame);
    }
    writeEnd(p, r.end);
    writePoses(p, r.poses);
    p.varint(r.checkpointTimes.size());
    for (float t : r.checkpointTimes) p.fixed(floatBits(t), 4);

    return frameRunPayload(p.bytes.data(), p.bytes.size());
}

// Wraps a payload as magic, format version, payload length, payload and checksum. The checksum
// covers the payload alone; the header's fields are checked one by one in decodeRunRecord().
std::vector<std::uint8_t> frameRunPayload(const std::uint8_t* payload, std::size_t size) {
    ByteWriter file;
    file.bytes.assign(kMagic, kMagic + sizeof kMagic);
    file.fixed(kRunFileVersion, 4);
    file.fixed(size, 4);
    file.bytes.insert(file.bytes.end(), payload, payload + size);
    file.fixed(fnv1a(payload, size), 8);
    return file.bytes;
}

// [SECTION] Reading

namespace {

// Every read checks the bytes left first; the first failure sticks and
// every later read returns zero.
class ByteReader {
public:
    // Only points into the caller's bytes, which must outlive the reader.
    ByteReader(const std::uint8_t* d, std::size_t n) : data_(d), size_(n) {}
    std::string error;

    bool ok() const { return error.empty(); }
    bool atEnd() const { return at_ == size_; }
    // Returns false so that a caller can fail and return in one statement. Only the first reason
    // is kept, since later failures mostly follow from it.
    bool fail(const std::string& why) {
        if (error.empty()) error = why + " (at byte " + std::to_string(at_) + ")";
        return false;
    }
    std::uint8_t u8() {
        if (!ok() || at_ >= size_) return fail("the run ends early"), 0;
        return data_[at_++];
    }
    std::uint64_t fixed(int size) {
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        return v;
    }
    // Takes ten bytes at most. After a failure u8() gives 0, whose top bit is clear, so the loop
    // ends at once.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = u8();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number runs too long");
        return 0;
    }
    // Undoes the writer's folding: 3 gives 1 ^ -1 = -2.
    std::int64_t signedVarint() {
        const std::uint64_t z = varint();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }
    // The limit also bounds what the callers' loops can add to their lists, however large the
    // number in the file.
    std::uint64_t count(const char* what) {
        const std::uint64_t n = varint();
        // Each counted thing takes a byte at least: a count beyond the bytes left is a lie.
        if (n > kMaxCount || n > size_ - at_) return fail(std::string("too many ") + what), 0;
        return n;
    }
    std::string text(const char* what) {
        const std::uint64_t n = varint();
        if (n > kMaxName || n > size_ - at_) return fail(std::string(what) + " is too long"), std::string();
        // A failed varint() gives length 0, which passes the limit above, so the error has to be
        // asked for separately.
        if (!ok()) return {};
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void readFrames(ByteReader& r, std::vector<float>& frames) {
    // The total cannot go through count(): thousands of equal frames may fill just a few bytes, so
    // it is held against kMaxCount alone.
    const std::uint64_t total = r.varint();
    const std::uint64_t runs = r.count("frame runs");
    if (total > kMaxCount) r.fail("too many frames");
    for (std::uint64_t i = 0; i < runs && r.ok(); ++i) {
        const std::uint64_t run = r.varint();
        const float dt = bitsFloat(static_cast<std::uint32_t>(r.fixed(4)));
        // frames grows only by runs that fit, so total - frames.size() cannot drop below zero. An
        // empty run is refused, as the writer makes none.
        if (run == 0 || run > total - frames.size()) r.fail("the frame runs do not add up");
        else if (!std::isfinite(dt) || dt < 0 || dt > 10) r.fail("a frame time is impossible");
        else frames.insert(frames.end(), run, dt);
    }
    // Runs that add up to too few frames show only here, after the last one.
    if (r.ok() && frames.size() != total) r.fail("the frame runs do not add up");
}

// Mirrors writeSteps(): `last` starts from the same default step and carries each value on until a
// mask bit changes it.
void readSteps(ByteReader& r, std::vector<vehicle::DriveUnits>& steps) {
    const std::uint64_t total = r.varint();
    if (total > kMaxCount) r.fail("too many steps");
    vehicle::DriveUnits last;
    while (r.ok() && steps.size() < total) {
        const std::uint8_t mask = r.u8();
        if (mask == 0) {
            const std::uint64_t repeats = r.varint() + 1;
            if (repeats > total - steps.size()) r.fail("a run of steps runs past the end");
            else steps.insert(steps.end(), repeats, last);
            continue;
        }
        // With four values a mask goes up to 15; a higher bit would stand for a value this format
        // does not have.
        if (mask >= 1u << kDriveValues) {
            r.fail("a step is not a drive input");
            break;
        }
        for (int v = 0; v < kDriveValues; ++v) {
            if (!(mask & (1u << v))) continue;
            const std::int64_t change = r.signedVarint();
            // Twice the full range is the largest real change, steering from one lock to the
            // other. Checking it first keeps the sum below from overflowing.
            if (change < -2 * vehicle::kDriveInputUnits || change > 2 * vehicle::kDriveInputUnits) {
                r.fail("a drive input is out of range");
                break;
            }
            const std::int64_t value = driveValue(last, v) + change;
            // Only the steering, index 3, may go below zero.
            const std::int64_t low = v == 3 ? -vehicle::kDriveInputUnits : 0;
            if (value < low || value > vehicle::kDriveInputUnits) {
                r.fail("a drive input is out of range");
                break;
            }
            driveValue(last, v) = static_cast<std::int16_t>(value);
        }
        // After a failure the half-read step is still added, but the outer loop then stops and
        // decodeRunRecord() drops the whole record.
        steps.push_back(last);
    }
}

void readPresses(ByteReader& r, std::vector<RunPress>& presses) {
    const std::uint64_t n = r.count("presses");
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        const std::uint64_t later = r.varint();
        // `later` is checked by itself first, so the sum cannot wrap. The frame therefore stays
        // within kMaxCount and fits the 32 bits it is cast to.
        if (later > kMaxCount || frame + later > kMaxCount) r.fail("a press lies beyond the run");
        else frame += later;
        std::string button = r.text("a button path");
        if (r.ok() && button.empty()) r.fail("a press names no button");
        presses.push_back({static_cast<std::uint32_t>(frame), std::move(button)});
    }
}

void readEnd(ByteReader& r, RunEnd& e) {
    const std::uint8_t result = r.u8();
    // Relies on Lost having the highest value in RunResult; a result added after it would be
    // refused until this check is moved on.
    if (result > static_cast<std::uint8_t>(RunResult::Lost)) r.fail("the run's result is unknown");
    e.result = static_cast<RunResult>(result);
    e.seconds = bitsFloat(static_cast<std::uint32_t>(r.fixed(4)));
    for (float& p : e.position) p = bitsFloat(static_cast<std::uint32_t>(r.fixed(4)));
    e.worldHash = r.fixed(8);
    const std::uint64_t chances = r.varint();
    if (chances > 100) r.fail("the chances left are impossible");
    e.chances = static_cast<int>(chances);
}

// Adds the stored differences up again in whole units and turns them into floats only for the
// finished pose, the reverse of writePoses().
void readPoses(ByteReader& r, std::vector<RunPose>& poses) {
    const std::uint64_t n = r.count("poses");
    std::int64_t units[8] = {};
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        for (std::int64_t& u : units) {
            const std::int64_t change = r.signedVarint();
            // A change may span the whole range, from one limit to the other, hence twice
            // kMaxPoseUnits. The sum is checked after it, so u stays small enough for the next
            // addition.
            if (change < -2 * kMaxPoseUnits || change > 2 * kMaxPoseUnits) r.fail("a pose lies out of the world");
            else u += change;
            if (u < -kMaxPoseUnits || u > kMaxPoseUnits) r.fail("a pose lies out of the world");
        }
        RunPose p;
        p.time = static_cast<float>(units[0]) / kPoseTimeUnit;
        for (int k = 0; k < 3; ++k) p.position[k] = static_cast<float>(units[1 + k]) / kPosePositionUnit;
        for (int k = 0; k < 4; ++k) p.rotation[k] = static_cast<float>(units[4 + k]) / kPoseRotationUnit;
        poses.push_back(p);
    }
    if (r.varint() != 0) r.fail("the poses are followed by something unknown");
}

void readCheckpoints(ByteReader& r, std::vector<float>& times) {
    const std::uint64_t n = r.count("checkpoints");
    for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
        const float t = bitsFloat(static_cast<std::uint32_t>(r.fixed(4)));
        if (!std::isfinite(t)) r.fail("a checkpoint time is impossible");
        times.push_back(t);
    }
}

// Reads the fields in encodeRunRecord()'s order without testing each one: the reader's first error
// sticks, later reads give zeros, and the loops stop on ok(). The result is asked for once, at the
// end.
bool readPayload(ByteReader& r, RunRecord& out) {
    out.simulationVersion = static_cast<std::uint32_t>(r.varint());
    out.level = static_cast<std::uint32_t>(r.varint());
    out.levelFingerprint = r.fixed(8);
    out.vehicleType = static_cast<std::uint32_t>(r.varint());
    out.vehicleName = r.text("the vehicle's name");
    out.tuningFingerprint = r.fixed(8);
    out.seed = r.fixed(8);
    out.gearType = static_cast<std::int32_t>(r.signedVarint());
    if (r.ok() && (out.level < 1 || out.level > 24)) r.fail("the level is not 1 to 24");
    if (r.ok() && (out.vehicleType < 1 || out.vehicleType > 5)) r.fail("the vehicle is not 1 to 5");
    readFrames(r, out.frameTimes);
    readSteps(r, out.steps);
    readPresses(r, out.presses);
    readEnd(r, out.end);
    readPoses(r, out.poses);
    readCheckpoints(r, out.checkpointTimes);
    // Leftover bytes mean that the fields were not the ones the writer stored, even if each of
    // them looked possible.
    if (r.ok() && !r.atEnd()) r.fail("bytes follow the run");
    return r.ok();
}

}  // namespace

// The checks go from the outside in: size and magic, format version, length, checksum, then the
// fields. The version comes before the checksum so that a file of another format is named as such,
// not called damaged.
bool decodeRunRecord(const std::uint8_t* data, std::size_t size, RunRecord& record, std::string& error) {
    if (size < kHeaderSize + kChecksumSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        error = "not a run file";
        return false;
    }
    ByteReader header(data + sizeof kMagic, kHeaderSize - sizeof kMagic);
    const std::uint64_t version = header.fixed(4);
    const std::uint64_t payload = header.fixed(4);
    if (version != kRunFileVersion) {
        error = "a run file of format " + std::to_string(version) + ", this build reads format " + std::to_string(kRunFileVersion);
        return false;
    }
    // The length must fit exactly: a file of 124 bytes holds 124 - 16 - 8 = 100 bytes of payload,
    // no more and no fewer.
    if (payload > kMaxRunPayload || payload != size - kHeaderSize - kChecksumSize) {
        error = "the run file is cut short or too long";
        return false;
    }
    const std::uint8_t* body = data + kHeaderSize;
    ByteReader tail(body + payload, kChecksumSize);
    if (tail.fixed(8) != fnv1a(body, payload)) {
        error = "the run file is damaged (its checksum does not match)";
        return false;
    }
    // Decoding goes into a fresh record, so the caller's stays as it was on failure, and the
    // readers start with empty lists.
    RunRecord out;
    ByteReader r(body, payload);
    if (!readPayload(r, out)) {
        error = "the run file is damaged: " + r.error;
        return false;
    }
    record = std::move(out);
    return true;
}

// [SECTION] Files

namespace {

// write() may take only part of the bytes or be interrupted by a signal, so it is called until all
// are out; an interruption alone is no failure.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string systemError() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

// Writes a temporary file beside the target, flushes it and renames it over the target. A crash on
// the way leaves the old file in place, with at most a stray .tmp next to it.
bool saveRunRecord(const std::filesystem::path& file, const RunRecord& record, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeRunRecord(record);
    const std::filesystem::path temp = file.string() + ".tmp";
    // The temporary file shares the target's folder because a rename replaces a file in one step
    // only within one file system.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp.string() + ": " + systemError();
        return false;
    }
    // The flush has to come before the rename, or a power cut could leave the new name pointing at
    // contents that had not reached the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close(), which may overwrite errno.
    const std::string why = written ? "" : systemError();
    ::close(fd);
    std::error_code ec;
    if (!written) {
        std::filesystem::remove(temp, ec);
        error = "cannot write " + temp.string() + ": " + why;
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    // The rename itself is durable once the folder is.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The outcome is not checked: the new file is already in place, so the save counts as done
    // even if the folder cannot be flushed.
    if (const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool loadRunRecord(const std::filesystem::path& file, RunRecord& record, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.string() + ": " + ec.message();
        return false;
    }
    // Checked before the buffer is made, so an oversized file is refused without taking up its
    // size in memory.
    if (size > kMaxRunPayload + kHeaderSize + kChecksumSize) {
        error = file.string() + ": too big for a run file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + file.string();
        return false;
    }
    if (!decodeRunRecord(bytes.data(), bytes.size(), record, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

std::filesystem::path bestRunFile(const std::filesystem::path& dataDir, int level) {
    return dataDir / ("best-run-level" + std::to_string(level) + ".run");
}

// A missing file is the ordinary case of no best run yet and gives false without a word. A file
// that exists but cannot be loaded, one of another format included, is renamed out of the way, so
// the next call finds none and the warning does not repeat.
bool loadBestRun(const std::filesystem::path& file, RunRecord& record, eng::Log& log) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::string error;
    if (loadRunRecord(file, record, error)) return true;
    const std::filesystem::path aside = file.string() + ".damaged";
    std::filesystem::rename(file, aside, ec);
    // ec now holds the rename's outcome, and the warning gives either why the move failed or where
    // the file went.
    log.warning(error + (ec ? "; it could not be moved aside: " + ec.message() : "; moved aside to " + aside.string()));
    return false;
}
