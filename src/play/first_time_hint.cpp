#include "play/first_time_hint.h"

#include <algorithm>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/store/progress_store.h"
#include "platform/ui/rect_transform.h"
#include "play/canvas_controller.h"
#include "play/caption_script.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kCharacterWidth = 0.62f;  // of the font size, a bold capital-heavy line
constexpr float kLineHeight = 1.3f;       // of the font size

bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

eng::Rect FirstTimeHint::textBox(const eng::Rect& captionBox, int characters, int fontSize) {
    const float width = static_cast<float>(characters) * kCharacterWidth * static_cast<float>(fontSize);
    const float height = kLineHeight * static_cast<float>(fontSize);
    const eng::Vec2 c = captionBox.center();
    return {c.x - std::max(width, captionBox.width) * 0.5f, c.y - std::max(height, captionBox.height) * 0.5f,
            std::max(width, captionBox.width), std::max(height, captionBox.height)};
}

void FirstTimeHint::start() {
    learnt = engine().store().getInt(keys::UnlockedLevel) > Level;
    show(false);
}

void FirstTimeHint::lateUpdate() {
    if (!Player || Player->destroyed() || !Player->activeInHierarchy()) Player = engine().findWithTag("Player");
    if (Player) transform().setPosition(Player->transform().position());
    show(!learnt && CanvasController::GamePlayEnabled && Player && momentHolds() && !coversAvoided());
}

bool FirstTimeHint::momentHolds() const {
    const auto* car = Player->getComponent<vehicle::VehicleController>();
    const bool reversing = car && car->reversing();
    if ((Reverse > 0 && !reversing) || (Reverse < 0 && reversing)) return false;
    if (Places.empty()) return true;
    const eng::Vec3 at = Player->transform().position();
    return std::any_of(Places.begin(), Places.end(), [&](const eng::SceneObject* place) {
        if (!place) return false;
        const eng::Vec3 d = place->transform().position() - at;
        return d.x * d.x + d.z * d.z <= showWithin * showWithin;
    });
}

bool FirstTimeHint::coversAvoided() const {
    const CaptionScript* caption = Caption ? Caption->getComponent<CaptionScript>() : nullptr;
    const eng::Camera* camera = eng::Camera::mainCamera(engine());
    if (!caption || !camera || Avoid.empty()) return false;
    const float width = static_cast<float>(engine().screenWidth());
    const float height = static_cast<float>(engine().screenHeight());
    const eng::Vec3 point = camera->worldToScreenPoint(Caption->transform().position());
    // The caption's own first frame sets its size; the rule is the same here.
    const int fontSize = static_cast<int>(width * 0.01f);
    const eng::Rect text = textBox(CaptionScript::boxAt({point.x, point.y}, width, height),
                                   static_cast<int>(caption->Name.size()), fontSize);
    return std::any_of(Avoid.begin(), Avoid.end(), [&](const eng::SceneObject* widget) {
        return widget && widget->activeInHierarchy() &&
               overlaps(text, eng::toTopLeft(eng::screenRect(*widget), engine().screenHeight()));
    });
}

void FirstTimeHint::show(bool on) {
    showing = on;
    if (Caption && Caption->activeSelf() != on) Caption->setActive(on);
}

EXPORT_COMPONENT(FirstTimeHint, [](eng::TypeBuilder<FirstTimeHint>& t) {
    t.field("Caption", &FirstTimeHint::Caption);
    t.field("Places", &FirstTimeHint::Places);
    t.field("showWithin", &FirstTimeHint::showWithin);
    t.field("Reverse", &FirstTimeHint::Reverse);
    t.field("Level", &FirstTimeHint::Level);
    t.field("Avoid", &FirstTimeHint::Avoid);
    t.field("Player", &FirstTimeHint::Player);
    t.field("learnt", &FirstTimeHint::learnt);
    t.field("showing", &FirstTimeHint::showing);
});
