// A barrier gate: its trigger opens it when the vehicle comes in and closes
// it when the vehicle goes out, through the animation flag "OpenGate" (the
// gate's animations do the moving), with its sound each time. Any tag
// holding "Player" counts, so both the vehicle's root and its collider
// objects do. Entries and exits are not counted: the first exit of any of
// the vehicle's colliders closes the gate.
#pragma once

#include <string>

#include "platform/core/component.h"

class BarrierScript : public eng::Component {
public:
    static constexpr float kSoundDelaySeconds = 0.5f;  // the sound follows the flag by this much

    static bool isPlayerTag(const std::string& tag);   // holds "Player", letter case included

    void start() override;                             // warns when the gate has no Animator
    void onTriggerEnter(eng::Collider& other) override;  // opens
    void onTriggerExit(eng::Collider& other) override;   // closes

private:
    void setOpen(bool open);
};
