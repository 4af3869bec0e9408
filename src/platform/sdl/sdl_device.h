// The windowed device: everything the headless device records and logs,
// and also a vibration you can see and feel (a short camera shake, and a
// rumble on any connected gamepad), and addresses opened in the desktop's
// browser.
#pragma once

#include <functional>

#include "platform/device/headless_device.h"
#include "platform/core/math.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

// The headless device underneath still records every call, so scripts check a windowed run alike.
class SdlDevice : public HeadlessDevice {
public:
    // rumble: shakes the connected gamepads; openUrls false only logs them (tests, scripts).
    SdlDevice(Engine& engine, std::function<void()> rumble, bool openUrls);

    void vibrate() override;  // recorded; starts the camera shake and rumbles the gamepads
    void openURL(std::string_view url) override;  // recorded; only http and https go to the browser, the rest get a warning

    // The camera offset of the running shake at this time (seconds), or zero.
    Vec3 shakeOffset(double now) const;

    static constexpr double kShakeSeconds = 0.25;     // how long one vibration shakes the camera
    static constexpr float kShakeAmplitude = 0.06f;  // world units

private:
    Engine& engine_;                // its unscaled clock times the shake; its log gets the warnings
    std::function<void()> rumble_;  // may be null: no gamepad buzz
    bool openUrls_;                 // false: addresses are only recorded and logged
    double shakeStart_ = -1;        // unscaled time of the last vibration; -1: none yet
};

}  // namespace eng::sdl
