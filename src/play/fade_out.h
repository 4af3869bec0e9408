// The countdown ring of the continue offer. Each time the offer shows, the
// ring starts full and loses 0.003 of its fill once a frame; the frame
// after it drops below empty the offer is declined. That is the 335th
// frame after the offer appeared, whatever the frame time: about 5.6 s at
// 60 frames a second, 11.2 s at 30. Hiding the offer stops the countdown.
#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Image;
}

class CanvasController;

class fade_out : public eng::Component {
public:
    static constexpr float kStep = 0.003f;  // fill lost per frame

    eng::Image* img = nullptr;              // its own image, taken at each enable
    float fill_amount = 1;                  // 1 (full) down to below 0
    CanvasController* MainCanvas = nullptr; // designer setting: told of the decline

    void onEnable() override;  // starts the countdown from full

private:
    eng::Routine Countdown();
};
