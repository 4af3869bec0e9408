// The ring sound. A ring passed sets PlayingDing; the next per-frame tick
// plays the sound once and clears it, so rings passed in one frame make a
// single ding.
#pragma once

#include "platform/core/component.h"

namespace eng {
class AudioSource;
}

class PlayDingSound : public eng::Component {
public:
    static bool PlayingDing;            // a ring was passed and the ding is due
    eng::AudioSource* AudSrc = nullptr;  // its own audio source, taken on the first frame

    void PlayDingOnce();  // plays the ding now

    void start() override;   // takes the source, nothing due
    void update() override;  // the due ding
};
