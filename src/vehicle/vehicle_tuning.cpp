/*
 * Reads a JSON file over an existing vehicle tuning, checks the result and condenses tunings into
 * a 64-bit fingerprint. Loading runs in two stages: parse() copies the caller's tuning and lets
 * Section objects write the keys they find into the copy, holding each number to a range, then
 * checkVehicleTuning() tests the values against each other. The caller's tuning is replaced only
 * when both stages pass. Below loadVehicleTuning() a bad file travels as an exception; above it,
 * as a message string that is empty on success.
 */
#include "vehicle/vehicle_tuning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/text_file.h"

namespace vehicle {

namespace {

using nlohmann::json;

// Carries a message that begins with the path of the offending key, such as tuning.engine.idleRpm.
// loadVehicleTuning() catches it and puts the file's name in front, so it does not leave this
// source file.
struct TuningError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a car can physically have, generous enough for any car the game may
// carry (a city car to a supercar), so that a typing slip or a hostile file
// cannot hand the physics a value it turns into NaN. The paths are as the
// messages write them.
struct PhysicalRange {
    // Both ends are inclusive.
    double low, high;
};
// These ranges judge one number at a time and are looser than checkVehicleTuning(): an idleRpm of
// 0 passes here and is refused there. The keys must match the paths that nested Sections build,
// section name by section name, because a path that isn't found gets the fallback range in
// physicalNumber() instead of an error.
const std::map<std::string, PhysicalRange, std::less<>>& physicalRanges() {
    // Built once, on the first call, and shared by later lookups; std::less<> lets the map be
    // searched without first building a std::string key.
    static const std::map<std::string, PhysicalRange, std::less<>> ranges{
        {"tuning.engine.idleRpm", {0, 20000}},           {"tuning.engine.maxRpm", {0, 30000}},
        {"tuning.engine.engineBrakeTorque", {0, 10000}}, {"tuning.engine.startUpSeconds", {0, 60}},
        {"tuning.engine.torqueCurve.rpm", {0, 30000}},   {"tuning.engine.torqueCurve.torque", {0, 10000}},
        {"tuning.gearbox.ratios", {0, 50}},              {"tuning.gearbox.reverseRatio", {0, 50}},
        {"tuning.gearbox.finalDrive", {0, 50}},          {"tuning.gearbox.efficiency", {0, 1}},
        {"tuning.gearbox.shiftUpRpm", {0, 30000}},       {"tuning.gearbox.shiftDownRpm", {0, 30000}},
        {"tuning.gearbox.shiftSeconds", {0, 10}},        {"tuning.gearbox.reverseEngageSpeed", {0, 100}},
        {"tuning.gearbox.reverseEngageSeconds", {0, 10}},
        {"tuning.brakes.brakeTorque", {0, 100000}},      {"tuning.brakes.frontBias", {0, 1}},
        {"tuning.brakes.handbrakeTorque", {0, 100000}},  {"tuning.brakes.rollingResistance", {0, 1}},
        {"tuning.steering.lowSpeedAngle", {0, 80}},      {"tuning.steering.highSpeedAngle", {0, 80}},
        {"tuning.steering.highSpeed", {0, 1000}},        {"tuning.steering.rate", {0, 100}},
        {"tuning.suspension.restLength", {0, 3}},        {"tuning.suspension.travel", {0, 3}},
        {"tuning.suspension.stiffness", {0, 2000}},      {"tuning.suspension.compressionDamping", {0, 1000}},
        {"tuning.suspension.relaxationDamping", {0, 1000}}, {"tuning.suspension.maxForce", {0, 10000000}},
        {"tuning.suspension.rollInfluence", {0, 1}},     {"tuning.suspension.antiRoll", {0, 10000000}},
        {"tuning.tyres.radius", {0, 5}},                 {"tuning.tyres.frontGrip", {0, 20}},
        {"tuning.tyres.rearGrip", {0, 20}},              {"tuning.aero.drag", {0, 100}},
        {"tuning.aero.downforce", {0, 100}},             {"tuning.maxSpeed", {0, 1000}},
        {"tuning.maxReverseSpeed", {0, 500}},
    };
    return ranges;
}

// A number at `at` (a path as in the table above), inside its physical range.
float physicalNumber(const json& v, const std::string& at, const std::string& range) {
    // Checked before the conversion below, so a string or a list gets a message with its path
    // instead of an exception from the JSON library.
    if (!v.is_number()) throw TuningError(at + ": must be a number");
    const double d = v.get<double>();
    const auto& ranges = physicalRanges();
    const auto it = ranges.find(range);
    // A path with no entry in the table is still bounded, to plus or minus one million.
    const PhysicalRange r = it != ranges.end() ? it->second : PhysicalRange{-1e6, 1e6};
    // The test asks whether the number is inside and negates that, so a NaN, for which both
    // comparisons are false, is refused as well. It runs on the double, before the narrowing to
    // float, so a huge value is turned away rather than converted.
    if (!(d >= r.low && d <= r.high))
        throw TuningError(at + ": " + eng::jsonExcerpt(v) + " is outside " + eng::jsonExcerpt(r.low) + " to " +
                          eng::jsonExcerpt(r.high));
    return static_cast<float>(d);
}
// For the usual case where the path in the message is also the path of the range. The torque curve
// needs the longer form: its messages name the curve, while rpm and torque have separate ranges.
float physicalNumber(const json& v, const std::string& at) { return physicalNumber(v, at, at); }

// One JSON object section: each key maps to a reader; anything else is an error.
class Section {
public:
    // Keeps a reference to the JSON object, not a copy, so the object must outlive the Section. A
    // value of the wrong kind is refused here, before a reader is registered.
    Section(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) throw TuningError(where_ + ": must be a JSON object");
    }
    // Only registers the reader; out is written later, when run() meets the key. The lambda holds
    // this, the key pointer and a reference to out, so run() must be called on this same Section
    // while out is alive, as the chained calls do within one statement. Copying a Section would
    // leave its readers pointing at the old one.
    Section& number(const char* key, float& out) {
        readers_[key] = [this, key, &out](const json& v) {
            out = physicalNumber(v, where_ + "." + key);
        };
        return *this;
    }
    // Takes keys that aren't a single float. The reader receives the value with its full path,
    // which it can hand to a nested Section, so that tuning.brakes grows into
    // tuning.brakes.frontBias.
    Section& custom(const char* key, std::function<void(const json&, const std::string&)> read) {
        readers_[key] = [this, key, read](const json& v) { read(v, where_ + "." + key); };
        return *this;
    }
    // Walks the keys of the file, not the registered readers, so a key that is absent leaves its
    // field as it was. With idleRpm registered, {"idleRpm": 900} writes 900, while {"idleRPM":
    // 900} throws and names the unknown key. Earlier keys have been written by then, which is why
    // parse() works on a copy.
    void run() {
        for (const auto& [key, value] : j_.items()) {
            // Lets any section carry a note, of any JSON type, without a reader.
            if (key == "comment") continue;
            auto it = readers_.find(key);
            if (it == readers_.end()) throw TuningError(where_ + ": unknown key '" + key + "'");
            it->second(value);
        }
    }

private:
    const json& j_;
    std::string where_;
    std::map<std::string, std::function<void(const json&)>> readers_;
};

// Writes straight into e, which belongs to parse()'s working copy, so a throw halfway through does
// no harm to the caller's tuning.
void readEngine(const json& j, const std::string& where, EngineTuning& e) {
    Section(j, where)
        .number("idleRpm", e.idleRpm)
        .number("maxRpm", e.maxRpm)
        .number("engineBrakeTorque", e.engineBrakeTorque)
        .number("startUpSeconds", e.startUpSeconds)
        .custom("torqueCurve",
                [&e](const json& v, const std::string& at) {
                    if (!v.is_array()) throw TuningError(at + ": must be a list of [rpm, torque] pairs");
                    // The list replaces the old curve as a whole; points are not merged with it.
                    // An empty list gets through here and is refused by checkVehicleTuning(),
                    // which wants two points, and the rising order of rpm is tested there too.
                    std::vector<TorquePoint> curve;
                    for (const json& p : v) {
                        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                            throw TuningError(at + ": every point is [rpm, torque]");
                        // For a point [3000, 150], 3000 is held to the rpm range and 150 to the
                        // torque range, though both would be reported under the curve's own path.
                        curve.push_back({physicalNumber(p[0], at, at + ".rpm"), physicalNumber(p[1], at, at + ".torque")});
                    }
                    e.torqueCurve = std::move(curve);
                })
        .run();
}

void readGearbox(const json& j, const std::string& where, GearboxTuning& g) {
    Section(j, where)
        .number("reverseRatio", g.reverseRatio)
        .number("finalDrive", g.finalDrive)
        .number("efficiency", g.efficiency)
        .number("shiftUpRpm", g.shiftUpRpm)
        .number("shiftDownRpm", g.shiftDownRpm)
        .number("shiftSeconds", g.shiftSeconds)
        .number("reverseEngageSpeed", g.reverseEngageSpeed)
        .number("reverseEngageSeconds", g.reverseEngageSeconds)
        .custom("ratios",
                [&g](const json& v, const std::string& at) {
                    if (!v.is_array()) throw TuningError(at + ": must be a list of numbers");
                    std::vector<float> ratios;
                    for (const json& r : v) {
                        // Each ratio is held to the single range listed for the whole list, so a
                        // message names the list and shows the bad value, not its position.
                        ratios.push_back(physicalNumber(r, at));
                    }
                    // As with the torque curve, the new list replaces the old one entirely: a file
                    // with four ratios over a tuning with six leaves four gears.
                    g.ratios = std::move(ratios);
                })
        .run();
}

// Lays the file over start: a file holding only {"maxSpeed": 180} yields start with that one value
// changed. The result has passed the single-number ranges but not yet the rules between values.
VehicleTuning parse(const json& doc, const VehicleTuning& start) {
    VehicleTuning t = start;
    Section(doc, "tuning")
        .custom("name",
                [&t](const json& v, const std::string& at) {
                    if (!v.is_string()) throw TuningError(at + ": must be a string");
                    t.name = v.get<std::string>();
                })
        .custom("engine", [&t](const json& v, const std::string& at) { readEngine(v, at, t.engine); })
        .custom("gearbox", [&t](const json& v, const std::string& at) { readGearbox(v, at, t.gearbox); })
        .custom("drivenWheels",
                [&t](const json& v, const std::string& at) {
                    // A value that isn't a string ends in the same error as an unknown word. The
                    // match is case-sensitive, so "Rear" is refused.
                    const std::string s = v.is_string() ? v.get<std::string>() : "";
                    if (s == "rear") t.drivenWheels = DrivenWheels::Rear;
                    else if (s == "front") t.drivenWheels = DrivenWheels::Front;
                    else if (s == "all") t.drivenWheels = DrivenWheels::All;
                    else throw TuningError(at + ": must be \"rear\", \"front\" or \"all\"");
                })
        .custom("brakes",
                [&t](const json& v, const std::string& at) {
                    Section(v, at)
                        .number("brakeTorque", t.brakes.brakeTorque)
                        .number("frontBias", t.brakes.frontBias)
                        .number("handbrakeTorque", t.brakes.handbrakeTorque)
                        .number("rollingResistance", t.brakes.rollingResistance)
                        .number("coastDeceleration", t.brakes.coastDeceleration)
                        .run();
                })
        .custom("steering",
                [&t](const json& v, const std::string& at) {
                    Section(v, at)
                        .number("lowSpeedAngle", t.steering.lowSpeedAngle)
                        .number("highSpeedAngle", t.steering.highSpeedAngle)
                        .number("highSpeed", t.steering.highSpeed)
                        .number("rate", t.steering.rate)
                        .run();
                })
        .custom("suspension",
                [&t](const json& v, const std::string& at) {
                    Section(v, at)
                        .number("restLength", t.suspension.restLength)
                        .number("travel", t.suspension.travel)
                        .number("stiffness", t.suspension.stiffness)
                        .number("compressionDamping", t.suspension.compressionDamping)
                        .number("relaxationDamping", t.suspension.relaxationDamping)
                        .number("maxForce", t.suspension.maxForce)
                        .number("rollInfluence", t.suspension.rollInfluence)
                        .number("antiRoll", t.suspension.antiRoll)
                        .run();
                })
        .custom("tyres",
                [&t](const json& v, const std::string& at) {
                    Section(v, at)
                        .number("radius", t.tyres.radius)
                        .number("frontGrip", t.tyres.frontGrip)
                        .number("rearGrip", t.tyres.rearGrip)
                        .run();
                })
        .custom("aero",
                [&t](const json& v, const std::string& at) {
                    Section(v, at).number("drag", t.aero.drag).number("downforce", t.aero.downforce).run();
                })
        .custom("maxSpeed",
                [&t](const json& v, const std::string& at) {
                    t.maxSpeed = physicalNumber(v, at);
                })
        .custom("maxReverseSpeed",
                [&t](const json& v, const std::string& at) {
                    t.maxReverseSpeed = physicalNumber(v, at);
                })
        .run();
    return t;
}

}  // namespace

