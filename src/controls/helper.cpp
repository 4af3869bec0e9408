#include "controls/helper.h"

#include <cmath>

float Helper::ClampAngle(float angle, float min, float max) {
    // Whole turns come off until the angle is within one turn either way;
    // exactly +-360 stays. fmod gives what turn-by-turn subtraction gives,
    // without looping forever on huge or infinite values.
    if (std::isfinite(angle) && (angle < -360.0f || angle > 360.0f)) {
        const float rest = std::fmod(angle, 360.0f);
        if (angle > 0) angle = rest == 0 ? 360.0f : rest;
        else angle = rest == 0 ? -360.0f : rest;
    }
    // Checked in this order so that limits set the wrong way round still give a defined answer.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}
