/*
 * An on-screen steering wheel turned by dragging around its centre. Each update refreshes the
 * layout, takes or follows the grip, and lets a free wheel return to zero; drawing then shows the
 * dragged angle, or the externally supplied steer while nobody holds it. Angles count
 * counter-clockwise as positive, whereas steering input is positive to the right.
 */
#include "vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"

namespace vehicle {

eng::Rect SteeringWheel::pixelRect() const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float width = rect.width * w;
    // A height of zero or less makes the wheel square in pixels: width 0.25 on a 1920-pixel screen
    // gives 480 by 480.
    const float height = rect.height > 0 ? rect.height * h : width;
    return {rect.x * w, rect.y * h, width, height};
}

float SteeringWheel::pointerBearing(eng::Vec2 pointer) const {
    const eng::Rect r = pixelRect();
    const float h = static_cast<float>(engine().screenHeight());
    // The rectangle measures y from the top and the pointer from the bottom, hence the flip.
    const eng::Vec2 centre{r.x + r.width * 0.5f, h - (r.y + r.height * 0.5f)};  // in pointer coordinates
    const eng::Vec2 d = pointer - centre;
    // Swapping the usual atan2 arguments puts zero straight up and counts clockwise: a pointer
    // directly right of the centre reads 90.
    return glm::degrees(std::atan2(d.x, d.y));
}

// With a maximumAngle of 200, an angle of -50 gives 0.25. The division needs a maximumAngle above
// zero.
float SteeringWheel::input() const { return std::clamp(-angle_ / maximumAngle, -1.0f, 1.0f); }

void SteeringWheel::setAngle(float degrees) { angle_ = std::clamp(degrees, -maximumAngle, maximumAngle); }

void SteeringWheel::showSteer(float steer) { shownSteer_ = std::clamp(steer, -1.0f, 1.0f); }

// The shown steer affects only the drawing; input() keeps reading the dragged angle, so it does
// not feed back into steering.
float SteeringWheel::drawnAngle() const { return held_ ? angle_ : -shownSteer_ * maximumAngle; }

void SteeringWheel::followLayout() {
    if (const auto fractions = eng::screenFractionsTopLeft(gameObject())) rect = *fractions;
}

void SteeringWheel::update() {
    followLayout();
    const eng::Input& in = engine().input();
    const float h = static_cast<float>(engine().screenHeight());
    const eng::Vec2 p = in.pointerPosition();
    if (!visible || !interactive) {
        held_ = false;
    } else if (!held_) {
        // Only a press that begins inside the rectangle takes the grip; sliding in with the button
        // already down does not.
        if (in.pointerPressed(0) && pixelRect().contains({p.x, h - p.y})) {
            held_ = true;
            lastBearing_ = pointerBearing(p);
        }
    } else {
        const eng::Rect r = pixelRect();
        const eng::Vec2 centre{r.x + r.width * 0.5f, h - (r.y + r.height * 0.5f)};
        const float bearing = pointerBearing(p);
        // Near the centre the bearing jumps about: hold the wheel still there.
        if (glm::length(p - centre) > deadZone) setAngle(angle_ - eng::deltaAngle(lastBearing_, bearing));
        // Updated inside the dead zone too, so leaving it does not apply the skipped turn in one
        // jump.
        lastBearing_ = bearing;
        // Checked after the drag, so the last movement counts; the second test also lets go when
        // no release was seen.
        if (in.pointerReleased(0) || !in.pointerHeld(0)) held_ = false;
    }
    // Runs in the same tick as a release, so the return starts at once.
    if (!held_) angle_ = eng::moveTowards(angle_, 0, returnSpeed * engine().time().deltaTime());
}

void SteeringWheel::onGUI() {
    followLayout();
    if (!visible) return;
    eng::Overlay& o = engine().overlay();
    const eng::Rect r = pixelRect();
    const eng::Mat3 saved = o.matrix();
    // The overlay turns clockwise for positive angles; the wheel counts counter-clockwise.
    o.rotateAroundPivot(-drawnAngle(), r.center());
    o.drawTexture(r, "steering_wheel", held_ ? eng::Color{1, 1, 1, 0.9f} : eng::Color{1, 1, 1, 0.6f});
    o.setMatrix(saved);
}

void SteeringWheel::onDisable() {
    // Clearing all three keeps a wheel disabled in mid-drag from reporting leftover steering.
    held_ = false;
    angle_ = 0;
    shownSteer_ = 0;
}

}  // namespace vehicle

using vehicle::SteeringWheel;
EXPORT_COMPONENT(SteeringWheel, [](eng::TypeBuilder<SteeringWheel>& t) {
    t.field("rect", &SteeringWheel::rect);
    t.field("maximumAngle", &SteeringWheel::maximumAngle);
    t.field("returnSpeed", &SteeringWheel::returnSpeed);
    t.field("deadZone", &SteeringWheel::deadZone);
    t.field("visible", &SteeringWheel::visible);
    t.field("interactive", &SteeringWheel::interactive);
});
