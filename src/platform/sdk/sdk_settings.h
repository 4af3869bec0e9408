// The settings of the outside services, read from the settings file
// (settings.json in the asset folder; docs/ads-and-services.md lists its keys): the
// stand-in networks' behaviour, network A's published test identifiers,
// the remote-configuration address, the store's host and the device's API
// level. A missing file gives these defaults; a broken one is logged and
// gives them too.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/ad_network_a.h"
#include "platform/sdk/stand_in_settings.h"

namespace eng {
class Log;
}

namespace eng::sdk {

// The outside services' part of settings.json; a key the file leaves out keeps its default here.
struct SdkSettings {
    StandInSettings adNetworkA;         // how the stand-in network A behaves (key adNetworkA)
    StandInSettings adNetworkB;         // the same for network B (key adNetworkB)
    AdNetworkATestIds testIds;          // network A's published test identifiers
    std::string remoteConfigUrl;        // "" = no remote configuration (its dependency check fails)
    double remoteConfigTimeoutSeconds = 5;  // for connecting, each read and the whole fetch (held to 0.1..600 s)
    std::string storeHost;              // scheme and host of the app store, e.g. "https://store.example"
    std::optional<int> androidApiLevel; // reported instead of the rasteriser rule
    bool apiLevelReadFails = false;     // the API level read raises (the failure path)
    std::optional<int> graphicsQuality; // the player's chosen quality, 0..5
};

// A missing file gives the defaults; a broken one logs an error and gives every default, not a part of the file.
SdkSettings readSdkSettings(const std::filesystem::path& file, Log& log);

}  // namespace eng::sdk
