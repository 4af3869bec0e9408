// Drawing 2D things into Dear ImGui draw lists: icon textures by name,
// text boxes with the nine alignments and word wrap, tinted and partly
// filled quads, and an affine transform applied to what was just drawn
// (rotated widgets, the overlay's drawing matrix).
//
// All coordinates here are overlay pixels: origin at the top left, y down.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <imgui.h>

#include "platform/ui/image.h"
#include "platform/core/math.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/icon_art.h"
#include "platform/ui/text_style.h"

namespace eng {
class Resources;
class Log;
}  // namespace eng

namespace eng::sdl {

class UiPainter {  // what the overlay and the widgets draw with: icon textures, fonts, quads and text boxes
public:
    UiPainter(Resources& resources, Log& log);  // no GL yet: see createTextures()
    bool createTextures();            // needs the GL context; false (logged) on failure
    void destroyTextures();           // while the GL context lives
    FontCache& fonts() { return fonts_; }  // the baked fonts, rebuilt between frames by the window

    // The texture for a declared icon name (icon_art.h); "" and "white" are
    // plain white, and so is any other name, which is logged once.
    ImTextureID texture(std::string_view name, bool* known = nullptr);
    ImTextureID white() const { return whiteTexture_; }  // for plain boxes

    // A textured quad filling rect (uv 0..1 across it), tinted.
    void quad(ImDrawList& list, const Rect& rect, ImTextureID texture, Color tint) const;
    // The same with an image's fill: horizontal, vertical or radial, by amount.
    void filledQuad(ImDrawList& list, const Rect& rect, ImTextureID texture, Color tint, FillMethod method,
                    int origin, bool clockwise, float amount) const;
    // Text laid out in rect by the style: alignment, wrap at the width, font and size.
    void textBox(ImDrawList& list, const Rect& rect, std::string_view text, const TextStyle& style);
    // Maps every vertex added to the list since firstVertex through m.
    static void transformSince(ImDrawList& list, int firstVertex, const Mat3& m);
    // Rotation about a pivot, positive clockwise on the y-down screen (as Overlay's).
    static Mat3 rotationAbout(float degreesClockwise, Vec2 pivot);

    static ImU32 packColor(Color c);  // ImGui's packed colour, clamped

private:
    struct FontChoice {  // the font file a text style ends up with
        std::string file;   // the resource's file, its -Bold sibling, or the fallback face
        bool bold = false;  // the file's face is bold already
    };
    const FontChoice& fontFor(const std::string& resourcePath, bool wantBold);  // looked up once per path and weight

    Resources& resources_;  // for the fonts' resource paths
    Log& log_;  // unknown icon names, textures that could not be made
    FontCache fonts_;  // see fonts()
    std::array<ImTextureID, kIconCount> icons_{};  // one texture per declared icon, by Icon
    ImTextureID whiteTexture_ = nullptr;  // see white()
    std::map<std::pair<std::string, bool>, FontChoice> fontChoices_;  // see fontFor()
    std::set<std::string, std::less<>> unknownIcons_;  // names already logged as no icon
};

}  // namespace eng::sdl