// Blends linearly from lowSpeedAngle at standstill to highSpeedAngle at highSpeed and holds that
// angle beyond it. With 40 and 10 degrees and a highSpeed of 100, a speed of 50 gives t = 0.5 and
// 40 - 30 * 0.5 = 25 degrees. The sign of the speed is dropped, so reversing is limited in the
// same way. highSpeed must be above zero, which checkVehicleTuning() demands.
float SteeringTuning::limitAt(float speedKmh) const {
    const float t = std::clamp(std::abs(speedKmh) / highSpeed, 0.0f, 1.0f);
    return lowSpeedAngle + (highSpeedAngle - lowSpeedAngle) * t;
}

// Returns the first problem found, or an empty string when the tuning passes. Most conditions are
// written as a negated requirement, !(x > 0) rather than x <= 0, because each comparison with NaN
// is false and the negated form therefore refuses it. Keep that form when adding a rule.
std::string checkVehicleTuning(const VehicleTuning& t) {
    auto finite = [](float v) { return std::isfinite(v); };
    const auto& e = t.engine;
    if (e.torqueCurve.size() < 2) return "engine.torqueCurve needs at least two points";
    for (std::size_t i = 0; i < e.torqueCurve.size(); ++i) {
        const TorquePoint& p = e.torqueCurve[i];
        // The torque test is a plain comparison that NaN would slip through, so the finite tests
        // have to stand beside it.
        if (!finite(p.rpm) || !finite(p.torque) || p.torque < 0) return "engine.torqueCurve holds a bad point";
        // Two points at the same rpm are refused too, so neighbouring points have a gap above zero
        // between them.
        if (i > 0 && p.rpm <= e.torqueCurve[i - 1].rpm) return "engine.torqueCurve must rise in rpm";
    }
    if (!(e.idleRpm > 0) || !(e.maxRpm > e.idleRpm)) return "engine needs 0 < idleRpm < maxRpm";
    if (!(e.startUpSeconds >= 0) || !(e.engineBrakeTorque >= 0)) return "engine times and torques must not be negative";
    const auto& g = t.gearbox;
    if (g.ratios.empty()) return "gearbox.ratios needs at least one gear";
    for (float r : g.ratios)
        if (!(r > 0)) return "gearbox.ratios must be positive";
    if (!(g.reverseRatio > 0) || !(g.finalDrive > 0)) return "gearbox ratios must be positive";
    if (!(g.efficiency > 0 && g.efficiency <= 1)) return "gearbox.efficiency must lie in (0, 1]";
    // Equal shift points are refused as well, which leaves a band of rpm between shifting down and
    // shifting up.
    if (!(g.shiftUpRpm > g.shiftDownRpm) || !(g.shiftDownRpm > 0)) return "gearbox needs 0 < shiftDownRpm < shiftUpRpm";
    // The two times may be zero, for an immediate change; reverseEngageSpeed must be above zero.
    if (!(g.shiftSeconds >= 0) || !(g.reverseEngageSpeed > 0) || !(g.reverseEngageSeconds >= 0))
        return "gearbox times and speeds must not be negative";
    const auto& b = t.brakes;
    if (!(b.brakeTorque >= 0) || !(b.handbrakeTorque >= 0) || !(b.rollingResistance >= 0) || !(b.coastDeceleration >= 0))
        return "brake torques must not be negative";
    if (!(b.frontBias >= 0 && b.frontBias <= 1)) return "brakes.frontBias must lie in [0, 1]";
    const auto& s = t.steering;
    // 35 and 8 degrees pass, 8 and 35 do not: the limit may shrink with speed or stay level, but
    // not grow. The bound of 80 is exclusive here, though the range table lets exactly 80 through.
    if (!(s.lowSpeedAngle > 0 && s.lowSpeedAngle < 80) || !(s.highSpeedAngle > 0 && s.highSpeedAngle <= s.lowSpeedAngle))
        return "steering angles must satisfy 0 < highSpeedAngle <= lowSpeedAngle < 80";
    if (!(s.highSpeed > 0) || !(s.rate > 0)) return "steering.highSpeed and steering.rate must be positive";
    const auto& su = t.suspension;
    if (!(su.restLength > 0) || !(su.travel > 0) || !(su.stiffness > 0) || !(su.maxForce > 0))
        return "suspension lengths, stiffness and maxForce must be positive";
    if (!(su.compressionDamping >= 0) || !(su.relaxationDamping >= 0) || !(su.antiRoll >= 0) ||
        !(su.rollInfluence >= 0 && su.rollInfluence <= 1))
        return "suspension damping and antiRoll must not be negative, rollInfluence in [0, 1]";
    if (!(t.tyres.radius > 0.05f) || !(t.tyres.frontGrip > 0) || !(t.tyres.rearGrip > 0))
        return "tyres need a radius above 0.05 m and positive grip";
    if (!(t.aero.drag >= 0) || !(t.aero.downforce >= 0)) return "aero values must not be negative";
    if (!(t.maxSpeed > 0) || !(t.maxReverseSpeed > 0)) return "maxSpeed and maxReverseSpeed must be positive";
    return "";
}

