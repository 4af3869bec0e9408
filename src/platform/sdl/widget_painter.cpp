/*
 * Paints the user interface by walking the canvases in draw order and adding each object's shapes
 * to one ImGui draw list. For an object, paintObject() converts its rectangle from a bottom-left
 * to a top-left origin, then draws a plate for a bare button, the enabled components in their
 * stored order, and the selection ring. Rotation comes last, applied to all the vertices the
 * object has added. A live button's tint multiplies into its plate and the images beside it, while
 * text and sliders keep their own colours.
 */
#include "platform/sdl/widget_painter.h"

#include <algorithm>

#include <imgui.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"
#include "platform/sdl/ui_painter.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace eng::sdl {

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The largest centred square: a 200 by 50 box at the origin gives one of side 50 at x 75.
Rect squareInside(const Rect& r) {
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
}

void paintImage(UiPainter& painter, ImDrawList& list, const Image& image, const Rect& r, Color tint) {
    const Color color = times(image.color, tint);
    // Leaving before the texture lookup means an invisible image causes no warning about its name.
    if (color.a <= 0.001f) return;
    bool icon = false;
    ImTextureID texture = painter.texture(image.sprite, &icon);
    // Plain white has no shape to preserve, so only real icons are squared and plain boxes still
    // stretch.
    const Rect box = icon && image.preserveAspect ? squareInside(r) : r;
    // Only unfilled plates take this path; a partial fill has to cut the shape, so it goes through
    // filledQuad() with the icon's texture.
    if (image.sprite == "rounded" && image.fillMethod == FillMethod::None) {
        // Rounded plates keep round corners however they are stretched.
        const float rounding = std::min(box.width, box.height) * 0.22f;
        list.AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.x + box.width, box.y + box.height),
                           UiPainter::packColor(color), rounding);
        return;
    }
    painter.filledQuad(list, box, texture, color, image.fillMethod, image.fillOrigin, image.fillClockwise,
                       image.fillAmount());
}

void paintSlider(ImDrawList& list, const Slider& slider, const Rect& r) {
    // Half the shorter side rounds the track's ends fully.
    const float rounding = std::min(r.width, r.height) * 0.5f;
    list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                       UiPainter::packColor(slider.backgroundColor), rounding);
    const float t = slider.normalizedValue();
    Rect fill = r;
    // The fill grows from the direction's starting side. Where that is the right or the bottom,
    // the origin moves too: a track at y 50, height 100, at 0.3 from bottom to top fills 30 pixels
    // from y 120.
    switch (slider.direction) {
    case SliderDirection::LeftToRight: fill.width = r.width * t; break;
    case SliderDirection::RightToLeft: fill.width = r.width * t; fill.x = r.x + r.width - fill.width; break;
    case SliderDirection::BottomToTop: fill.height = r.height * t; fill.y = r.y + r.height - fill.height; break;
    case SliderDirection::TopToBottom: fill.height = r.height * t; break;
    }
    // Slivers of half a pixel or less are left out, but the handle below is still placed from the
    // fill's edge.
    if (fill.width > 0.5f && fill.height > 0.5f)
        list.AddRectFilled(ImVec2(fill.x, fill.y), ImVec2(fill.x + fill.width, fill.y + fill.height),
                           UiPainter::packColor(slider.fillColor), rounding);
    if (slider.showHandle) {
        const bool horizontal =
            slider.direction == SliderDirection::LeftToRight || slider.direction == SliderDirection::RightToLeft;
        ImVec2 at;
        if (horizontal) at = ImVec2(slider.direction == SliderDirection::LeftToRight ? fill.x + fill.width : fill.x, r.y + r.height * 0.5f);
        else at = ImVec2(r.x + r.width * 0.5f, slider.direction == SliderDirection::BottomToTop ? fill.y : fill.y + fill.height);
        // The handle is 1.8 times as wide as the track is thick, so it overhangs on both sides.
        const float radius = std::min(r.width, r.height) * 0.9f;
        list.AddCircleFilled(at, radius, UiPainter::packColor({0.95f, 0.95f, 0.95f, 1}), 24);
        list.AddCircle(at, radius, UiPainter::packColor({0.3f, 0.3f, 0.3f, 0.8f}), 24, 1.5f);
    }
}

void paintObject(Engine& engine, UiPainter& painter, ImDrawList& list, SceneObject& object) {
    const float screenHeight = static_cast<float>(engine.screenHeight());
    const Rect bottomLeft = screenRect(object);
    const Rect r = toTopLeft(bottomLeft, engine.screenHeight());
    // Must be read before anything is drawn: the rotation at the end turns every vertex from here
    // on.
    const int first = list.VtxBuffer.Size;

    const Button* button = object.getComponent<Button>();
    // A button that is not live gives no plate, tint or ring, but the object's other components
    // are still drawn.
    const bool buttonLive = button && button->isActiveAndEnabled();
    const Color tint = buttonLive ? button->tint() : Color{1, 1, 1, 1};
    const Image* ownImage = object.getComponent<Image>();
    // The plate stands in for a missing or disabled Image, so the button can still be seen.
    if (buttonLive && !(ownImage && ownImage->enabled())) {
        const float rounding = std::min(r.width, r.height) * 0.22f;
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                           UiPainter::packColor(times({0.92f, 0.92f, 0.92f, 1}, tint)), rounding);
    }
    // Later components cover earlier ones, so their order on the object decides whether text shows
    // over an image.
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) paintImage(painter, list, *image, r, tint);
        else if (const auto* text = dynamic_cast<const Text*>(c.get())) painter.textBox(list, r, text->text, text->style());
        else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) paintSlider(list, *slider, r);
    }

    if (buttonLive && button->selectedLook) {
        // The keyboard's selection: a bright ring just outside the button.
        const float rounding = std::min(r.width, r.height) * 0.22f + 4;
        list.AddRect(ImVec2(r.x - 4, r.y - 4), ImVec2(r.x + r.width + 4, r.y + r.height + 4),
                     UiPainter::packColor({1, 0.86f, 0.2f, 1}), rounding, 0, 4);
    }

    // Turned widgets: about their pivot, counter-clockwise for a positive angle.
    const float angle = screenAngle(object);
    if (angle != 0.0f && list.VtxBuffer.Size > first) {
        const RectTransform* rt = object.getComponent<RectTransform>();
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
        // The pivot is a fraction measured from the bottom-left corner, so y is flipped after it
        // is applied. On a screen 600 high, a widget at y 100, height 50 and pivot 0.5 turns about
        // y 475.
        const Vec2 at{bottomLeft.x + pivot.x * bottomLeft.width, screenHeight - (bottomLeft.y + pivot.y * bottomLeft.height)};
        // rotationAbout() counts clockwise as positive, hence the minus sign.
        UiPainter::transformSince(list, first, UiPainter::rotationAbout(-angle, at));
    }
}

}  // namespace

void paintWidgets(Engine& engine, UiPainter& painter, ImDrawList& list) {
    for (Canvas* canvas : Canvas::inDrawOrder(engine))
        canvas->forEachInDrawOrder([&](SceneObject& object) { paintObject(engine, painter, list, object); });
}

}  // namespace eng::sdl
