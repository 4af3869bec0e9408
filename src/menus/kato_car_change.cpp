/*
 * Runs a vehicle selection screen whose buttons are drawn and tested in the same onGUI call.
 * activeObjectIdx picks the vehicle from objects, and selectScreen decides which buttons show and
 * whether update moves the camera. Select and SelectScreen are a pair that passes the vehicle and
 * the camera through rig_ to the player and back. start has to run first, since it fills objects
 * and mainCamera.
 */
#include "menus/kato_car_change.h"

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"
#include "platform/ui/overlay.h"
#include "vehicle/dashboard_button.h"

namespace {

constexpr float kGlideBack = 6;              // units behind the vehicle along the line of sight
constexpr eng::Vec3 kGlideLift{0, 0.5f, 1};
// Multiplied by the frame time: a frame of 0.02 s gives the glide a factor of 0.1.
constexpr float kGlideRate = 5;              // share of the remaining way per second

// A button of the overlay's row, in fractions of the screen.
eng::Rect rowButton(float x, float y, float w, float h) { return {x * w, y * h, 0.175f * w, 0.175f * h}; }

}  // namespace

void KatoCarChange::start() {
    objects = showroom::lineUp(*this, kVehicleNames, showroom::Extras::Joined);
    mainCamera = rig_.find(*this);
}

eng::SceneObject* KatoCarChange::selected() const { return showroom::placeAt(objects, activeObjectIdx); }

void KatoCarChange::Right() { activeObjectIdx = showroom::stepRight(activeObjectIdx, static_cast<int>(objects.size())); }
void KatoCarChange::Left() { activeObjectIdx = showroom::stepLeft(activeObjectIdx, static_cast<int>(objects.size())); }

void KatoCarChange::update() {
    if (!selectScreen) return;
    // An empty place gives no target, so the camera is not moved until the selection steps on.
    if (const eng::SceneObject* vehicle = selected())
        rig_.glide(mainCamera, *vehicle, kGlideBack, kGlideLift, engine().time().deltaTime() * kGlideRate, cameraOffset);
}

void KatoCarChange::onGUI() {
    eng::Overlay& gui = engine().overlay();
    const float w = static_cast<float>(gui.screenWidth());
    const float h = static_cast<float>(gui.screenHeight());
    // The flag is tested once per call, so after a press on "Select" the "Select Screen" button
    // first appears in the next onGUI call.
    if (selectScreen) {
        gui.buttonStyle().alignment = eng::TextAlign::MiddleCenter;
        if (gui.button(rowButton(0.75f, 0.12f, w, h), "Next")) Right();
        if (gui.button(rowButton(0.12f, 0.12f, w, h), "Previous")) Left();
        if (gui.button(rowButton(0.4f, 0.12f, w, h), "Select")) Select();
    } else if (gui.button(rowButton(0.4f, 0.175f, w, h), "Select Screen")) {
        SelectScreen();
    }
}

// An empty place is refused before anything changes, so the selection view stays up and the player
// can step on.
void KatoCarChange::Select() {
    eng::SceneObject* vehicle = selected();
    if (!vehicle) {
        engine().log().warning(gameObject().name() + ": KatoCarChange has no vehicle at place " + std::to_string(activeObjectIdx) + " to hand over");
        return;
    }
    selectScreen = false;
    rig_.handOver(vehicle);
    // Runs after the hand-over, so Check is called with the vehicle already passed to the player.
    if (vehicle::DashboardButton::anyExists(engine()))
        for (vehicle::DashboardButton* button : vehicle::DashboardButton::all(engine())) button->Check();
}

// The overlay offers no stepping while driving, so selected() is still the vehicle Select handed
// over unless Right or Left is called from elsewhere.
void KatoCarChange::SelectScreen() {
    selectScreen = true;
    rig_.takeBack(mainCamera, selected(), cameraOffset);
}

EXPORT_COMPONENT(KatoCarChange, [](eng::TypeBuilder<KatoCarChange>& t) {
    t.field("objects", &KatoCarChange::objects);
    t.field("activeObjectIdx", &KatoCarChange::activeObjectIdx);
    t.field("mainCamera", &KatoCarChange::mainCamera);
    t.field("selectScreen", &KatoCarChange::selectScreen);
    t.field("cameraOffset", &KatoCarChange::cameraOffset);
    t.operation("Right", &KatoCarChange::Right);
    t.operation("Left", &KatoCarChange::Left);
});
