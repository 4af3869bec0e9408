// The headless device: every request becomes an info line in the engine's
// log ("vibrate", "open URL <address>", "quit") and is recorded, so tests
// and scripts can check what the game asked for. quit() asks the running
// engine to stop.
//
// Does not support: a real vibration or browser (the windowed device adds
// them, sdl_device.h); anything of a phone beyond these requests.
#pragma once

#include <string>
#include <vector>

#include "platform/device/device.h"

namespace eng {

class Engine;

class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(Engine* engine = nullptr) : engine_(engine) {}  // null: the running engine

    void vibrate() override;
    void openURL(std::string_view url) override;
    void quit() override;

    int vibrations() const { return vibrations_; }                       // vibrate() calls so far
    const std::vector<std::string>& openedUrls() const { return urls_; } // in order
    int quitCalls() const { return quits_; }

private:
    Engine* engine();

    Engine* engine_;
    int vibrations_ = 0;
    int quits_ = 0;
    std::vector<std::string> urls_;
};

}  // namespace eng
