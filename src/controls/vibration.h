// Shakes its object (a camera, usually) along a sine wave: the local
// position moves and the local rotation twists by amplitudes that drop by a
// fixed factor after every full period. A shake starts on creation (when
// vibrateOnAwake), from the object's own "shake" overlay button, or from one
// of the start operations; every start first puts back the pose a running
// shake found, so shakes never pile up and the object never drifts.
#pragma once

#include <random>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class Vibration : public eng::Component {
public:
    // Designer fields.
    bool vibrateOnAwake = true;                   // shake with the designer values on creation
    eng::Vec3 startingShakeDistance{0, 0, 0};     // position amplitude per local axis
    eng::Vec4 startingRotationAmount{0, 0, 0, 0}; // added to the rotation's x, y, z; w unused
    float shakeSpeed = 60;                        // radians of phase per second
    float decreaseMultiplier = 0.5f;              // amplitude factor after each period
    int numberOfShakes = 8;                       // periods
    bool shakeContinuous = false;                 // go on after the periods, until stopped

    void awake() override;  // starts a shake when vibrateOnAwake
    void start() override;  // seeds the draws from the level's recorded run
    void onGUI() override;  // the "shake" button

    void StartShaking();    // with the designer values
    void StartShaking(eng::Vec3 shakeDistance, eng::Vec4 rotationAmount, float speed, float diminish, int numOfShakes);
    void StartShakingRandom(float minDistance, float maxDistance, float minRotationAmount, float maxRotationAmount);
    void StopShaking();     // stops and puts back the pose the shake found

private:
    eng::Routine Shake();   // the running shake, one step a frame
    void restartShake();    // stop, then start "Shake" with the actual values
    float draw(float min, float max);  // uniform in [min, max]

    eng::Vec3 actualStartingShakeDistance{0, 0, 0};
    eng::Vec4 actualStartingRotationAmount{0, 0, 0, 0};
    float actualShakeSpeed = 0;
    float actualDecreaseMultiplier = 0;
    int actualNumberOfShakes = 0;
    eng::Vec3 originalPosition{0, 0, 0};           // local pose the running shake began from
    eng::Quat originalRotation{0, 0, 0, 0};
    // Before the first shake no pose has been captured (the zero rotation is
    // not a rotation at all); stopping then leaves the object where it is.
    bool poseCaptured = false;
    std::mt19937 random_{std::random_device{}()};
};
