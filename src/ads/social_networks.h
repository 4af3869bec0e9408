// Sharing through the device's share plugin: the game's name and a link
// joined by one line feed, handed to the plugin's "ShareOnClick". A plain
// class with class-level members only; both handles are taken afresh at
// each share and kept until the next.
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/share_plugin.h"

class SocialNetworks {
public:
    static std::shared_ptr<eng::sdk::SharePluginClass> pluginClass;  // the plugin class, from the last share
    static std::shared_ptr<eng::sdk::SharePluginObject> jObject;     // the plugin object, from the last share

    // Shares title + "\n" + url, nothing after. Raises what the plugin raises.
    static void ShareURL(const std::string& title, const std::string& url);
};
