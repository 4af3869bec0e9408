/*
 * Plays keyframe clips on an object and its children. Reading a clip from JSON validates it, sorts
 * its keys and settles its length. Each update then picks a clip from the bool flags, advances the
 * clock, samples the tracks and writes the values into transforms or image and text colours. A
 * clip that does not loop holds its last pose and may call one operation on the object. Switching
 * clips renews the clock, the ended mark and the start pose together.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace eng {

namespace {
// Reading casts the index of a name to AnimProperty and writing indexes by the enum value, so both
// orders must stay the same.
constexpr const char* kPropertyNames[] = {"position", "rotation", "scale", "color", "alpha"};

// "Type.Operation" of an operation without argument, or null with a reason.
const OperationInfo* endCall(const std::string& call, const ComponentType*& type, std::string& why) {
    // The last dot splits the name: "Panel.Hide" means type Panel, operation Hide. Without a dot
    // the type is null.
    const auto dot = call.rfind('.');
    type = dot == std::string::npos ? nullptr : ComponentRegistry::instance().find(std::string_view(call).substr(0, dot));
    if (!type) {
        why = "\"" + call + "\" does not name a component type and operation";
        return nullptr;
    }
    const OperationInfo* op = type->findOperation(std::string_view(call).substr(dot + 1));
    if (!op) why = type->name + " has no operation \"" + call.substr(dot + 1) + "\"";
    else if (op->takesInt) why = "\"" + call + "\" takes an argument; an animation end passes none";
    return op && !op->takesInt ? op : nullptr;
}

// Fills one number for alpha, four for a colour and three otherwise; the counts must agree with
// AnimTrack::width(), which sets how many are sampled.
void readKeyValue(AnimKey& key, const nlohmann::json& v, AnimProperty property, ReferenceResolver& r) {
    if (property == AnimProperty::Alpha) {
        key.value[0] = jsonNumber(v);
    } else if (property == AnimProperty::Color) {
        Color c;
        FieldValue<Color>::read(c, v, r);
        key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
    } else {
        const auto n = jsonNumbers(v, 3);
        std::copy(n.begin(), n.end(), key.value);
    }
}

// Throws on a key outside the list, so that a misspelled setting is not silently ignored.
// "comment" is accepted at every level.
void checkKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const char* what) {
    for (const auto& [key, value] : j.items())
        if (key != "comment" &&
            std::find_if(allowed.begin(), allowed.end(), [&name = key](const char* a) { return name == a; }) == allowed.end())
            throw FieldError(std::string("unknown ") + what + " key '" + key + "'");
}
}  // namespace

int AnimTrack::width() const {
    switch (property) {
        case AnimProperty::Alpha: return 1;
        case AnimProperty::Color: return 4;
        default: return 3;
    }
}

void AnimTrack::sample(float time, float out[4], const float* first) const {
    const int n = width();
    if (keys.empty()) return;
    auto valueOf = [&](const AnimKey& k) { return first && &k == &keys.front() ? first : k.value; };
    if (time <= keys.front().time || keys.size() == 1) {
        std::copy(valueOf(keys.front()), valueOf(keys.front()) + n, out);
        return;
    }
    if (time >= keys.back().time) {
        std::copy(keys.back().value, keys.back().value + n, out);
        return;
    }
    // Finds the first key strictly later than time. The returns above leave time between the first
    // and last key, so next and next - 1 both exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const float* b = valueOf(*next);
    const float* a = valueOf(*(next - 1));
    const float span = next->time - (next - 1)->time;
    const float u = span > 0 ? (time - (next - 1)->time) / span : 1.0f;
    for (int i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * u;
}

void FieldValue<AnimClip, void>::read(AnimClip& v, const nlohmann::json& j, ReferenceResolver& r) {
    if (!j.is_object()) fieldTypeError("a clip {\"name\": ..., \"tracks\": [...]}", j);
    checkKeys(j, {"name", "length", "loop", "whileBool", "onEnd", "tracks"}, "clip");
    v = AnimClip{};
    if (j.contains("name")) FieldValue<std::string>::read(v.name, j["name"], r);
    if (j.contains("length")) FieldValue<float>::read(v.length, j["length"], r);
    if (j.contains("loop")) FieldValue<bool>::read(v.loop, j["loop"], r);
    if (j.contains("whileBool")) FieldValue<std::string>::read(v.whileBool, j["whileBool"], r);
    if (j.contains("onEnd")) FieldValue<std::string>::read(v.onEnd, j["onEnd"], r);
    // Looked up already here so that a wrong name fails the read, not the end of the clip. The
    // component type must be registered by then.
    if (!v.onEnd.empty()) {
        const ComponentType* type;
        std::string why;
        if (!endCall(v.onEnd, type, why)) throw FieldError("clip \"" + v.name + "\": " + why);
    }
    float lastKey = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) fieldTypeError("a list of tracks", j["tracks"]);
        for (const auto& tj : j["tracks"]) {
            if (!tj.is_object()) fieldTypeError("a track {\"property\": ..., \"keys\": [...]}", tj);
            checkKeys(tj, {"path", "property", "keys", "fromCurrent"}, "track");
            AnimTrack track;
            if (tj.contains("path")) FieldValue<std::string>::read(track.path, tj["path"], r);
            if (tj.contains("fromCurrent")) FieldValue<bool>::read(track.fromCurrent, tj["fromCurrent"], r);
            const std::string prop = tj.value("property", "");
            const auto* it = std::find_if(std::begin(kPropertyNames), std::end(kPropertyNames),
                                          [&](const char* p) { return prop == p; });
            if (it == std::end(kPropertyNames))
                throw FieldError("clip \"" + v.name + "\": track property must be position, rotation, scale, color or alpha");
            track.property = static_cast<AnimProperty>(it - std::begin(kPropertyNames));
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                throw FieldError("clip \"" + v.name + "\": a track needs a list of keys");
            for (const auto& kj : tj["keys"]) {
                if (!kj.is_object() || !kj.contains("t") || !kj.contains("v"))
                    throw FieldError("clip \"" + v.name + "\": a key is {\"t\": seconds, \"v\": value}");
                checkKeys(kj, {"t", "v"}, "key");
                AnimKey key;
                key.time = jsonNumber(kj["t"]);
                readKeyValue(key, kj["v"], track.property, r);
                track.keys.push_back(key);
            }
            // The file may list keys in any order, but sample() searches by time. The stable sort
            // keeps keys of equal time in file order, which fixes the direction of a jump.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
            lastKey = std::max(lastKey, track.keys.back().time);
            v.tracks.push_back(std::move(track));
        }
    }
    // Without a positive length the clip lasts until its latest key: tracks ending at 0.5 and 1.2
    // give 1.2.
    if (v.length <= 0) v.length = lastKey;
}

// Alpha is written as a bare number, other values as arrays. The length is the resolved one, so a
// length left out of the source comes back explicit.
nlohmann::json FieldValue<AnimClip, void>::write(const AnimClip& v) {
    nlohmann::json tracks = nlohmann::json::array();
    for (const AnimTrack& t : v.tracks) {
        nlohmann::json keys = nlohmann::json::array();
        for (const AnimKey& k : t.keys) {
            nlohmann::json value = t.width() == 1 ? nlohmann::json(k.value[0])
                                                  : nlohmann::json(std::vector<float>(k.value, k.value + t.width()));
            keys.push_back({{"t", k.time}, {"v", value}});
        }
        nlohmann::json track = {{"path", t.path}, {"property", kPropertyNames[static_cast<int>(t.property)]}, {"keys", keys}};
        if (t.fromCurrent) track["fromCurrent"] = true;
        tracks.push_back(std::move(track));
    }
    return {{"name", v.name},           {"length", v.length}, {"loop", v.loop},
            {"whileBool", v.whileBool}, {"onEnd", v.onEnd},   {"tracks", tracks}};
}

bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
}

// Changes only the flag; the next update() switches clips through choose(), so a flag set and
// cleared between two updates has no effect. Unknown names are logged, not added.
void Animator::setBool(std::string_view name, bool value) {
    for (auto& b : bools_)
        if (b.first == name) {
            b.second = value;
            return;
        }
    engine().log().warning("Animator on " + objectPath(&gameObject()) + ": parameter '" + std::string(name) +
                           "' does not exist");
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& b : bools_)
        if (b.first == name) return b.second;
    engine().log().warning("Animator on " + objectPath(&gameObject()) + ": parameter '" + std::string(name) +
                           "' does not exist");
    return false;
}

const AnimClip* Animator::currentClip() const {
    return current_ >= 0 && current_ < static_cast<int>(clips.size()) ? &clips[current_] : nullptr;
}

void Animator::awake() {
    auto declare = [this](const std::string& name) {
        if (!name.empty() && !hasParameter(name)) bools_.emplace_back(name, false);
    };
    for (const std::string& p : parameters) declare(p);
    // Flags named only by a clip are declared too, starting false; otherwise choose() would log a
    // warning for them on every update.
    for (const AnimClip& c : clips) declare(c.whileBool);
}

void Animator::onEnable() {
    // Enabling starts the controller over, from the clip its flags select.
    current_ = -1;
    // With current_ at -1, the next choose() sees a change and takes a new start pose even for the
    // same clip. The flags keep their values.
    time_ = 0;
    ended_ = false;
}

// Flagged clips win over unflagged ones wherever they stand, and the first match wins within each
// kind. With idle (no flag) at 0 and open (flag shown) at 1, shown = true picks 1 and false picks
// 0. Without a match, nothing plays.
void Animator::choose() {
    int wanted = -1;
    for (std::size_t i = 0; i < clips.size() && wanted < 0; ++i)
        if (!clips[i].whileBool.empty() && getBool(clips[i].whileBool)) wanted = static_cast<int>(i);
    for (std::size_t i = 0; i < clips.size() && wanted < 0; ++i)
        if (clips[i].whileBool.empty()) wanted = static_cast<int>(i);
    if (wanted != current_) {
        current_ = wanted;
        time_ = 0;
        ended_ = false;
        if (const AnimClip* clip = currentClip()) takeStartPose(*clip);
    }
}

void Animator::takeStartPose(const AnimClip& clip) {
    // One slot per track in the same order, because apply() finds the slot by track index.
    startPose_.assign(clip.tracks.size(), {});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        SceneObject* o = track.fromCurrent ? trackObject(track) : nullptr;
        if (!o) continue;
        float* v = startPose_[i].data();
        const Transform& t = o->transform();
        switch (track.property) {
            case AnimProperty::Position: {
                const Vec3 p = t.localPosition();
                v[0] = p.x, v[1] = p.y, v[2] = p.z;
                break;
            }
            case AnimProperty::Rotation: {
                // The short way round to the clip's next key, whatever turn the Euler angles read as.
                const Vec3 now = t.localEulerAngles();
                const float* towards = track.keys.size() > 1 ? track.keys[1].value : track.keys[0].value;
                // With now = 350 and the next key at 10, the difference is 20 and the start
                // becomes -10: the same direction as 350, but sample() then turns 20 degrees
                // forward instead of 340 back.
                for (int a = 0; a < 3; ++a) v[a] = towards[a] - deltaAngle(now[a], towards[a]);
                break;
            }
            case AnimProperty::Scale: {
                const Vec3 s = t.localScale();
                v[0] = s.x, v[1] = s.y, v[2] = s.z;
                break;
            }
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                Color c{};
                // Image is tried before Text, as in apply(); both must pick the same component, or
                // a fade would start from the wrong colour.
                if (const Image* image = o->getComponent<Image>()) c = image->color;
                else if (const Text* text = o->getComponent<Text>()) c = text->color;
                if (track.property == AnimProperty::Alpha) v[0] = c.a;
                else v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                break;
            }
        }
    }
}

void Animator::update() {
    // Runs before the ended_ test, so that a flag change can still lead out of a finished clip.
    choose();
    const AnimClip* clip = currentClip();
    if (!clip) return;
    if (ended_) return;  // a finished clip holds its last pose
    time_ += engine().time().deltaTime() * speed;
    bool endsNow = false;
    if (clip->loop) {
        // With length 2, time 2.3 wraps to 0.3. fmod keeps the sign, so a negative speed can give
        // -0.5, which is then moved to 1.5.
        if (clip->length > 0) time_ = std::fmod(time_, clip->length);
        if (time_ < 0) time_ += clip->length;
    } else if (time_ >= clip->length) {
        time_ = clip->length;
        endsNow = true;
    }
    apply(*clip, time_);
    if (endsNow) {
        // Set before finish(), because the called operation could re-enable this component:
        // onEnable() clears ended_, and setting it afterwards would undo that restart.
        ended_ = true;
        finish(*clip);
    }
}

// An empty path means the Animator's own object. Children are looked up on each call, so one added
// later is found; a missing one is logged once per path, not on every update.
SceneObject* Animator::trackObject(const AnimTrack& track) {
    if (track.path.empty()) return &gameObject();
    SceneObject* o = gameObject().findChild(track.path);
    if (!o && std::find(reportedMissing_.begin(), reportedMissing_.end(), track.path) == reportedMissing_.end()) {
        reportedMissing_.push_back(track.path);
        engine().log().error("Animator on " + objectPath(&gameObject()) + ": no child '" + track.path + "' to animate");
    }
    return o;
}

// Later tracks overwrite earlier ones. A colour track also writes alpha, so an alpha track on the
// same object must follow it to count; an alpha track leaves red, green and blue alone.
void Animator::apply(const AnimClip& clip, float time) {
    for (const AnimTrack& track : clip.tracks) {
        SceneObject* o = trackObject(track);
        if (!o) continue;
        float v[4]{};
        const std::size_t i = static_cast<std::size_t>(&track - clip.tracks.data());
        track.sample(time, v, track.fromCurrent && i < startPose_.size() ? startPose_[i].data() : nullptr);
        Transform& t = o->transform();
        switch (track.property) {
            case AnimProperty::Position: t.setLocalPosition({v[0], v[1], v[2]}); break;
            case AnimProperty::Rotation: t.setLocalEulerAngles({v[0], v[1], v[2]}); break;
            case AnimProperty::Scale: t.setLocalScale({v[0], v[1], v[2]}); break;
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                Color* target = nullptr;
                if (Image* image = o->getComponent<Image>()) target = &image->color;
                else if (Text* text = o->getComponent<Text>()) target = &text->color;
                if (!target) break;
                if (track.property == AnimProperty::Alpha) target->a = v[0];
                else *target = {v[0], v[1], v[2], v[3]};
                break;
            }
        }
    }
}

void Animator::finish(const AnimClip& clip) {
    if (clip.onEnd.empty()) return;
    const ComponentType* type = nullptr;
    std::string why;
    const OperationInfo* op = endCall(clip.onEnd, type, why);
    // The operation runs on the Animator's own object, never on an animated child. Only here is it
    // known whether that object has the component.
    Component* target = op ? gameObject().getComponent(*type) : nullptr;
    if (!target) {
        engine().log().error("Animator on " + objectPath(&gameObject()) + ": clip \"" + clip.name + "\" ends with \"" +
                             clip.onEnd + "\", but " + (op ? "the object has no " + type->name : why));
        return;
    }
    try {
        // endCall() admits only operations without an argument, so the 0 is a filler.
        op->call(*target, 0);
    } catch (const std::exception& e) {
        engine().log().exception("Animator clip \"" + clip.name + "\" end: " + e.what(), gameObject().name());
    }
}

}  // namespace eng

using eng::Animator;

// The strings are the key names of the fields in scene files. speed scales the clock: at 2, a clip
// of one second takes half a second.
EXPORT_COMPONENT(Animator, [](eng::TypeBuilder<Animator>& t) {
    t.field("clips", &Animator::clips);
    t.field("parameters", &Animator::parameters);
    t.field("speed", &Animator::speed);
});
