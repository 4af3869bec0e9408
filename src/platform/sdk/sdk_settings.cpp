/*
 * Reads the settings file section by section over a struct that starts with the built-in defaults.
 * Unreadable JSON, a root that is not an object and a value of the wrong type each log one warning
 * and give back the defaults, so the caller gets usable settings without handling an error.
 */
#include "platform/sdk/sdk_settings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/text_file.h"
#include "platform/device/log.h"

namespace eng::sdk {

namespace {

using nlohmann::json;

// Each fallback is the value already in s, so a missing key changes nothing. A value of the wrong
// type throws, which readSdkSettings catches. A negative cap becomes 0, which means no cap.
void readStandIn(const json& j, StandInSettings& s) {
    s.loadSeconds = j.value("loadSeconds", s.loadSeconds);
    s.fill = j.value("fill", s.fill);
    s.closeAfterSeconds = j.value("closeAfterSeconds", s.closeAfterSeconds);
    s.rewardedSeconds = j.value("rewardedSeconds", s.rewardedSeconds);
    s.skipAfterSeconds = j.value("skipAfterSeconds", s.skipAfterSeconds);
    s.interstitialCapSeconds = std::max(0.0, j.value("interstitialCapSeconds", s.interstitialCapSeconds));
}

// A missing key and an explicit null both mean not set, which stays distinct from a real 0.
std::optional<int> optionalInt(const json& j, const char* key) {
    if (!j.contains(key) || j.at(key).is_null()) return std::nullopt;
    return j.at(key).get<int>();
}

}  // namespace

SdkSettings readSdkSettings(const std::filesystem::path& file, Log& log) {
    SdkSettings s;
    json j;
    std::string error;
    if (!readJsonFile(file, j, error)) {
        log.warning(printablePath(file) + " " + error + "; the built-in settings are used");
        return s;
    }
    // Without this test an array or a bare number would pass as a file with no sections, and no
    // warning would be logged.
    if (!j.is_object()) {
        log.warning(printablePath(file) + " is not a JSON object of settings; the built-in settings are used");
        return s;
    }
    try {
        if (j.contains("adNetworkA")) {
            const json& a = j.at("adNetworkA");
            readStandIn(a, s.adNetworkA);
            if (a.contains("testIds")) {
                const json& t = a.at("testIds");
                s.testIds.application = t.value("application", "");
                s.testIds.banner = t.value("banner", "");
                s.testIds.interstitial = t.value("interstitial", "");
            }
        }
        if (j.contains("adNetworkB")) readStandIn(j.at("adNetworkB"), s.adNetworkB);
        if (j.contains("remoteConfig")) {
            const json& r = j.at("remoteConfig");
            s.remoteConfigUrl = r.value("url", "");
            s.remoteConfigTimeoutSeconds = r.value("timeoutSeconds", s.remoteConfigTimeoutSeconds);
        }
        if (j.contains("store")) s.storeHost = j.at("store").value("host", "");
        if (j.contains("device")) {
            const json& d = j.at("device");
            s.androidApiLevel = optionalInt(d, "androidApiLevel");
            s.apiLevelReadFails = d.value("apiLevelReadFails", false);
            s.graphicsQuality = optionalInt(d, "graphicsQuality");
        }
    } catch (const std::exception& e) {
        log.warning(printablePath(file) + ": bad settings file, the built-in settings are used: " + excerpt(e.what(), 160));
        // A fresh struct, because s may be half filled: with loadSeconds 3 under adNetworkA and
        // the text "high" as graphicsQuality, the 3 is already in s when the second value throws.
        return SdkSettings{};
    }
    return s;
}

}  // namespace eng::sdk
