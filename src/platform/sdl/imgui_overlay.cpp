/*
 * Draws overlay labels, buttons, textures and boxes into an ImGui draw list and reports button
 * clicks. A drawing call notes the list's vertex count, adds its geometry in the rect's own
 * coordinates, then applies the current matrix to the vertices added since. Pointer tests go the
 * other way, bringing the pointer into those coordinates, so a rotated button reacts where it is
 * seen. Button results come from the input, not from the drawing, and no press is remembered
 * between calls.
 */
#include "platform/sdl/imgui_overlay.h"

#include <algorithm>

#include <imgui.h>

#include "platform/device/input.h"
#include "platform/sdl/ui_painter.h"

namespace eng::sdl {

namespace {
// Rects that share an edge never both claim a point on it, and a rect of zero width or height
// contains nothing.
bool inside(const Rect& r, Vec2 p) {
    // Right and bottom edges are outside, as for the headless overlay.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
}  // namespace

void ImGuiOverlay::beginFrame(int screenWidth, int screenHeight) { Overlay::beginFrame(screenWidth, screenHeight); }

void ImGuiOverlay::endFrame() {}

ImGuiOverlay::Pointer ImGuiOverlay::pointerOn(const Rect& rect) const {
    if (!inside(rect, toLocal(input_.pointerPosition()))) return Pointer::Away;
    // Held depends on where the pointer is now, so a pointer dragged in while down also gives the
    // held look.
    return input_.pointerHeld(0) ? Pointer::Held : Pointer::Over;
}

bool ImGuiOverlay::releasedInside(const Rect& rect) const {
    return input_.pointerReleased(0) && inside(rect, toLocal(input_.pointerPosition()));
}

void ImGuiOverlay::label(const Rect& rect, std::string_view text, const TextStyle& style) {
    if (!list_) return;
    // Must be read before anything is added: it marks where this call's vertices begin. Starting
    // earlier would transform the vertices of previous calls a second time.
    const int first = list_->VtxBuffer.Size;
    painter_.textBox(*list_, rect, text, style);
    UiPainter::transformSince(*list_, first, matrix());
}

void ImGuiOverlay::buttonFrame(ImDrawList& list, const Rect& r, Pointer pointer) {
    // A dark, rounded plate with a light edge; lighter under the pointer, darker while held.
    const Color fill = pointer == Pointer::Held  ? Color{0.10f, 0.10f, 0.12f, 0.92f}
                       : pointer == Pointer::Over ? Color{0.32f, 0.33f, 0.37f, 0.90f}
                                                  : Color{0.22f, 0.23f, 0.26f, 0.88f};
    // A quarter of the shorter side, at most 6: a 40 by 16 button gets 4, a 200 by 40 one gets 6.
    const float rounding = std::min(6.0f, std::min(r.width, r.height) * 0.25f);
    const ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    list.AddRectFilled(a, b, UiPainter::packColor(fill), rounding);
    list.AddRect(a, b, UiPainter::packColor({0.75f, 0.76f, 0.8f, 0.55f}), rounding, 0, 1.0f);
}

bool ImGuiOverlay::button(const Rect& rect, std::string_view text, const TextStyle& style) {
    // Worked out before the list check, so a button still answers when there is nothing to draw
    // into.
    const bool pressed = releasedInside(rect);
    if (!list_) return pressed;
    const int first = list_->VtxBuffer.Size;
    const Pointer pointer = pointerOn(rect);
    buttonFrame(*list_, rect, pointer);
    // The text sits a pixel lower while held, like a key going down.
    Rect textRect = rect;
    // Moves a copy, so the plate and the area that takes clicks stay put.
    if (pointer == Pointer::Held) textRect.y += 1;
    painter_.textBox(*list_, textRect, text, style);
    UiPainter::transformSince(*list_, first, matrix());
    return pressed;
}

bool ImGuiOverlay::imageButton(const Rect& rect, std::string_view texture) {
    const bool pressed = releasedInside(rect);
    if (!list_) return pressed;
    const int first = list_->VtxBuffer.Size;
    const Pointer pointer = pointerOn(rect);
    buttonFrame(*list_, rect, pointer);
    // Leaves the plate visible round the picture: a 100 by 50 button has an inset of 6 and a
    // picture of 88 by 38.
    const float inset = std::min(rect.width, rect.height) * 0.12f;
    const Rect inner{rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
    const Color tint = pointer == Pointer::Held ? Color{0.7f, 0.7f, 0.7f, 1} : Color{1, 1, 1, 1};
    painter_.quad(*list_, inner, painter_.texture(texture), tint);
    UiPainter::transformSince(*list_, first, matrix());
    return pressed;
}

void ImGuiOverlay::drawTexture(const Rect& rect, std::string_view texture, Color tint) {
    if (!list_) return;
    const int first = list_->VtxBuffer.Size;
    painter_.quad(*list_, rect, painter_.texture(texture), tint);
    UiPainter::transformSince(*list_, first, matrix());
}

void ImGuiOverlay::box(const Rect& rect, Color color) {
    if (!list_) return;
    const int first = list_->VtxBuffer.Size;
    // Tinting the white texture gives a plain fill through the same quad path as the icons.
    painter_.quad(*list_, rect, painter_.white(), color);
    UiPainter::transformSince(*list_, first, matrix());
}

}  // namespace eng::sdl
