// The windowed overlay: the onGUI drawing calls, drawn with Dear ImGui on
// top of the widgets. Buttons answer from the engine's input exactly as the
// headless overlay does (a release of the primary pointer inside), so a
// script plays the same in both.
//
// Supports: labels with the nine alignments, wrap, size, colour, font and
// bold; text and image buttons with hover and pressed looks; textures by
// icon name, tinted; boxes; any affine drawing matrix (rotation about a pivot).
//
// Does not support: textures other than the declared icons (icon_art.h);
// keyboard focus on overlay buttons.
#pragma once

#include "platform/ui/overlay.h"

struct ImDrawList;

namespace eng {
class Input;
}

namespace eng::sdl {

class UiPainter;

class ImGuiOverlay : public Overlay {  // the window's overlay: draws the onGUI calls with ImGui, answers buttons from the engine's input
public:
    ImGuiOverlay(UiPainter& painter, const Input& input) : painter_(painter), input_(input) {}  // both outlive the overlay

    void beginFrame(int screenWidth, int screenHeight) override;  // resets the matrix; the draw list comes from the window
    void endFrame() override;  // nothing to flush: ImGui renders the list
    // Where the calls draw: the window sets the ImGui frame's foreground list
    // around the overlay events; with none, calls draw nothing (buttons still answer).
    void setDrawList(ImDrawList* list) { list_ = list; }
    using Overlay::button;  // keeps the default-style forms visible beside the overrides
    using Overlay::label;  // the same for labels
    void label(const Rect& rect, std::string_view text, const TextStyle& style) override;  // text in the style's font and size, under the matrix
    bool button(const Rect& rect, std::string_view text, const TextStyle& style) override;  // a framed button; true when the pointer was released inside
    bool imageButton(const Rect& rect, std::string_view texture) override;  // the same, showing the texture
    void drawTexture(const Rect& rect, std::string_view texture, Color tint = {}) override;  // the named icon stretched into rect
    void box(const Rect& rect, Color color) override;  // a filled rectangle

private:
    enum class Pointer { Away, Over, Held };  // how a button's frame looks
    Pointer pointerOn(const Rect& rect) const;        // where the pointer is, in the rect's frame
    bool releasedInside(const Rect& rect) const;  // the primary pointer went up inside rect this frame
    void buttonFrame(ImDrawList& list, const Rect& rect, Pointer pointer);  // a dark rounded plate: lighter under the pointer, darker while held

    UiPainter& painter_;  // icons, fonts and quads
    const Input& input_;  // the engine's input, for presses
    ImDrawList* list_ = nullptr;  // see setDrawList()
};

}  // namespace eng::sdl
