// The immediate-mode drawing overlay that components use from onGUI:
// labels, buttons, textures and boxes in pixel rectangles, under a 2D
// drawing matrix.
//
// Overlay coordinates are pixels with the origin at the TOP LEFT, y
// downward (pointer positions, in Input, have theirs at the bottom left).
// Every rectangle passes through the current matrix before it reaches the
// screen, so a rotated matrix draws rotated textures and rotated buttons,
// and a button tests the pointer in its own, unrotated frame.
//
// The engine calls beginFrame before the frame's onGUI calls and endFrame
// after them. Implementations: RecordingOverlay (headless, records every
// call) and the windowed backend's, which draws with Dear ImGui. An
// implementation overrides the virtual calls and brings the default-style
// overloads back with `using Overlay::label; using Overlay::button;`.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/text_style.h"

namespace eng {

// Texture names are the declared icon names: "heart", "star", "lock",
// "gear", "steering_wheel", "circle", "ring", "arrow", "gear_shift",
// "check", "coin", "rounded". "" and "white" are a plain rectangle, and so
// is any other name (the windowed backend logs it once).

class Overlay {  // the immediate-mode drawing of onGUI: labels, buttons, textures and boxes in pixel rectangles
public:
    virtual ~Overlay() = default;  // the engine owns the overlay through this base

    virtual void beginFrame(int screenWidth, int screenHeight);  // resets the matrix to identity
    virtual void endFrame() {}  // after the frame's onGUI calls (the recorder keeps that frame's record here)
    int screenWidth() const { return width_; }                   // of the frame being drawn
    int screenHeight() const { return height_; }  // of the frame being drawn

    // Drawing. Rectangles are (x, y, width, height) from the top-left corner.
    virtual void label(const Rect& rect, std::string_view text, const TextStyle& style) = 0;  // text in a box
    void label(const Rect& rect, std::string_view text) { label(rect, text, labelStyle_); }  // with the default label style
    // A text button: true in the frame the pointer was released inside it.
    virtual bool button(const Rect& rect, std::string_view text, const TextStyle& style) = 0;
    bool button(const Rect& rect, std::string_view text) { return button(rect, text, buttonStyle_); }  // default button style
    virtual bool imageButton(const Rect& rect, std::string_view texture) = 0;  // a button showing a texture
    virtual void drawTexture(const Rect& rect, std::string_view texture, Color tint = {}) = 0;  // stretched into rect
    virtual void box(const Rect& rect, Color color) = 0;         // a filled rectangle

    // The drawing matrix: a 2D affine transform in overlay pixels (column
    // vectors: screen = matrix * (x, y, 1)).
    Mat3 matrix() const { return matrix_; }
    void setMatrix(const Mat3& m) { matrix_ = m; }  // replaces it outright (a component restores the one it found)
    // matrix = T(pivot) * R(degrees) * T(-pivot) * matrix. The pivot is in
    // screen pixels (not moved by the old matrix); a positive angle turns
    // clockwise on screen, since y points down.
    void rotateAroundPivot(float degrees, Vec2 pivot);

    // The default styles, which a component may change (for instance the
    // button text alignment); they keep their changes between frames.
    TextStyle& buttonStyle() { return buttonStyle_; }
    TextStyle& labelStyle() { return labelStyle_; }  // the same for labels

    // Helpers for implementations.
    static Vec2 apply(const Mat3& m, Vec2 p);   // transforms a point
    // The pointer (bottom-left origin) in the rectangle's frame under the
    // current matrix: test it with rect.contains().
    Vec2 toLocal(Vec2 pointerBottomLeft) const;

private:
    int width_ = 0, height_ = 0;  // pixels, from beginFrame
    Mat3 matrix_{1.0f};  // see matrix()
    TextStyle buttonStyle_{14, {1, 1, 1, 1}, TextAlign::MiddleCenter, false, "", false};  // white, centred, no wrapping
    TextStyle labelStyle_{14, {1, 1, 1, 1}, TextAlign::UpperLeft, false, "", true};  // white, from the top left, wrapped
};

}  // namespace eng
