// On a parked car: the player's vehicle hitting it sets off the car's
// alarm, the sound source on the same object, for about six seconds from
// the first hit. A hit while the alarm sounds does not lengthen it. The
// alarm costs no chance by itself.
//
// The sound source is switched by its enabled flag: the designer leaves it
// disabled, with "play while enabled" on and the "car_alarm" clip looping.
#pragma once

#include "platform/core/component.h"

namespace eng {
class AudioSource;
}

class CarAlarmEnable : public eng::Component {
public:
    bool AlarmEnabled = false;  // the alarm sounds; cleared on the first frame
    float time = 0;             // seconds the alarm has sounded; back to 0 when it ends

    static constexpr float kAlarmSeconds = 6.0f;

    void start() override;                                            // silences the alarm flag
    void onCollisionEnter(const eng::Collision& collision) override;  // a hit sets it off
    void update() override;                                           // sounds it and times it

private:
    eng::AudioSource* siren() const;  // the sound source on this object, or null
};
