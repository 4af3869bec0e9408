// A text widget: a string drawn in its rectangle. fontSize is in canvas
// pixels (of a 720-pixel-high screen by default); pixelFontSize() is what
// the renderer draws.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/text_style.h"

namespace eng {

class Text : public Component {  // a label on a canvas, laid out by its rectangle
public:
    std::string text;  // shown as written, in the rectangle
    int fontSize = 14;                               // canvas pixels
    Color color{0.196f, 0.196f, 0.196f, 1};  // dark grey unless set
    TextAlign alignment = TextAlign::UpperLeft;      // scene files: "MiddleCenter", ...
    std::string font;                                // resource path; "" = default font
    bool bold = false;  // the bold face of the font
    bool wordWrap = true;                            // lines break at the rectangle's width
    bool raycastTarget = false;                      // texts let clicks through unless set

    Rect screenRect() const;                         // bottom-left origin pixels
    float pixelFontSize() const;                     // fontSize on this screen
    TextStyle style() const;                         // the look, in screen pixels
};

}  // namespace eng
