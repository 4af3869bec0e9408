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

class DesktopAndroidClasses : public AndroidClasses {
public:
    std::unique_ptr<PlatformClass> openClass(std::string_view name) override;

    void setReadFails(bool fails) { readFails_ = fails; }
    void setChosenQuality(std::optional<int> quality) { chosenQuality_ = quality; }
    void setApiLevel(std::optional<int> level) { apiLevel_ = level; }
    void setGraphicsRenderer(std::string name) { renderer_ = std::move(name); }  // the GL renderer string, "" without a window
    int reportedLevel() const;        // SDK_INT by the rules above (raises when the read fails)
    int openHandles() const { return openHandles_; }  // handles not yet released

    static bool softwareRasteriser(const std::string& renderer);
    static int levelForQuality(int quality);

private:
    class VersionClass;

    bool readFails_ = false;
    std::optional<int> chosenQuality_;
    std::optional<int> apiLevel_;
    std::string renderer_;
    int openHandles_ = 0;
};

}  // namespace eng::sdk
