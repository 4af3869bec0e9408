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

enum class AnimProperty { Position, Rotation, Scale, Color, Alpha };  // what a track drives (see "Track properties" above)

struct AnimKey {  // one keyframe of a track
    float time = 0;  // seconds from the clip's start
    float value[4]{};           // 1, 3 or 4 numbers used, by property
};

struct AnimTrack {  // one property of one object over a clip
    std::string path;           // "" = the Animator's object
    AnimProperty property = AnimProperty::Position;  // decides the key width and what is written
    std::vector<AnimKey> keys;  // by time
    bool fromCurrent = false;   // the first key's value is the pose at the clip's start
    int width() const;          // numbers per key
    void sample(float time, float out[4], const float* first = nullptr) const;  // first: replaces the first key's value
};

struct AnimClip {  // a named set of tracks played together
    std::string name;  // for logs and scripts; need not be unique
    float length = 0;           // seconds; 0 in the file = the last key's time
    bool loop = false;  // true: starts over at its end and never calls onEnd
    std::string whileBool;      // parameter that selects it; "" = the default clip
    std::string onEnd;          // "ComponentType.Operation" or ""
    std::vector<AnimTrack> tracks;  // applied in order each update
};

template <>
struct FieldValue<AnimClip, void> {  // a clip as a scene file writes it (the example above)
    static constexpr bool isReference = false;  // a clip names objects by path, resolved as it plays
    static void read(AnimClip& v, const nlohmann::json& j, ReferenceResolver&);  // unknown keys and bad values throw FieldError
    static nlohmann::json write(const AnimClip& v);  // the same shape as read takes
};

class Animator : public Component {  // plays the clip its bool parameters select on its object and the children below
public:
    std::vector<AnimClip> clips;  // in priority order: the first whose whileBool is true plays
    std::vector<std::string> parameters;  // bool parameters besides those named by clips; all start false
    float speed = 1;  // clip seconds per game second

    // Unknown parameters log a warning and change nothing (read as false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // false when unknown
    bool hasParameter(std::string_view name) const;  // declared in parameters or named by a clip

    const AnimClip* currentClip() const;  // null when none plays
    float clipTime() const { return time_; }  // seconds into the current clip
    bool clipEnded() const { return ended_; } // a non-looping clip reached its end

    void awake() override;  // declares the parameters, all false
    void onEnable() override;  // starts over: the clip the flags select plays from its beginning
    void update() override;  // picks the clip, advances its time, applies the pose, calls onEnd at the end

private:
    void choose();  // switches clips when the flags select another one
    void apply(const AnimClip& clip, float time);  // writes every track's value at that time
    void takeStartPose(const AnimClip& clip);  // remembers the current pose for fromCurrent tracks
    void finish(const AnimClip& clip);  // calls the clip's onEnd; a bad onEnd is logged, not thrown
    SceneObject* trackObject(const AnimTrack& track);  // null (logged once per path) when the child is missing

    std::vector<std::pair<std::string, bool>> bools_;  // the parameters, in declaration order
    int current_ = -1;  // index of the clip playing; -1: none
    float time_ = 0;  // see clipTime()
    bool ended_ = false;  // see clipEnded()
    std::vector<std::string> reportedMissing_;  // track paths already logged as missing
    std::vector<std::array<float, 4>> startPose_;  // per track of the current clip, for fromCurrent tracks
};

}  // namespace eng
