/*
 * Records and logs each request first; quit then calls the owner's callback last, so the request
 * is already counted when the callback runs.
 */
#include "platform/device/headless_device.h"

#include "platform/device/log.h"

namespace eng {

void HeadlessDevice::vibrate() {
    ++vibrations_;
    log_.info("vibrate");
}

void HeadlessDevice::openURL(std::string_view url) {
    urls_.emplace_back(url);
    log_.info("open URL " + std::string(url));
}

void HeadlessDevice::quit() {
    ++quits_;
    log_.info("quit");
    if (requestQuit_) requestQuit_(0);
}

}  // namespace eng
