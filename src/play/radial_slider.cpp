/*
 * Fills a gauge image and shows its percentage. The running TrackPointer sequences step one shared
 * static angle, and each writes the image, its colour and the text right after its own step, so
 * the last to run in a frame decides what is seen. A sequence looks up the raycaster and input
 * module only to decide whether to run.
 */
#include "play/radial_slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/standalone_input_module.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"

CLASS_FIELD(RadialSlider, angle, 0);

namespace {

constexpr float kFillPerSecond = 0.015f;  // per running sequence
constexpr eng::Color kEmptyColor{1, 235 / 255.0f, 4 / 255.0f, 1};  // yellow
constexpr eng::Color kFullColor{0, 1, 0, 1};                        // green

eng::Color lerp(eng::Color a, eng::Color b, float t) {
    // The fill may stand slightly above 1; the clamp then holds the colour at full green.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The first text widget below the gauge (not on the gauge itself).
eng::Text* percentTextBelow(const eng::SceneObject& gauge) {
    for (const eng::SceneObject* child : gauge.children())
        if (eng::Text* t = child->getComponentInChildren<eng::Text>()) return t;
    return nullptr;
}

}  // namespace

void RadialSlider::start() {
    // The angle is static and would otherwise carry the last level's fill into this one.
    angle = 0;
    angleInt = 0;
}

void RadialSlider::update() {
    if (GamePlayController::IsRedialShow && !GamePlayController::isSuccess) startRoutine("TrackPointer", TrackPointer());
}

eng::Routine RadialSlider::TrackPointer() {
    const bool raycaster = gameObject().getComponentInParent<eng::GraphicRaycaster>() != nullptr;
    const bool inputModule = engine().findObjectOfType<eng::StandaloneInputModule>() != nullptr;
    eng::Text* percent = percentTextBelow(gameObject());
    if (!raycaster || !inputModule) {
        engine().log().warning("Could not find GraphicRaycaster and/or StandaloneInputModule");
        co_return;
    }
    // Runs until the gauge is hidden (which ends its sequences) or the scene goes.
    for (;;) {
        if (GamePlayController::IsRedialShow && !GamePlayController::isSuccess) {
            // At 60 frames a second one step adds 0.00025. With one more sequence each frame the
            // sum after 89 frames is 0.00025 x 4005, just over 1. At exactly 1 a step still adds,
            // and the next one sets it back.
            if (angle <= 1) angle += engine().time().deltaTime() * kFillPerSecond;
            else angle = 1;
            if (eng::Image* image = gameObject().getComponent<eng::Image>()) {
                image->setFillAmount(angle);
                image->color = lerp(kEmptyColor, kFullColor, angle);
            }
            // Rounded down, so a fill of 0.999 still reads 99%.
            angleInt = std::floor(angle * 100);
            if (percent) percent->text = std::to_string(static_cast<int>(angleInt)) + "%";
        }
        co_await eng::NextFrame{};
    }
}

EXPORT_COMPONENT(RadialSlider, [](eng::TypeBuilder<RadialSlider>& t) {
    t.field("angleInt", &RadialSlider::angleInt);
});
