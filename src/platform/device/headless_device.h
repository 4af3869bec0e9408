// The headless device: every request becomes an info line in the engine's
// log ("vibrate", "open URL <address>", "quit") and is recorded, so tests
// and scripts can check what the game asked for. quit() asks the engine
// that owns the device to stop, through the call it was given.
//
// Does not support: a real vibration or browser (the windowed device adds
// them, sdl_device.h); anything of a phone beyond these requests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace eng {

class Log;

class HeadlessDevice : public Device {  // the device services of a run without a window: each call is counted and logged
public:
    // The owner's log, and how to ask the owner to end the program with an exit code.
    HeadlessDevice(Log& log, std::function<void(int exitCode)> requestQuit)
        : log_(log), requestQuit_(std::move(requestQuit)) {}

    void vibrate() override;  // counted and logged as "vibrate"
    void openURL(std::string_view url) override;  // remembered and logged as "open URL ..."; nothing is opened
    void quit() override;  // counted, logged, and the engine asked to quit with code 0

    int vibrations() const { return vibrations_; }                       // vibrate() calls so far
    const std::vector<std::string>& openedUrls() const { return urls_; } // in order
    int quitCalls() const { return quits_; }  // quit() calls so far

private:
    Log& log_;  // the owner's; outlives the device
    std::function<void(int)> requestQuit_;  // may be empty: quit() is then only counted and logged
    int vibrations_ = 0;  // see vibrations()
    int quits_ = 0;  // see quitCalls()
    std::vector<std::string> urls_;  // see openedUrls()
};

}  // namespace eng
