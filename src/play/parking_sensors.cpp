/*
 * Each update runs one chain: reversing() decides whether to measure, nearestObstacle() and
 * boxEnd() give two distances, intervalFor() turns the smaller into a beep interval, and sound()
 * acts on it. A negative distance or interval means nothing to report, and an interval of zero
 * means the tone. toneOn_ and sinceBeep_ carry the sound's state from frame to frame, and
 * onDisable() resets them.
 */
#include "play/parking_sensors.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "play/canvas_controller.h"
#include "vehicle/shared_controls.h"
#include "vehicle/vehicle_controller.h"

namespace {
constexpr const char* kBeepClip = "sensor_beep";
constexpr const char* kToneClip = "sensor_tone";
constexpr float kBoxSideMargin = 0.4f;   // the end line still counts this far beside the box
constexpr float kFacingTheEnd = 0.5f;    // cosine: the car backs roughly towards the closed end
}  // namespace

// Example with the default settings: 1.675 lies half-way between 0.35 and 3, so the interval is
// 0.1 + 0.5 * 0.7 = 0.45 seconds.
float ParkingSensors::intervalFor(float metres) const {
    if (metres < 0 || metres > range) return -1;
    if (metres <= toneDistance) return 0;
    // The lower bound keeps the divisor from shrinking to almost nothing when range and
    // toneDistance nearly coincide.
    const float t = (metres - toneDistance) / std::max(range - toneDistance, 1e-3f);
    return fastestInterval + t * (slowestInterval - fastestInterval);
}

bool ParkingSensors::reversing() const {
    if (vehicle::controls::gearType == vehicle::controls::kGearReverse) return true;
    const auto* car = gameObject().getComponentInParent<vehicle::VehicleController>();
    return car && car->reversing();
}

float ParkingSensors::nearestObstacle() const {
    eng::QueryFilter filter;
    // The rays start at the car's own bumper, so its body is left out; otherwise it could be
    // reported as the nearest obstacle.
    filter.ignoreBody = gameObject().getComponentInParent<eng::Rigidbody>();
    const eng::Vec3 back = -transform().forward();
    float nearest = -1;
    // With a spread of 1.3 the rays start 0.65 to the left, in the middle and 0.65 to the right.
    for (float side : {-0.5f, 0.0f, 0.5f}) {
        const eng::Vec3 from = transform().position() + transform().right() * (side * sensorSpread);
        if (auto hit = engine().physics().raycast(from, back, range, filter))
            if (nearest < 0 || hit->distance < nearest) nearest = hit->distance;
    }
    return nearest;
}

float ParkingSensors::boxEnd() {
    // A box that has been switched off is looked up again, so the sensors can move on to another
    // level's box.
    if (!box_ || box_->destroyed() || !box_->activeInHierarchy()) box_ = engine().find("ParkingLevelComplete");
    if (!box_) return -1;
    // In the box's frame the closed end lies across z = -boxHalfLength.
    const eng::Transform& frame = box_->transform();
    const eng::Vec3 at = frame.inverseTransformPoint(transform().position());
    const eng::Vec3 back = frame.inverseTransformDirection(-transform().forward());
    // Gives up when the car backs more than 60 degrees away from the end's direction, or when the
    // bumper is already past the end. It also keeps -back.z at 0.5 or more, so the division below
    // cannot be by zero.
    if (back.z > -kFacingTheEnd || at.z < -boxHalfLength) return -1;
    // Distance along the car's own path, not straight to the line. Example: at.z = -1.03 leaves
    // 1.6 to the end, and with back.z = -0.8 the path is 1.6 / 0.8 = 2.
    const float along = (at.z + boxHalfLength) / -back.z;
    // The path must meet the end line within 1.45 + 0.4 = 1.85 of the box's centre line, by the
    // default width.
    if (along > range || std::abs(at.x + back.x * along) > boxHalfWidth + kBoxSideMargin) return -1;
    return along;
}

void ParkingSensors::update() {
    sensing = CanvasController::GamePlayEnabled && reversing();
    distance = -1;
    if (sensing) {
        const float obstacle = nearestObstacle();
        const float end = boxEnd();
        // The -1 results are sorted out before std::min, which would otherwise pick -1 over a real
        // distance.
        distance = obstacle < 0 ? end : (end < 0 ? obstacle : std::min(obstacle, end));
    }
    // Run even when not sensing: the distance of -1 gives an interval of -1, and that is how
    // sound() learns to end a running tone.
    beepInterval = intervalFor(distance);
    sound(engine().time().deltaTime());
}

void ParkingSensors::sound(float dt) {
    if (!Sound) return;
    if (beepInterval == 0) {
        // The looping clip is started once on entering the tone; calling Play() every frame would
        // keep restarting it.
        if (!toneOn_) {
            Sound->clip = kToneClip;
            Sound->loop = true;
            Sound->Play();
            toneOn_ = true;
        }
        return;
    }
    if (toneOn_) {
        Sound->Stop();
        toneOn_ = false;
    }
    if (beepInterval < 0) {
        sinceBeep_ = 1e9f;  // the first beep comes at once when something comes into range
        return;
    }
    sinceBeep_ += dt;
    if (sinceBeep_ < beepInterval) return;
    // Set to zero rather than reduced by the interval, so the huge starting value leads to one
    // beep and not a long run of them.
    sinceBeep_ = 0;
    Sound->clip = kBeepClip;
    Sound->loop = false;
    Sound->Play();
    ++beeps;
}

void ParkingSensors::onDisable() {
    // Only the looping tone needs stopping, as a single beep ends by itself.
    if (Sound && toneOn_) Sound->Stop();
    toneOn_ = false;
    sinceBeep_ = 1e9f;
    sensing = false;
    distance = -1;
    beepInterval = -1;
}

EXPORT_COMPONENT(ParkingSensors, [](eng::TypeBuilder<ParkingSensors>& t) {
    t.field("Sound", &ParkingSensors::Sound);
    t.field("sensorSpread", &ParkingSensors::sensorSpread);
    t.field("range", &ParkingSensors::range);
    t.field("toneDistance", &ParkingSensors::toneDistance);
    t.field("slowestInterval", &ParkingSensors::slowestInterval);
    t.field("fastestInterval", &ParkingSensors::fastestInterval);
    t.field("boxHalfLength", &ParkingSensors::boxHalfLength);
    t.field("boxHalfWidth", &ParkingSensors::boxHalfWidth);
    t.field("sensing", &ParkingSensors::sensing);
    t.field("distance", &ParkingSensors::distance);
    t.field("beepInterval", &ParkingSensors::beepInterval);
    t.field("beeps", &ParkingSensors::beeps);
});
