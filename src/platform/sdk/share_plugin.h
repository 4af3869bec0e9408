// The Android side's share plugin, as the game reaches it: a handle on the
// plugin class, whose static method "instance" returns the plugin object,
// whose method "ShareOnClick" hands one text to the device's share
// function. Nothing comes back. Any call may raise SdkError.
//
// Implementations: DesktopShare (desktop_share.h).
#pragma once

#include <memory>
#include <string>

namespace eng::sdk {

// The plugin object that "instance" returns; the one thing it does is share a text.
class SharePluginObject {
public:
    virtual ~SharePluginObject() = default;  // the game holds it through this base
    virtual void ShareOnClick(const std::string& text) = 0;  // shares the text as it is
};

// A handle on the plugin class; its static "instance" gives the plugin object.
class SharePluginClass {
public:
    virtual ~SharePluginClass() = default;                     // releases the handle
    virtual std::shared_ptr<SharePluginObject> instance() = 0;  // the class's static "instance"
};

}  // namespace eng::sdk
