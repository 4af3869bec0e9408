/*
 * Records each request before looking for an engine, so counts and addresses are kept even when
 * none is running.
 */
#include "platform/device/headless_device.h"

#include "platform/core/engine.h"
#include "platform/device/log.h"

namespace eng {

// Looked up on each call, so a device made before the engine still finds it.
Engine* HeadlessDevice::engine() {
    if (engine_) return engine_;
    return Engine::exists() ? &Engine::current() : nullptr;
}

void HeadlessDevice::vibrate() {
    ++vibrations_;
    if (Engine* e = engine()) e->log().info("vibrate");
}

void HeadlessDevice::openURL(std::string_view url) {
    urls_.emplace_back(url);
    if (Engine* e = engine()) e->log().info("open URL " + std::string(url));
}

void HeadlessDevice::quit() {
    ++quits_;
    if (Engine* e = engine()) {
        e->log().info("quit");
        e->requestQuit(0);
    }
}

}  // namespace eng
