// The Android side's system classes, as far as the game reads them: a
// handle on a class (released when the handle goes, also after a failed
// read) and a static integer field of it. The game reads the API level
// from "android.os.Build$VERSION" "SDK_INT".
//
// Implementations: DesktopAndroidClasses (desktop_api_level.h).
#pragma once

#include <memory>
#include <string_view>

namespace eng::sdk {

// A handle on one Android system class, opened by its Java name.
class PlatformClass {
public:
    virtual ~PlatformClass() = default;                            // releases the handle
    virtual int getStaticInt(std::string_view field) = 0;          // raises SdkError when it cannot be read
};

// Where the game opens the system classes it reads.
class AndroidClasses {
public:
    virtual ~AndroidClasses() = default;  // the handles it opened must be gone before it
    virtual std::unique_ptr<PlatformClass> openClass(std::string_view name) = 0;  // raises SdkError for an unknown class
};

}  // namespace eng::sdk
