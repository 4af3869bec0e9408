// The desktop's stand-in for the Android system classes. It reports the
// API level whose graphics quality the machine can carry, by these rules,
// first match wins:
//   1. a read made to fail (a setting, for the failure path) raises SdkError;
//   2. a quality the player chose (--quality, or the settings file) reports
//      the level that picks it: 0 -> 19, 1 -> 22, 2 -> 23, 3 -> 24, 4 -> 25, 5 -> 34;
//   3. a level given in the settings file;
//   4. a software rasteriser (llvmpipe, softpipe, SwiftShader, ...) -> 23
//      (quality 2); a hardware GPU, or no window at all -> 34 (quality 5).
#pragma once

#include <optional>
#include <string>

#include "platform/sdk/api_level.h"

namespace eng::sdk {

// Knows one class, android.os.Build$VERSION, and its one field SDK_INT, reported by the rules above.
class DesktopAndroidClasses : public AndroidClasses {
public:
    std::unique_ptr<PlatformClass> openClass(std::string_view name) override;  // any other class name raises SdkError

    void setReadFails(bool fails) { readFails_ = fails; }  // rule 1 (the settings' device.apiLevelReadFails)
    void setChosenQuality(std::optional<int> quality) { chosenQuality_ = quality; }  // rule 2 (--quality, settings, menu); null: none
    void setApiLevel(std::optional<int> level) { apiLevel_ = level; }  // rule 3 (the settings' device.androidApiLevel); null: none
    void setGraphicsRenderer(std::string name) { renderer_ = std::move(name); }  // the GL renderer string, "" without a window
    int reportedLevel() const;        // SDK_INT by the rules above (raises when the read fails)
    int openHandles() const { return openHandles_; }  // handles not yet released

    static bool softwareRasteriser(const std::string& renderer);  // the renderer string names one of rule 4's rasterisers, in any case
    static int levelForQuality(int quality);  // rule 2's table; a quality outside 0..5 counts as the nearest end

private:
    class VersionClass;  // the handle openClass gives out; it counts itself in openHandles_

    bool readFails_ = false;             // rule 1 holds
    std::optional<int> chosenQuality_;   // rule 2's quality, if one was chosen
    std::optional<int> apiLevel_;        // rule 3's level, if the settings give one
    std::string renderer_;               // rule 4's GL renderer string
    int openHandles_ = 0;                // VersionClass handles alive now
};

}  // namespace eng::sdk
