/*
 * Adds desktop effects to the headless device: a vibration becomes a timed camera shake plus an
 * optional rumble callback, and web addresses can go to the system's browser. vibrate only records
 * a start time, from which shakeOffset works out the offset for whatever moment it is asked about.
 */
#include "platform/sdl/sdl_device.h"

#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/device/log.h"

namespace eng::sdl {

// The engine is kept by reference, here and in the quit callback, so it must outlive the device.
SdlDevice::SdlDevice(Engine& engine, std::function<void()> rumble, bool openUrls)
    : HeadlessDevice(engine.log(), [&engine](int code) { engine.requestQuit(code); }), engine_(engine), rumble_(std::move(rumble)), openUrls_(openUrls) {}

void SdlDevice::vibrate() {
    HeadlessDevice::vibrate();
    // Unscaled time, so the shake runs on while game time is slowed or stopped; shakeOffset needs
    // its argument from the same clock. A second vibration restarts the shake at full strength.
    shakeStart_ = engine_.time().unscaledTime();
    if (rumble_) rumble_();
}

// A negative start means no shake. Each axis stays within kShakeAmplitude, and half way through
// kShakeSeconds within half of it.
Vec3 SdlDevice::shakeOffset(double now) const {
    const double t = now - shakeStart_;
    if (shakeStart_ < 0 || t < 0 || t > kShakeSeconds) return {0, 0, 0};
    // A quick buzz dying away: a few incommensurate sines, no randomness.
    const float fade = static_cast<float>(1.0 - t / kShakeSeconds);
    // Narrowed only after the subtraction in double, so a long session doesn't make the sines
    // coarse.
    const auto ft = static_cast<float>(t);
    return Vec3(std::sin(ft * 83.0f), std::sin(ft * 71.0f + 1.3f), std::sin(ft * 97.0f + 2.1f)) * kShakeAmplitude * fade;
}

void SdlDevice::openURL(std::string_view url) {
    HeadlessDevice::openURL(url);
    // Only web addresses go to the desktop; anything else could start an arbitrary program.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // The prefix test is case-sensitive, so an address starting with HTTPS in capitals is refused
    // too.
    if (!web) {
        engine_.log().warning("not opened (only http and https addresses are): " + std::string(url));
        return;
    }
    // Comes after the check, so a refused address is logged even when opening is switched off.
    if (!openUrls_) return;
    if (SDL_OpenURL(std::string(url).c_str()) != 0)
        engine_.log().warning("the address could not be opened: " + std::string(SDL_GetError()));
}

}  // namespace eng::sdl
