#include "controls/steering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/ui/overlay.h"
#include "play/canvas_controller.h"

namespace {

constexpr float kDeadZonePixels = 20;  // near the centre the pointer's angle jumps about

// The unsigned angle in degrees between two vectors; 0 when either is zero.
float angleBetween(eng::Vec2 a, eng::Vec2 b) {
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

void Steering::start() {
    w = engine().screenWidth();
    h = engine().screenHeight();
    wheelBeingHeld = false;
    const float screenW = static_cast<float>(w);
    const float screenH = static_cast<float>(h);
    wheelPosition = {0.04f * screenW, screenH - 0.233f * screenW, 0.2f * screenW, 0.2f * screenW};
    // Tracked one fifth of the way in from the square's left edge, not at
    // its middle: the wheel is drawn about the middle, the finger is
    // measured about this point.
    wheelCenter = {wheelPosition.x + 0.2f * wheelPosition.width, screenH - wheelPosition.y - 0.5f * wheelPosition.height};
    wheelAngle = 0;
}

float Steering::pointerAngle(eng::Vec2 pointer) const { return angleBetween({0, 1}, pointer - wheelCenter); }

bool Steering::insideWheel(eng::Vec2 pointer) const {
    const eng::Vec2 p{pointer.x, static_cast<float>(h) - pointer.y};
    const eng::Rect& r = wheelPosition;
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

void Steering::update() {
    const eng::Input& in = engine().input();
    const eng::Vec2 p = in.pointerPosition();
    if (wheelBeingHeld) {
        const float a = pointerAngle(p);
        if (glm::distance(p, wheelCenter) > kDeadZonePixels) {
            // The angle from straight up has no sign: which side of the
            // centre the pointer is on says which way it turned.
            const float d = a - wheelTempAngle;
            if (p.x > wheelCenter.x) wheelAngle -= d;
            else wheelAngle += d;
        }
        wheelAngle = std::clamp(wheelAngle, -maximumAngle, maximumAngle);
        // Also remembered inside the dead zone, so leaving it does not jump.
        wheelTempAngle = a;
        if (in.pointerReleased(0)) wheelBeingHeld = false;
    } else {
        if (in.pointerPressed(0) && insideWheel(p)) {
            wheelBeingHeld = true;
            wheelTempAngle = pointerAngle(p);
        }
        // The press tick still turns the wheel back one step.
        if (wheelAngle != 0) {
            const float step = wheelFreeSpeed * engine().time().deltaTime();
            if (std::abs(step) > std::abs(wheelAngle)) wheelAngle = 0;
            else wheelAngle -= std::copysign(step, wheelAngle);
        }
    }
}

void Steering::onGUI() {
    if (!drawWheel) return;
    eng::Overlay& o = engine().overlay();
    const eng::Mat3 saved = o.matrix();
    // The overlay turns clockwise for positive angles, the wheel counts counter-clockwise.
    o.rotateAroundPivot(-wheelAngle, wheelPosition.center() + deltaPivot);
    if (CanvasController::GamePlayEnabled) o.drawTexture(wheelPosition, wheelTexture);
    o.setMatrix(saved);
}

EXPORT_COMPONENT(Steering, [](eng::TypeBuilder<Steering>& t) {
    t.field("maximumAngle", &Steering::maximumAngle);
    t.field("wheelSize", &Steering::wheelSize);
    t.field("deltaPivot", &Steering::deltaPivot);
    t.field("wheelFreeSpeed", &Steering::wheelFreeSpeed);
    t.field("wheelTexture", &Steering::wheelTexture);
    t.field("drawWheel", &Steering::drawWheel);
    t.field("wheelAngle", &Steering::wheelAngle);
    t.field("wheelBeingHeld", &Steering::wheelBeingHeld);
    t.field("wheelPosition", &Steering::wheelPosition);
    t.field("wheelCenter", &Steering::wheelCenter);
    t.field("wheelTempAngle", &Steering::wheelTempAngle);
    t.field("w", &Steering::w);
    t.field("h", &Steering::h);
});
