/*
 * Turns a text widget's settings into what is drawn on the current screen: its rectangle and a
 * TextStyle with the font size in screen pixels. Both follow the layout of the object's widget
 * chain.
 */
#include "platform/ui/text.h"

#include "platform/ui/canvas.h"
#include "platform/core/component_type.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"

namespace eng {

Rect Text::screenRect() const { return eng::screenRect(gameObject()); }

// Only the vertical scale counts, so stretching a widget sideways leaves its font size alone.
float Text::pixelFontSize() const { return static_cast<float>(fontSize) * screenScale(gameObject()).y; }

TextStyle Text::style() const {
    TextStyle s;
    // Adding a half before the cut rounds to the nearest pixel: 14 at scale 1.25 is 17.5 and
    // becomes 18.
    s.fontSize = static_cast<int>(pixelFontSize() + 0.5f);
    s.color = color;
    s.alignment = alignment;
    s.bold = bold;
    s.font = font;
    s.wordWrap = wordWrap;
    return s;
}

}  // namespace eng

using eng::Text;

EXPORT_COMPONENT(Text, [](eng::TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("font", &Text::font);
    t.field("bold", &Text::bold);
    t.field("wordWrap", &Text::wordWrap);
    t.field("raycastTarget", &Text::raycastTarget);
});
