/*
 * Replays a kept best run as a see-through car and compares checkpoint times with it. start()
 * loads the run and builds the ghost only if every check passes; otherwise ghost_ stays null, and
 * update() then does nothing, so no split appears either. While there is a ghost, update() poses
 * it by the level clock and has noteSplit() look for new checkpoint times, leaving the text in
 * split_ for onGUI() to draw.
 */
#include "play/run_ghost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "platform/ui/overlay.h"
#include "play/run_recorder.h"
#include "play/time_calculation.h"

// Both are defined here, where eng::Material is a complete type: the header only declares it, and
// destroying the unique_ptrs in materials_ needs the full class.
RunGhost::RunGhost() = default;
RunGhost::~RunGhost() = default;

namespace {

float levelClock(eng::Engine& engine) {
    const auto* timer = engine.findObjectOfType<TimeCalculation>();
    return timer ? timer->TimeVal : 0.0f;
}

eng::Vec3 position(const RunPose& p) { return {p.position[0], p.position[1], p.position[2]}; }
// The record keeps x, y, z, w, while glm's constructor takes w first. Normalising makes up for the
// rounding of the stored components.
eng::Quat rotation(const RunPose& p) { return glm::normalize(eng::Quat(p.rotation[3], p.rotation[0], p.rotation[1], p.rotation[2])); }

}  // namespace

void RunGhost::start() {
    if (engine().store().getInt(keys::GhostHidden) == 1) return;
    const RunRecorder* recorder = engine().findObjectOfType<RunRecorder>(true);
    const auto& dir = engine().dataDir();
    if (!recorder || recorder->playingBack() || !dir) return;
    const int level = engine().store().getInt(keys::level);
    if (!loadBestRun(bestRunFile(*dir, level), best_, engine().log())) return;
    // The best run of another version of the level drove another course: no ghost.
    if (best_.level != recorder->record().level || best_.levelFingerprint != recorder->record().levelFingerprint ||
        best_.poses.empty())
        return;
    if (const eng::SceneObject* car = engine().findWithTag("Player")) buildGhost(*car);
}

// Every shown part of the car, copied as a drawing alone: the same meshes in
// the same places, in see-through copies of their materials, casting no shadow.
void RunGhost::buildGhost(const eng::SceneObject& car) {
    // The copies hang below one object in root-relative places, so pose() moves the whole ghost by
    // setting that object alone.
    ghost_ = &engine().createObject("Ghost");
    const eng::Transform& root = car.transform();
    const eng::Quat rootInverse = glm::inverse(root.rotation());
    const eng::Vec3 rootScale = root.lossyScale();
    for (eng::Renderer* part : car.getComponentsInChildren<eng::Renderer>()) {
        if (part->material && part->material->pattern == "shadow") continue;  // the car's patch of shade on the road
        const eng::Transform& t = part->transform();
        eng::SceneObject& copy = engine().createObject(part->gameObject().name(), ghost_);
        copy.transform().setLocalPosition(root.inverseTransformPoint(t.position()));
        copy.transform().setLocalRotation(rootInverse * t.rotation());
        copy.transform().setLocalScale(t.lossyScale() / rootScale);
        eng::Renderer& look = copy.addComponent<eng::Renderer>();
        look.mesh = part->mesh;
        look.size = part->size;
        look.center = part->center;
        look.castShadows = false;
        look.receiveShadows = false;
        auto material = std::make_unique<eng::Material>();
        material->name = "ghost";
        eng::Color c = part->material ? part->material->color : eng::Color{0.6f, 0.6f, 0.6f, 1};
        // Even an extreme designer value leaves the ghost faintly visible and never quite solid.
        c.a = std::clamp(opacity, 0.05f, 0.95f);
        material->color = c;
        material->emission = {0.2f, 0.4f, 0.65f, 1};  // a cold glow tells it from a real car
        // The renderer gets a plain pointer; materials_ keeps the ownership. Moving the unique_ptr
        // does not move the material, so the pointer stays good.
        look.setMaterial(material.get());
        materials_.push_back(std::move(material));
    }
    pose(0);
}

void RunGhost::pose(float clock) {
    const std::vector<RunPose>& track = best_.poses;
    // Finds the first pose later than the clock, which needs the poses in rising time order.
    // Before the first pose or past the last one the ghost stands at that end of the track.
    const auto after = std::upper_bound(track.begin(), track.end(), clock, [](float t, const RunPose& p) { return t < p.time; });
    if (after == track.begin() || after == track.end()) {
        const RunPose& p = after == track.begin() ? track.front() : track.back();
        ghost_->transform().setPositionAndRotation(position(p), rotation(p));
        return;
    }
    const RunPose& a = *(after - 1);
    const RunPose& b = *after;
    const float span = b.time - a.time;
    // The share of the way from a to b: between poses at 2.0 and 2.1 s, a clock of 2.03 gives 0.3.
    const float k = span > 0 ? std::clamp((clock - a.time) / span, 0.0f, 1.0f) : 1.0f;
    ghost_->transform().setPositionAndRotation(glm::mix(position(a), position(b), k), glm::slerp(rotation(a), rotation(b), k));
}

void RunGhost::noteSplit() {
    const RunRecorder* recorder = engine().findObjectOfType<RunRecorder>(true);
    if (!recorder) return;
    const std::vector<float>& now = recorder->record().checkpointTimes;
    // splitsSeen_ makes each checkpoint count once. Those beyond the best run's list are passed
    // over without a split, and if several arrive together the last one stays on screen.
    for (; splitsSeen_ < now.size(); ++splitsSeen_) {
        if (splitsSeen_ >= best_.checkpointTimes.size()) continue;
        const float delta = now[splitsSeen_] - best_.checkpointTimes[splitsSeen_];
        char text[32];
        std::snprintf(text, sizeof text, "%+.1f", static_cast<double>(delta));
        // Below 0.05 the text would round to "+0.0" or "-0.0", so a plain "0.0" in white takes its
        // place. Otherwise 12.3 against 13.5 gives "-1.2", ahead.
        even_ = std::abs(delta) < 0.05f;
        split_ = even_ ? "0.0" : text;
        ahead_ = delta < 0;
        // Unscaled time lets the split run out even when game time is slowed or stopped.
        splitUntil_ = engine().time().unscaledTime() + kSplitSeconds;
    }
}

void RunGhost::update() {
    if (!ghost_) return;
    pose(levelClock(engine()));
    noteSplit();
    if (!split_.empty() && engine().time().unscaledTime() > splitUntil_) split_.clear();
}

void RunGhost::onGUI() {
    if (split_.empty()) return;
    const float w = static_cast<float>(engine().screenWidth());
    eng::TextStyle style;
    style.fontSize = 26;
    style.bold = true;
    style.alignment = eng::TextAlign::MiddleLeft;
    style.color = even_ ? eng::Color{1, 1, 1, 1} : ahead_ ? eng::Color{0.3f, 0.95f, 0.4f, 1} : eng::Color{1, 0.35f, 0.3f, 1};
    engine().overlay().label({w * 0.5f + 104, 16, 140, 54}, split_, style);  // right of the timer
}

EXPORT_COMPONENT(RunGhost, [](eng::TypeBuilder<RunGhost>& t) { t.field("opacity", &RunGhost::opacity); });
