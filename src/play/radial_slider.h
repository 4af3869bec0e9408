// The parking gauge. While the gauge is shown and the level not won, every
// per-frame tick starts one more fill sequence; each running sequence adds
// frame time x 0.015 once a frame, so the fill speeds up as they pile up
// (full after about 1.5 s at 60 frames a second). Once past 1 a step sets
// it back to exactly 1, which is what the parking judge waits for.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

class RadialSlider : public eng::Component {
public:
    static float angle;   // the fill, 0..1 (one step may leave it a little above 1)
    float angleInt = 0;   // whole percent of the fill, shown in the percent text

    void start() override;   // empties the gauge
    void update() override;  // one more fill sequence while the gauge fills

private:
    eng::Routine TrackPointer();
};