// tuning is both the base for keys the file leaves out and the place for the result. Loading two
// files in turn therefore stacks the second on the first. On failure it keeps its old values and
// the returned message names the file.
std::string loadVehicleTuning(const std::filesystem::path& file, VehicleTuning& tuning) {
    const std::string named = "vehicle tuning " + eng::printablePath(file) + ": ";
    json doc;
    std::string error;
    if (!eng::readJsonFile(file, doc, error)) return named + error;
    try {
        VehicleTuning read = parse(doc, tuning);
        // Checks the merged tuning, not the file alone, so a file can fail through a value it
        // doesn't set: a new idleRpm above the maxRpm inherited from the base is refused.
        if (const std::string problem = checkVehicleTuning(read); !problem.empty()) return named + problem;
        tuning = std::move(read);
        return "";
    } catch (const TuningError& e) {
        return named + e.what();
    } catch (const json::exception& e) {
        return named + eng::excerpt(e.what(), 160);
    }
}

namespace {

// A running 64-bit FNV-1a hash: each byte is XORed in and the result multiplied, with unsigned
// overflow wrapping by design. The order of the add() calls is thus part of the result.
struct TuningHash {
    std::uint64_t value = 14695981039346656037ull;
    // Hashes the float's stored bytes, not its numeric value, so the slightest change of a number
    // counts, and 0.0 and -0.0 differ although they compare equal. The bytes go in as they lie in
    // memory, so the result also depends on the machine's byte order.
    void add(float f) {
        unsigned char bytes[sizeof f];
        std::memcpy(bytes, &f, sizeof f);
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
    void add(int i) { add(static_cast<float>(i)); }
};

}  // namespace

// Gives equal tunings the same number on the same platform. Adding, removing or reordering an
// add() changes the fingerprints of unchanged tunings, so those kept from before would no longer
// match. The name is not hashed, so renaming a car keeps its fingerprint.
std::uint64_t tuningFingerprint(const VehicleTuning& t) {
    TuningHash h;
    const EngineTuning& e = t.engine;
    for (float f : {e.idleRpm, e.maxRpm, e.engineBrakeTorque, e.startUpSeconds}) h.add(f);
    for (const TorquePoint& p : e.torqueCurve) {
        h.add(p.rpm);
        h.add(p.torque);
    }
    const GearboxTuning& g = t.gearbox;
    for (float r : g.ratios) h.add(r);
    for (float f : {g.reverseRatio, g.finalDrive, g.efficiency, g.shiftUpRpm, g.shiftDownRpm, g.shiftSeconds,
                    g.reverseEngageSpeed, g.reverseEngageSeconds})
        h.add(f);
    // Hashes the enum's numeric value, so reordering the DrivenWheels enumerators can change
    // fingerprints.
    h.add(static_cast<int>(t.drivenWheels));
    const BrakeTuning& b = t.brakes;
    for (float f : {b.brakeTorque, b.frontBias, b.handbrakeTorque, b.rollingResistance}) h.add(f);
    const SteeringTuning& s = t.steering;
    for (float f : {s.lowSpeedAngle, s.highSpeedAngle, s.highSpeed, s.rate}) h.add(f);
    const SuspensionTuning& u = t.suspension;
    for (float f : {u.restLength, u.travel, u.stiffness, u.compressionDamping, u.relaxationDamping, u.maxForce,
                    u.rollInfluence, u.antiRoll})
        h.add(f);
    for (float f : {t.tyres.radius, t.tyres.frontGrip, t.tyres.rearGrip, t.aero.drag, t.aero.downforce, t.maxSpeed,
                    t.maxReverseSpeed})
        h.add(f);
    return h.value;
}

}  // namespace vehicle
