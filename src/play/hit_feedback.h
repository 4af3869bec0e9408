// What a counted hit looks and sounds like: whenever the chances left go
// down, the screen's edge flashes red and fades, the hit sound plays and
// the hearts swell and settle. It watches the chances rather than the
// contacts, so every rule that takes a chance (traffic, obstacles) shows
// the same way; a continue that gives the chances back shows nothing.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace eng {
class AudioSource;
class Image;
class SceneObject;
}  // namespace eng

class HitFeedback : public eng::Component {
public:
    // Designer fields.
    std::vector<eng::Image*> EdgeFlash;     // the strips along the screen's edge; their alpha is driven here
    eng::SceneObject* Hearts = nullptr;     // scaled for the pulse
    eng::AudioSource* HitSound = nullptr;   // played once per counted hit
    float flashSeconds = 0.6f;              // the flash fades out over this time
    float pulseSeconds = 0.45f;             // the hearts swell and settle over this time
    float pulseScale = 1.35f;               // the hearts' largest scale

    // State, readable by scripts.
    int hits = 0;              // counted hits shown in this level
    float flashLevel = 0;      // 0 (unseen) to 1 (a hit this frame)
    float heartsScale = 1;     // the hearts' scale this frame

    void start() override;   // level start: nothing showing
    void update() override;  // watches the chances and runs the fades

private:
    int chancesSeen_ = 0;
    float sinceHit_ = 1e9f;
    void apply();
};
