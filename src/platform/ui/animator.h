// An animation controller: bool parameters and keyframed clips written in
// the scene. The clip that plays is the first whose `whileBool` parameter
// is true, else the default clip (whileBool ""), else none (the pose stays
// as it is). A change of clip starts the new one from its beginning, and
// so does enabling the Animator. Time advances in update by the frame time
// times `speed`.
//
//   { "type": "Animator", "parameters": ["Rotate"], "clips": [
//     { "name": "Spin", "length": 4, "loop": false, "whileBool": "Rotate",
//       "onEnd": "RotatingPlatform.PlayerMakeActive",
//       "tracks": [ { "path": "Top", "property": "rotation",
//                     "keys": [ { "t": 0, "v": [0, 0, 0] }, { "t": 4, "v": [0, 180, 0] } ] } ] } ] }
//
// Track properties: "position", "rotation" (Euler degrees, interpolated
// per angle, so 0 -> 360 is a full turn), "scale" (all local, three
// numbers), "color" (of the Image, else the Text, on the track's object:
// [r, g, b, a] or "#rrggbbaa") and "alpha" (one number). "path" is "" for
// the Animator's own object or a child path. Values between keys are
// linear; before the first key and after the last they hold. A track with
// "fromCurrent": true starts from the pose its object has when the clip
// starts instead of its first key's value: a gate stopped half open closes
// from there, and a closed gate's closing clip at level start leaves it
// still. Rotations then take the short way from that pose to the next key.
// A non-looping clip stops at its end and calls "onEnd" (an operation
// without argument of a component on the Animator's object) once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/field_value.h"

namespace eng {

class SceneObject;

enum class AnimProperty { Position, Rotation, Scale, Color, Alpha };

struct AnimKey {
    float time = 0;
    float value[4]{};           // 1, 3 or 4 numbers used, by property
};

struct AnimTrack {
    std::string path;           // "" = the Animator's object
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // by time
    bool fromCurrent = false;   // the first key's value is the pose at the clip's start
    int width() const;          // numbers per key
    void sample(float time, float out[4], const float* first = nullptr) const;  // first: replaces the first key's value
};

struct AnimClip {
    std::string name;
    float length = 0;           // seconds; 0 in the file = the last key's time
    bool loop = false;
    std::string whileBool;      // parameter that selects it; "" = the default clip
    std::string onEnd;          // "ComponentType.Operation" or ""
    std::vector<AnimTrack> tracks;
};

template <>
struct FieldValue<AnimClip, void> {
    static constexpr bool isReference = false;
    static void read(AnimClip& v, const nlohmann::json& j, ReferenceResolver&);
    static nlohmann::json write(const AnimClip& v);
};

class Animator : public Component {
public:
    std::vector<AnimClip> clips;
    std::vector<std::string> parameters;  // bool parameters besides those named by clips; all start false
    float speed = 1;

    // Unknown parameters log a warning and change nothing (read as false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    const AnimClip* currentClip() const;  // null when none plays
    float clipTime() const { return time_; }  // seconds into the current clip
    bool clipEnded() const { return ended_; } // a non-looping clip reached its end

    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void choose();
    void apply(const AnimClip& clip, float time);
    void takeStartPose(const AnimClip& clip);
    void finish(const AnimClip& clip);
    SceneObject* trackObject(const AnimTrack& track);

    std::vector<std::pair<std::string, bool>> bools_;
    int current_ = -1;
    float time_ = 0;
    bool ended_ = false;
    std::vector<std::string> reportedMissing_;  // track paths already logged as missing
    std::vector<std::array<float, 4>> startPose_;  // per track of the current clip, for fromCurrent tracks
};

}  // namespace eng
