// Small angle arithmetic shared by the game's cameras.
#pragma once

class Helper {
public:
    Helper() = delete;

    // Wraps the angle by whole turns into [-360, 360], then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
};
