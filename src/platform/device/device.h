// Device and application services: vibration, opening an address in the
// browser or store, quitting, and what the application is called.
//
// Implementations: HeadlessDevice (logs and records) and the windowed
// backend's (opens addresses with the desktop, quits the window).
#pragma once

#include <string>
#include <string_view>

#include "platform/device/app_identity.h"

namespace eng {

class Device {  // the device services the game calls: vibration, opening addresses, quitting, its identity
public:
    virtual ~Device() = default;  // the engine owns the device through this base

    virtual void vibrate() = 0;                        // one short vibration
    virtual void openURL(std::string_view url) = 0;    // in the system's browser or store
    virtual void quit() = 0;                           // asks the engine to end the program after this frame

    const std::string& applicationIdentifier() const { return identifier_; }  // "com.kato.carparking"
    const std::string& productName() const { return productName_; }            // "Car Parking"
    int androidApiLevel() const { return apiLevel_; }                          // the system's API level
    // Settings, for tests and the command line.
    void setApplicationIdentifier(std::string id) { identifier_ = std::move(id); }
    void setProductName(std::string name) { productName_ = std::move(name); }  // what productName() reports from now on
    void setAndroidApiLevel(int level) { apiLevel_ = level; }  // what androidApiLevel() reports from now on

private:
    std::string identifier_ = kApplicationIdentifier;  // see applicationIdentifier()
    std::string productName_ = kProductName;  // see productName()
    int apiLevel_ = kAndroidApiLevel;  // see androidApiLevel()
};

}  // namespace eng
