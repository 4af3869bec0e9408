// The headless overlay: draws nothing, records every call of a frame (so
// tests and scripts can see what would be on screen) and answers buttons
// from the engine's input: a button reports a press in the frame the
// primary pointer was released inside it.
//
// Does not support: pixels (screenshots need the windowed backend), hover
// looks or fonts.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/overlay.h"

namespace eng {

class Input;

struct OverlayCall {  // one drawing call, as the headless overlay keeps it for tests and scripts
    enum Kind { Label, Button, ImageButton, Texture, Box } kind = Label;  // which Overlay call made it
    Rect rect;              // as passed, top-left origin
    std::string text;       // label and button text
    std::string texture;    // texture name of Texture and ImageButton
    Color color;            // tint of Texture, colour of Box, text colour of Label and Button
    TextStyle style;        // of Label and Button
    Mat3 matrix{1.0f};      // the drawing matrix at the time of the call
    bool pressed = false;   // what a Button or ImageButton answered
};

class RecordingOverlay : public Overlay {  // the headless overlay: draws nothing, records every call, answers presses from the input
public:
    // input: where the pointer comes from; null reads the running engine's.
    explicit RecordingOverlay(const Input* input = nullptr) : input_(input) {}

    void beginFrame(int screenWidth, int screenHeight) override;  // starts an empty list of calls
    void endFrame() override;  // the frame's calls become lastFrame()
    using Overlay::label;  // keeps the default-style forms visible beside the overrides
    using Overlay::button;  // the same for buttons
    void label(const Rect& rect, std::string_view text, const TextStyle& style) override;  // recorded under the current matrix
    bool button(const Rect& rect, std::string_view text, const TextStyle& style) override;  // true when the pointer was released inside it this frame
    bool imageButton(const Rect& rect, std::string_view texture) override;  // the same rule as button
    void drawTexture(const Rect& rect, std::string_view texture, Color tint = {}) override;  // recorded with its texture name and tint
    void box(const Rect& rect, Color color) override;  // recorded with its colour

    const std::vector<OverlayCall>& lastFrame() const { return last_; }     // calls of the last finished frame
    const std::vector<OverlayCall>& currentFrame() const { return current_; }  // calls so far in this frame
    // The first call of the last frame with this text (labels, buttons), or null.
    const OverlayCall* findText(std::string_view text) const;

private:
    bool releasedInside(const Rect& rect) const;  // the right and bottom edges are outside
    OverlayCall& record(OverlayCall::Kind kind, const Rect& rect, Color color);  // appends a call under the current matrix
    const Input* input() const;  // the given input, else the running engine's, else null

    const Input* input_;  // not owned; may be null
    std::vector<OverlayCall> current_, last_;  // this frame's calls and the last finished frame's
};

}  // namespace eng
