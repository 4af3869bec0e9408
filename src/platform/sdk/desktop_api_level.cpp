/*
 * Hands out a counted handle on the one class it knows and works out the reported level when the
 * field is read, so a setting changed after opening still counts.
 */
#include "platform/sdk/desktop_api_level.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/sdk/sdk_error.h"

namespace eng::sdk {

class DesktopAndroidClasses::VersionClass : public PlatformClass {
public:
    // The handle counts itself in here and out in its destructor, so the count also falls when a
    // failed read unwinds the caller. The owner must outlive the handle.
    explicit VersionClass(DesktopAndroidClasses& owner) : owner_(owner) { ++owner_.openHandles_; }
    ~VersionClass() override { --owner_.openHandles_; }
    int getStaticInt(std::string_view field) override {
        if (field != "SDK_INT") throw SdkError("android.os.Build$VERSION has no static int " + std::string(field));
        return owner_.reportedLevel();
    }

private:
    DesktopAndroidClasses& owner_;
};

std::unique_ptr<PlatformClass> DesktopAndroidClasses::openClass(std::string_view name) {
    if (name != "android.os.Build$VERSION") throw SdkError("no platform class " + std::string(name));
    return std::make_unique<VersionClass>(*this);
}

int DesktopAndroidClasses::levelForQuality(int quality) {
    static constexpr std::array<int, 6> kLevels{19, 22, 23, 24, 25, 34};
    // Out-of-range qualities take the nearest end: -1 gives 19 and 7 gives 34.
    return kLevels[static_cast<std::size_t>(std::clamp(quality, 0, 5))];
}

bool DesktopAndroidClasses::softwareRasteriser(const std::string& renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast", "lavapipe"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

int DesktopAndroidClasses::reportedLevel() const {
    if (readFails_) throw SdkError("SDK_INT cannot be read (the read is set to fail)");
    if (chosenQuality_) return levelForQuality(*chosenQuality_);
    // Reached only without a chosen quality: quality 1 with a set level of 34 reports 22.
    if (apiLevel_) return *apiLevel_;
    // An empty renderer name contains none of the searched words, so it gives 34.
    return softwareRasteriser(renderer_) ? 23 : 34;
}

}  // namespace eng::sdk
