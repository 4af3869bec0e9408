// Placed in a scene, reads the device's Android API level once and picks
// the graphics quality from it: 26 and up 5, 25 4, 24 3, 23 2, 20 to 22 1,
// lower 0. On the desktop the API level comes from the platform's
// stand-in, which reports the level that suits the machine or the player's
// chosen quality (platform/sdk/desktop_api_level.h).
#pragma once

#include "platform/core/component.h"

class Device_Spec : public eng::Component {
public:
    int SDK_INT = 0;  // the API level read on creation

    void awake() override;                 // reads the level and sets the quality; a failed read leaves the quality alone
    static int getSDKInt();                // "android.os.Build$VERSION" "SDK_INT"; the error goes to the caller
    static int qualityFor(int apiLevel);   // the quality level for an API level
};
