// The windowed device: everything the headless device records and logs,
// and also a vibration you can see and feel (a short camera shake, and a
// rumble on any connected gamepad), and addresses opened in the desktop's
// browser.
#pragma once

#include <functional>

#include "platform/device/headless_device.h"
#include "platform/core/math.h"

namespace eng::sdl {

class SdlDevice : public HeadlessDevice {
public:
    // rumble: shakes the connected gamepads; openUrls false only logs them (tests, scripts).
    SdlDevice(Engine& engine, std::function<void()> rumble, bool openUrls);

    void vibrate() override;
    void openURL(std::string_view url) override;

    // The camera offset of the running shake at this time (seconds), or zero.
    Vec3 shakeOffset(double now) const;

    static constexpr double kShakeSeconds = 0.25;
    static constexpr float kShakeAmplitude = 0.06f;  // world units

private:
    Engine& engine_;
    std::function<void()> rumble_;
    bool openUrls_;
    double shakeStart_ = -1;
};

}  // namespace eng::sdl
