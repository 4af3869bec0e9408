/*
 * Turns presses on a screen rectangle into an input that ramps between 0 and 1, and draws that
 * rectangle. Each update takes the current layout, decides whether a script, a finger or the
 * pointer holds the control, then moves the input; onGUI colours the control by the hold state
 * update left behind. Hiding a control lets its input fall gradually, while disabling it zeroes
 * the input at once.
 */
#include "vehicle/touch_control.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"

namespace vehicle {

bool TouchControl::pointerInside() const {
    eng::Engine& e = engine();
    const float w = static_cast<float>(e.screenWidth());
    const float h = static_cast<float>(e.screenHeight());
    // On a screen 1000 pixels high, y 0.6 with height 0.3 covers 600 to 900 from the top; a touch
    // 200 from the bottom becomes 800 and lies inside.
    const eng::Rect pixels{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
    // Pointer and touches count from the bottom left; the rectangle from the top left.
    auto inside = [&](eng::Vec2 p) { return pixels.contains({p.x, h - p.y}); };
    const eng::Input& in = e.input();
    for (const eng::Touch& t : in.touches())
        if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled && inside(t.position))
            return true;
    return in.pointerHeld(0) && inside(in.pointerPosition());
}

void TouchControl::followLayout() {
    if (const auto fractions = eng::screenFractionsTopLeft(gameObject())) rect = *fractions;
}

void TouchControl::update() {
    followLayout();
    held_ = visible && (pressed || pointerInside());
    const float dt = engine().time().deltaTime();
    // With sensitivity 8 and a frame of 0.02 s the input gains 0.16, so full input takes 0.125 s;
    // gravity 10 empties it in 0.1 s.
    input_ = held_ ? std::min(1.0f, input_ + sensitivity * dt) : std::max(0.0f, input_ - gravity * dt);
}

void TouchControl::onGUI() {
    followLayout();
    if (!visible) return;
    eng::Overlay& o = engine().overlay();
    const float w = static_cast<float>(o.screenWidth());
    const float h = static_cast<float>(o.screenHeight());
    const eng::Rect pixels{rect.x * w, rect.y * h, rect.width * w, rect.height * h};
    // Dark glass, so the white label reads over sky, asphalt and road paint alike.
    constexpr eng::Color kResting{0.1f, 0.12f, 0.15f, 0.55f}, kHeld{0.35f, 0.38f, 0.42f, 0.85f};
    o.drawTexture(pixels, texture, held_ ? kHeld : kResting);
    if (label.empty()) return;
    eng::TextStyle style = o.buttonStyle();
    style.fontSize = 18;
    style.bold = true;
    o.label(pixels, label, style);
}

// The pressed flag survives, so a control still pressed by a script rises again from 0 once
// re-enabled.
void TouchControl::onDisable() {
    input_ = 0;
    held_ = false;
}

}  // namespace vehicle

using vehicle::TouchControl;
EXPORT_COMPONENT(TouchControl, [](eng::TypeBuilder<TouchControl>& t) {
    t.field("rect", &TouchControl::rect);
    t.field("label", &TouchControl::label);
    t.field("texture", &TouchControl::texture);
    t.field("sensitivity", &TouchControl::sensitivity);
    t.field("gravity", &TouchControl::gravity);
    t.field("visible", &TouchControl::visible);
    t.field("pressed", &TouchControl::pressed);
    t.operation("Press", &TouchControl::Press);
    t.operation("Release", &TouchControl::Release);
});
