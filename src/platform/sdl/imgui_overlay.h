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

class ImGuiOverlay : public Overlay {
public:
    ImGuiOverlay(UiPainter& painter, const Input& input) : painter_(painter), input_(input) {}

    void beginFrame(int screenWidth, int screenHeight) override;
    void endFrame() override;
    // Where the calls draw: the window sets the ImGui frame's foreground list
    // around the overlay events; with none, calls draw nothing (buttons still answer).
    void setDrawList(ImDrawList* list) { list_ = list; }
    using Overlay::button;
    using Overlay::label;
    void label(const Rect& rect, std::string_view text, const TextStyle& style) override;
    bool button(const Rect& rect, std::string_view text, const TextStyle& style) override;
    bool imageButton(const Rect& rect, std::string_view texture) override;
    void drawTexture(const Rect& rect, std::string_view texture, Color tint = {}) override;
    void box(const Rect& rect, Color color) override;

private:
    enum class Pointer { Away, Over, Held };
    Pointer pointerOn(const Rect& rect) const;        // where the pointer is, in the rect's frame
    bool releasedInside(const Rect& rect) const;
    void buttonFrame(ImDrawList& list, const Rect& rect, Pointer pointer);

    UiPainter& painter_;
    const Input& input_;
    ImDrawList* list_ = nullptr;
};

}  // namespace eng::sdl
