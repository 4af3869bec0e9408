// The settings of the outside services, read from the settings file
// (settings.json in the asset folder; the README lists its keys): the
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

struct SdkSettings {
    StandInSettings adNetworkA;
    StandInSettings adNetworkB;
    AdNetworkATestIds testIds;          // network A's published test identifiers
    std::string remoteConfigUrl;        // "" = no remote configuration (its dependency check fails)
    double remoteConfigTimeoutSeconds = 5;
    std::string storeHost;              // scheme and host of the app store, e.g. "https://store.example"
    std::optional<int> androidApiLevel; // reported instead of the rasteriser rule
    bool apiLevelReadFails = false;     // the API level read raises (the failure path)
    std::optional<int> graphicsQuality; // the player's chosen quality, 0..5
};

SdkSettings readSdkSettings(const std::filesystem::path& file, Log& log);

}  // namespace eng::sdk
