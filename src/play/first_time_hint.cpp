/*
 * Decides once per frame, in lateUpdate, whether the hint is wanted and where it fits, and leaves
 * the answer in `showing` and `box` for onGUI to draw. Candidate boxes are tried in order of
 * preference and the first that clearAt accepts wins, so the hint can move as the car and the
 * widgets do. Candidates use top-left origin pixels, and whatever is tested against them has to be
 * brought to the same origin.
 */
#include "play/first_time_hint.h"

#include <algorithm>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/store/progress_store.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_style.h"
#include "play/canvas_controller.h"
#include "play/caption_script.h"
#include "play/parking_marker.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kCharacterWidth = 0.62f;  // of the font size, a bold capital-heavy line
constexpr float kLineHeight = 1.3f;       // of the font size

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlaps(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

// Grows the caption's box about its centre but never shrinks it: 20 characters at size 20 need 248
// by 26, so a box of 100 by 40 becomes 248 by 40.
eng::Rect FirstTimeHint::textBox(const eng::Rect& captionBox, int characters, int fontSize) {
    const float width = static_cast<float>(characters) * kCharacterWidth * static_cast<float>(fontSize);
    const float height = kLineHeight * static_cast<float>(fontSize);
    const eng::Vec2 c = captionBox.center();
    return {c.x - std::max(width, captionBox.width) * 0.5f, c.y - std::max(height, captionBox.height) * 0.5f,
            std::max(width, captionBox.width), std::max(height, captionBox.height)};
}

void FirstTimeHint::start() {
    // Read once here, so progress stored later does not hide a hint that is already running.
    learnt = engine().store().getInt(keys::UnlockedLevel) > Level;
    show(false);
}

int FirstTimeHint::fontSize(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // The tighter of the two limits decides: 1920 by 1080 gives min(30.24, 80.64), cut to 30,
    // while 640 by 360 gives 10 and is raised to 16.
    return std::max(kMinFontSize, static_cast<int>(std::min(0.028f * h, 0.042f * w)));
}

std::vector<eng::Rect> FirstTimeHint::candidateBoxes(int screenWidth, int screenHeight, int characters) {
    const int font = fontSize(screenWidth, screenHeight);
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Two font sizes of padding are added, and the band stops at 96% of the screen's width. At
    // 1920 by 1080, 30 characters give 558 + 60 = 618 pixels.
    const float width = std::min(w * 0.96f, static_cast<float>(characters) * kCharacterWidth * font + 2.0f * font);
    const float height = kLineHeight * font + 0.6f * font;
    std::vector<eng::Rect> out;
    // Below the clock first, where the eye looks ahead of the car; then
    // lower down, above the speed readout (between the wheel and the
    // pedals), and last the bands nearer the car.
    for (float top : {0.17f, 0.26f, 0.35f, 0.8f, 0.45f, 0.62f, 0.09f})
        out.push_back({(w - width) * 0.5f, top * h, width, height});
    return out;
}

void FirstTimeHint::lateUpdate() {
    if (!Player || Player->destroyed() || !Player->activeInHierarchy()) Player = engine().findWithTag("Player");
    if (Player) transform().setPosition(Player->transform().position());
    // Player must be tested before momentHolds, which dereferences it unchecked.
    bool on = !learnt && CanvasController::GamePlayEnabled && Player && momentHolds();
    if (on) {
        // Off again until a candidate proves clear; if none does, `box` keeps its old value but is
        // not drawn.
        on = false;
        for (const eng::Rect& candidate :
             candidateBoxes(engine().screenWidth(), engine().screenHeight(), static_cast<int>(Text.size())))
            if (clearAt(candidate)) {
                box = candidate;
                on = true;
                break;
            }
    }
    show(on);
}

void FirstTimeHint::onGUI() {
    if (!showing || !CanvasController::GamePlayEnabled) return;
    eng::Overlay& overlay = engine().overlay();
    overlay.box(box, {0.05f, 0.07f, 0.1f, 0.72f});
    // The accent strip along the band's bottom stays at least 2 pixels thick on small screens.
    const float edge = std::max(2.0f, box.height * 0.08f);
    overlay.box({box.x, box.y + box.height - edge, box.width, edge}, {1.0f, 0.82f, 0.2f, 0.95f});
    eng::TextStyle style;
    style.fontSize = fontSize(engine().screenWidth(), engine().screenHeight());
    style.color = {1.0f, 0.97f, 0.88f, 1};
    style.alignment = eng::TextAlign::MiddleCenter;
    style.bold = true;
    overlay.label(box, Text, style);
}

bool FirstTimeHint::momentHolds() const {
    const auto* car = Player->getComponent<vehicle::VehicleController>();
    const bool reversing = car && car->reversing();
    // A player without a vehicle controller counts as not reversing, so Reverse = 1 never holds
    // for it.
    if ((Reverse > 0 && !reversing) || (Reverse < 0 && reversing)) return false;
    if (Places.empty()) return true;
    const eng::Vec3 at = Player->transform().position();
    return std::any_of(Places.begin(), Places.end(), [&](const eng::SceneObject* place) {
        if (!place) return false;
        const eng::Vec3 d = place->transform().position() - at;
        // Squared ground distance, height ignored: with showWithin 8, offsets of 5 and 6 give 61
        // against 64 and count as near.
        return d.x * d.x + d.z * d.z <= showWithin * showWithin;
    });
}

bool FirstTimeHint::carBox(eng::Rect& out) const {
    const eng::Camera* camera = eng::Camera::mainCamera(engine());
    if (!camera || !Player) return false;
    // The car's corners (a car's size about its origin), seen by the main camera.
    const eng::Transform& t = Player->transform();
    const float height = static_cast<float>(engine().screenHeight());
    // The bounds start inside out, so the first corner in front of the camera sets all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-0.4f, 1.1f})
            for (float z : {-2.3f, 2.3f}) {
                const eng::Vec3 p = camera->worldToScreenPoint(t.transformPoint({x, y, z}));
                // Corners behind the camera are left out, as their projection would not be a
                // usable screen position.
                if (p.z <= 0) continue;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                // Screen points count y from the bottom; subtracting from the height gives the
                // top-left origin.
                y0 = std::min(y0, height - p.y), y1 = std::max(y1, height - p.y);
            }
    // Still inside out means no corner was in front, so the car covers nothing on the screen.
    if (x1 < x0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool FirstTimeHint::clearAt(const eng::Rect& candidate) const {
    const int screenHeight = engine().screenHeight();
    eng::Rect car;
    if (carBox(car) && overlaps(candidate, car)) return false;
    // The candidate already has a top-left origin; the same vertical flip takes it back to a
    // bottom-left one for this check.
    if (eng::overlapsVisibleWidget(engine(), eng::toTopLeft(candidate, screenHeight))) return false;
    for (const eng::SceneObject* widget : Avoid)
        if (widget && widget->activeInHierarchy() &&
            overlaps(candidate, eng::toTopLeft(eng::screenRect(*widget), screenHeight)))
            return false;
    for (const ParkingMarker* marker : engine().findObjectsOfType<ParkingMarker>()) {
        const eng::Rect m = marker->markerBox;  // with the distance under it
        // A negative `metres` leaves the marker out. Otherwise its box is doubled in width about
        // its centre and extended downwards: x 100, width 40, height 40 blocks x 80 to 160 and 70
        // pixels of height.
        if (marker->metres >= 0 && overlaps(candidate, {m.x - m.width * 0.5f, m.y, m.width * 2, m.height * 1.7f + 2}))
            return false;
    }
    for (const CaptionScript* caption : engine().findObjectsOfType<CaptionScript>()) {
        eng::Rect text;
        if (caption->textBoxNow(text) && overlaps(candidate, text)) return false;
    }
    return true;
}

void FirstTimeHint::show(bool on) {
    showing = on;
    // The caption object is switched only on a change, though this runs every frame.
    if (Caption && Caption->activeSelf() != on) Caption->setActive(on);
}

EXPORT_COMPONENT(FirstTimeHint, [](eng::TypeBuilder<FirstTimeHint>& t) {
    t.field("Text", &FirstTimeHint::Text);
    t.field("Caption", &FirstTimeHint::Caption);
    t.field("Places", &FirstTimeHint::Places);
    t.field("showWithin", &FirstTimeHint::showWithin);
    t.field("Reverse", &FirstTimeHint::Reverse);
    t.field("Level", &FirstTimeHint::Level);
    t.field("Avoid", &FirstTimeHint::Avoid);
    t.field("Player", &FirstTimeHint::Player);
    t.field("learnt", &FirstTimeHint::learnt);
    t.field("showing", &FirstTimeHint::showing);
    t.field("box", &FirstTimeHint::box);
});
