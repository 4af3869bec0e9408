// A short label floating on screen over a world object, drawn in the
// immediate-mode overlay in green with the font "Fonts/Squares Bold Free"
// at a size of one hundredth of the screen width. It is drawn only while
// the level is being played on screen and the object's renderer is seen
// by a camera; its box starts at the object's screen point and sits 0.06
// of the screen height above it. While its text would cross a widget of
// the display (the clock, a button, the minimap) it is not drawn.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text_style.h"

namespace eng {
class Camera;
class Font;
}  // namespace eng

class CaptionScript : public eng::Component {
public:
    static constexpr const char* kFontPath = "Fonts/Squares Bold Free";

    eng::Camera* MainCamera = nullptr;     // the camera of the object tagged "MainCamera", taken on the first frame
    std::string Name;                      // designer setting: the caption text
    eng::TextStyle Label;                  // designer setting: font, size and colour are set on the first frame
    eng::Font* Myfont = nullptr;           // loaded on the first frame
    eng::Vec3 screenPositionV3{0, 0, 0};   // the object's screen point (bottom-left origin) and depth
    eng::Vec2 screenPositionV2{0, 0};      // the same without the depth

    // The box the caption is drawn in (top-left origin pixels) for its
    // object's screen point (bottom-left origin pixels).
    static eng::Rect boxAt(eng::Vec2 screenPoint, float screenWidth, float screenHeight);

    // The box its text takes on the screen this frame (top-left origin
    // pixels); false when it is not drawn (out of view, over the display).
    bool textBoxNow(eng::Rect& text) const;

    void start() override;  // the font, the camera, the style
    void onGUI() override;  // the caption, while it shows
};
