/*
 * Swings the object around the pose it had when the shake began. Each start fills the actual
 * values and ends in restartShake, which stops any running shake, puts the pose back and launches
 * the Shake routine. Shake copies those values into its own locals, so they must be written before
 * the launch. StopShaking and Shake share the captured pose: the routine records it, and either of
 * them can restore it.
 */
#include "controls/vibration.h"

#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/ui/overlay.h"
#include "play/run_recorder.h"

namespace {
constexpr float kFullPeriod = 6.2831855f;  // 2 pi: a period ends on the first frame past it
}

void Vibration::awake() {
    if (vibrateOnAwake) StartShaking();
}

// With no recorder in the scene, the generator keeps the random_device seed it was built with.
void Vibration::start() {
    // A recorded run replays its shakes too: the level's seed starts the draws.
    if (const auto* recorder = engine().findObjectOfType<RunRecorder>(true)) random_.seed(recorder->seed());
}

void Vibration::onGUI() {
    // The button is laid out in fractions of the screen: at 1920 by 1080 it starts at (1440, 864)
    // and measures 288 by 162.
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    // Bottom right: the medium rectangle ad takes the bottom left corner.
    if (engine().overlay().button({0.75f * w, 0.8f * h, 0.15f * w, 0.15f * h}, "shake")) StartShaking();
}

void Vibration::StartShaking() {
    StartShaking(startingShakeDistance, startingRotationAmount, shakeSpeed, decreaseMultiplier, numberOfShakes);
}

void Vibration::StartShaking(eng::Vec3 shakeDistance, eng::Vec4 rotationAmount, float speed, float diminish,
                             int numOfShakes) {
    // The designer fields stay untouched, so the next start without arguments uses them again.
    actualStartingShakeDistance = shakeDistance;
    actualStartingRotationAmount = rotationAmount;
    actualShakeSpeed = speed;
    actualDecreaseMultiplier = diminish;
    actualNumberOfShakes = numOfShakes;
    restartShake();
}

void Vibration::StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount,
                                   float maxRotationAmount) {
    // Drawn in this order: distance x, y, z, then rotation x, y, z.
    actualStartingShakeDistance.x = draw(minDistance, maxDistance);
    // Each axis takes its own draw from the one generator, so adding, dropping or reordering a
    // draw changes every later value of a seeded run.
    actualStartingShakeDistance.y = draw(minDistance, maxDistance);
    actualStartingShakeDistance.z = draw(minDistance, maxDistance);
    actualStartingRotationAmount.x = draw(minRotationAmount, maxRotationAmount);
    actualStartingRotationAmount.y = draw(minRotationAmount, maxRotationAmount);
    actualStartingRotationAmount.z = draw(minRotationAmount, maxRotationAmount);
    actualStartingRotationAmount.w = 1;
    // Within a fifth of the designer value either way: a speed of 60 gives 48 to 72, a multiplier
    // of 0.5 gives 0.4 to 0.6.
    actualShakeSpeed = shakeSpeed * draw(0.8f, 1.2f);
    actualDecreaseMultiplier = decreaseMultiplier * draw(0.8f, 1.2f);
    // Both ends are included, so 8 gives 6 to 9 periods. A result of 0 or less skips the loop in
    // Shake unless shakeContinuous is set.
    actualNumberOfShakes = numberOfShakes + std::uniform_int_distribution<int>(-2, 1)(random_);
    restartShake();
}

void Vibration::StopShaking() {
    // The routine stops before the pose goes back; a step running afterwards would move the object
    // off it again.
    stopRoutine("Shake");
    if (!poseCaptured) return;
    transform().setLocalPosition(originalPosition);
    transform().setLocalRotation(originalRotation);
}

void Vibration::restartShake() {
    // Stopping first matters for the capture in Shake: without it, a pose caught in mid-swing
    // would become the new rest pose.
    StopShaking();
    startRoutine("Shake", Shake());
}

float Vibration::draw(float min, float max) {
    // A closed range: nextafter takes the upper end in.
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(random_);
}

eng::Routine Vibration::Shake() {
    eng::Transform& t = transform();
    originalPosition = t.localPosition();
    originalRotation = t.localRotation();
    poseCaptured = true;

    double hitTime = engine().time().time();
    int shake = actualNumberOfShakes;
    // The amplitudes shrink in these copies, leaving the actual values as the start gave them.
    eng::Vec3 distance = actualStartingShakeDistance;
    eng::Vec3 rotation{actualStartingRotationAmount.x, actualStartingRotationAmount.y, actualStartingRotationAmount.z};

    while (shake > 0 || shakeContinuous) {
        // The times are subtracted in double and only the small difference becomes a float, which
        // keeps the phase exact late in a long session.
        const float phase = static_cast<float>(engine().time().time() - hitTime) * actualShakeSpeed;
        const float s = std::sin(phase);
        t.setLocalPosition(originalPosition + s * distance);
        // The twist adds to the rotation's x, y and z and keeps its current w;
        // the transform makes the result a unit rotation again.
        const eng::Quat now = t.localRotation();
        t.setLocalRotation(eng::Quat(now.w, originalRotation.x + s * rotation.x, originalRotation.y + s * rotation.y,
                                     originalRotation.z + s * rotation.z));
        // At speed 60 and 60 frames a second the phase grows by 1 a frame, so the frame at 7 ends
        // the period. The count restarts from that frame's time, dropping the overshoot, and the
        // next frame has phase 1. With a multiplier of 0.5 an amplitude of 1 becomes 0.5, then
        // 0.25.
        if (phase > kFullPeriod) {
            hitTime = engine().time().time();
            distance *= actualDecreaseMultiplier;
            rotation *= actualDecreaseMultiplier;
            --shake;
        }
        co_await eng::NextFrame{};
    }
    // The last step usually leaves the object off its rest pose, since a period ends past the
    // sine's zero.
    t.setLocalPosition(originalPosition);
    t.setLocalRotation(originalRotation);
}

EXPORT_COMPONENT(Vibration, [](eng::TypeBuilder<Vibration>& t) {
    t.field("vibrateOnAwake", &Vibration::vibrateOnAwake);
    t.field("startingShakeDistance", &Vibration::startingShakeDistance);
    t.field("startingRotationAmount", &Vibration::startingRotationAmount);
    t.field("shakeSpeed", &Vibration::shakeSpeed);
    t.field("decreaseMultiplier", &Vibration::decreaseMultiplier);
    t.field("numberOfShakes", &Vibration::numberOfShakes);
    t.field("shakeContinuous", &Vibration::shakeContinuous);
    // The name has two overloads; the cast picks the one without arguments.
    t.operation("StartShaking", static_cast<void (Vibration::*)()>(&Vibration::StartShaking));
    t.operation("StopShaking", &Vibration::StopShaking);
});
