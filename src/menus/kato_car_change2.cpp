/*
 * Drives a showroom camera and timed test drives. Right and Left move an index over the line-up
 * that start builds, and update glides the camera to the vehicle at that index while selectScreen
 * is true. CarMove clears that flag, hands the vehicle over through rig_ and schedules CarStop,
 * which sets the flag again and takes the vehicle back. The flag is a reference to a variable
 * outside the class, so a change here is seen by whoever reads that variable.
 */
#include "menus/kato_car_change2.h"

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"

namespace {

constexpr float kGlideBack = 10;             // units behind the vehicle along the line of sight
constexpr eng::Vec3 kGlideLift{0, 0.2f, 0};
constexpr float kGlideRate = 1.5f;           // share of the remaining way per second

}  // namespace

void KatoCarChange2::start() {
    objects = showroom::lineUp(*this, kVehicleNames, showroom::Extras::Held);
    mainCamera = rig_.find(*this);
}

eng::SceneObject* KatoCarChange2::selected() const { return showroom::placeAt(objects, activeObjectIdx); }

void KatoCarChange2::Right() { activeObjectIdx = showroom::stepRight(activeObjectIdx, static_cast<int>(objects.size())); }
void KatoCarChange2::Left() { activeObjectIdx = showroom::stepLeft(activeObjectIdx, static_cast<int>(objects.size())); }

void KatoCarChange2::update() {
    if (!selectScreen) return;
    if (const eng::SceneObject* vehicle = selected())
        rig_.glide(mainCamera, *vehicle, kGlideBack, kGlideLift, engine().time().deltaTime() * kGlideRate, cameraOffset);
}

// Returns at an empty place before the flag changes, so no drive-out starts and no CarStop is
// scheduled.
void KatoCarChange2::CarMove() {
    eng::SceneObject* vehicle = selected();
    if (!vehicle) {
        engine().log().warning(gameObject().name() + ": KatoCarChange2 has no vehicle at place " + std::to_string(activeObjectIdx) + " to drive out");
        return;
    }
    selectScreen = false;
    rig_.handOver(vehicle);
    // Scheduled by its string name, so renaming CarStop means changing this string and the
    // exported operation with it.
    invoke("CarStop", kDriveOutSeconds);
}

void KatoCarChange2::CarStop() {
    // The vehicle selected now, which is not the one driving when the
    // selection moved during the drive-out.
    selectScreen = true;
    rig_.takeBack(mainCamera, selected(), cameraOffset);
}

EXPORT_COMPONENT(KatoCarChange2, [](eng::TypeBuilder<KatoCarChange2>& t) {
    t.field("objects", &KatoCarChange2::objects);
    t.field("activeObjectIdx", &KatoCarChange2::activeObjectIdx);
    t.field("mainCamera", &KatoCarChange2::mainCamera);
    // Exported from the package's variable itself, since the class holds only a reference to it.
    t.staticField("selectScreen", &vehicle::controls::showroomSelectScreen);
    t.field("cameraOffset", &KatoCarChange2::cameraOffset);
    t.operation("Right", &KatoCarChange2::Right);
    t.operation("Left", &KatoCarChange2::Left);
    t.operation("CarMove", &KatoCarChange2::CarMove);
    t.operation("CarStop", &KatoCarChange2::CarStop);
});
