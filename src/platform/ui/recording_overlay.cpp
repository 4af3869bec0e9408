/*
 * Keeps two lists of drawing calls, the one being filled and the last finished one. The drawing
 * methods append through record, which stores the matrix in force at that moment, and the two
 * button forms then test the pointer under that same matrix. endFrame hands the filled list over,
 * so findText sees nothing of a frame until it has ended.
 */
#include "platform/ui/recording_overlay.h"

#include "platform/core/engine.h"
#include "platform/device/input.h"

namespace eng {

void RecordingOverlay::beginFrame(int screenWidth, int screenHeight) {
    Overlay::beginFrame(screenWidth, screenHeight);
    current_.clear();
}

void RecordingOverlay::endFrame() {
    // Replacing last_ ends the life of pointers that findText gave out earlier. A moved-from
    // vector has unspecified contents, hence the clear after it.
    last_ = std::move(current_);
    current_.clear();
}

const Input* RecordingOverlay::input() const {
    if (input_) return input_;
    // With no engine running the result is null, and buttons then answer false.
    return Engine::exists() ? &Engine::current().input() : nullptr;
}

bool RecordingOverlay::releasedInside(const Rect& rect) const {
    const Input* in = input();
    // Right and bottom edges are outside, as for the engine's other hit tests.
    if (!in || !in->pointerReleased(0)) return false;
    // The pointer goes through the inverse matrix, so a plain range test serves turned buttons
    // too: x 10 with width 20 accepts 10 but not 30.
    const Vec2 p = toLocal(in->pointerPosition());
    return p.x >= rect.x && p.x < rect.x + rect.width && p.y >= rect.y && p.y < rect.y + rect.height;
}

OverlayCall& RecordingOverlay::record(OverlayCall::Kind kind, const Rect& rect, Color color) {
    // The reference holds only until the next append, which may move the vector's storage, so
    // callers fill in their extra fields at once.
    OverlayCall& call = current_.emplace_back();
    call.kind = kind;
    call.rect = rect;
    call.color = color;
    call.matrix = matrix();
    return call;
}

void RecordingOverlay::label(const Rect& rect, std::string_view text, const TextStyle& style) {
    OverlayCall& call = record(OverlayCall::Label, rect, style.color);
    call.text = text;
    call.style = style;
}

bool RecordingOverlay::button(const Rect& rect, std::string_view text, const TextStyle& style) {
    OverlayCall& call = record(OverlayCall::Button, rect, style.color);
    call.text = text;
    call.style = style;
    call.pressed = releasedInside(rect);
    return call.pressed;
}

bool RecordingOverlay::imageButton(const Rect& rect, std::string_view texture) {
    OverlayCall& call = record(OverlayCall::ImageButton, rect, Color{});
    call.texture = texture;
    call.pressed = releasedInside(rect);
    return call.pressed;
}

void RecordingOverlay::drawTexture(const Rect& rect, std::string_view texture, Color tint) {
    record(OverlayCall::Texture, rect, tint).texture = texture;
}

void RecordingOverlay::box(const Rect& rect, Color color) { record(OverlayCall::Box, rect, color); }

const OverlayCall* RecordingOverlay::findText(std::string_view text) const {
    for (const OverlayCall& c : last_)
        if ((c.kind == OverlayCall::Label || c.kind == OverlayCall::Button) && c.text == text) return &c;
    return nullptr;
}

}  // namespace eng
