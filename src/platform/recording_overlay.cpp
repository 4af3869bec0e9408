/*
 * Keeps a record of the overlay calls made in a frame so that they can be looked up afterwards.
 * Calls collect in current_ between beginFrame and endFrame, and endFrame moves them to last_,
 * which is what findText searches. Buttons work out their result at the moment they are recorded,
 * from the pointer's release in that frame.
 */
#include "platform/recording_overlay.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace eng {

void RecordingOverlay::beginFrame(int screenWidth, int screenHeight) {
    Overlay::beginFrame(screenWidth, screenHeight);
    current_.clear();
}

void RecordingOverlay::endFrame() {
    last_ = std::move(current_);
    // A vector that was moved from has unspecified contents, so it is emptied explicitly.
    current_.clear();
}

const Input* RecordingOverlay::input() const {
    // An input set on the overlay wins over the engine's. With neither there is null, and buttons
    // then report no press.
    if (input_) return input_;
    return Engine::exists() ? &Engine::current().input() : nullptr;
}

bool RecordingOverlay::releasedInside(const Rect& rect) const {
    const Input* in = input();
    // Right and bottom edges are outside, as for the engine's other hit tests.
    if (!in || !in->pointerReleased(0)) return false;
    const Vec2 p = toLocal(in->pointerPosition());
    // With x 10 and width 20, a pointer at 10 hits and one at 30 misses, so two buttons that share
    // an edge cannot both take one release.
    return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height;
}

void RecordingOverlay::label(const Rect& rect, std::string_view text, const TextStyle& style) {
    OverlayCall call;
    call.kind = OverlayCall::Label;
    call.rect = rect;
    call.text = text;
    call.color = style.color;
    call.style = style;
    call.matrix = matrix();
    current_.push_back(std::move(call));
}

bool RecordingOverlay::button(const Rect& rect, std::string_view text, const TextStyle& style) {
    OverlayCall call;
    call.kind = OverlayCall::Button;
    call.rect = rect;
    call.text = text;
    call.color = style.color;
    call.style = style;
    call.matrix = matrix();
    call.pressed = releasedInside(rect);
    current_.push_back(std::move(call));
    // The result is read from the stored record because call has been moved from.
    return current_.back().pressed;
}

bool RecordingOverlay::imageButton(const Rect& rect, std::string_view texture) {
    OverlayCall call;
    call.kind = OverlayCall::ImageButton;
    call.rect = rect;
    call.texture = texture;
    call.matrix = matrix();
    call.pressed = releasedInside(rect);
    current_.push_back(std::move(call));
    return current_.back().pressed;
}

void RecordingOverlay::drawTexture(const Rect& rect, std::string_view texture, Color tint) {
    OverlayCall call;
    call.kind = OverlayCall::Texture;
    call.rect = rect;
    call.texture = texture;
    call.color = tint;
    call.matrix = matrix();
    current_.push_back(std::move(call));
}

void RecordingOverlay::box(const Rect& rect, Color color) {
    OverlayCall call;
    call.kind = OverlayCall::Box;
    call.rect = rect;
    call.color = color;
    call.matrix = matrix();
    current_.push_back(std::move(call));
}

// Gives the first match in drawing order, from the last finished frame. The pointer goes into
// last_, so it must not be kept past the next endFrame.
const OverlayCall* RecordingOverlay::findText(std::string_view text) const {
    for (const OverlayCall& c : last_)
        if ((c.kind == OverlayCall::Label || c.kind == OverlayCall::Button) && c.text == text) return &c;
    return nullptr;
}

}  // namespace eng
