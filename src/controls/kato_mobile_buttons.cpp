/*
 * Handles the presses of the gear and camera buttons. The selected gear is a single shared
 * variable: AdjustGear() writes it, RearCameraEnable() reads it to decide whether the rear view
 * may be toggled, and start() resets it along with the marks. ChangeCamera() keeps no state here
 * and passes the press on to the camera manager.
 */
#include "controls/kato_mobile_buttons.h"

#include <cstddef>
#include <string>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "vehicle/camera_manager.h"

void KatoMobileButtons::showMarks(bool drive, bool hold, bool reverse) {
    const bool on[] = {drive, hold, reverse};
    for (std::size_t i = 0; i < 3; ++i) {
        // Checked for each mark, so a list of two still switches drive and hold and warns only
        // about index 2.
        if (i >= Tick.size() || !Tick[i]) {
            engine().log().warning(gameObject().name() + ": KatoMobileButtons has no gear mark " + std::to_string(i));
            continue;
        }
        Tick[i]->setActive(on[i]);
    }
}

void KatoMobileButtons::start() {
    // The showroom keeps whatever gear the last level left.
    if (engine().activeSceneName() == vehicle::controls::kShowroomScene) return;
    showMarks(true, false, false);
    LocalType = vehicle::controls::kGearDrive;
}

void KatoMobileButtons::AdjustGear(int Type) {
    // Stored before the switch, so a value such as 4 still reaches the shared variable while the
    // marks go on showing the previous gear.
    LocalType = Type;
    switch (Type) {
        case vehicle::controls::kGearDrive: showMarks(true, false, false); break;
        case vehicle::controls::kGearHold: showMarks(false, true, false); break;
        case vehicle::controls::kGearReverse: showMarks(false, false, true); break;
        default: break;  // an unknown gear moves no mark
    }
}

void KatoMobileButtons::RearCameraEnable() {
    // Leaving reverse does not hide a rear view that is showing.
    if (LocalType == vehicle::controls::kGearReverse && RearCamera) RearCamera->setActive(!RearCamera->activeSelf());
}

void KatoMobileButtons::ChangeCamera() {
    // The manager is looked up at each press, so no pointer to it is held between presses; without
    // one the press does nothing.
    if (vehicle::CameraManager* manager = engine().findObjectOfType<vehicle::CameraManager>()) manager->ChangeCamera();
}

EXPORT_COMPONENT(KatoMobileButtons, [](eng::TypeBuilder<KatoMobileButtons>& t) {
    t.field("Tick", &KatoMobileButtons::Tick);
    // RearCamera is private, so its member pointer comes from the class's own accessor.
    t.field("RearCamera", KatoMobileButtons::rearCameraMember());
    t.staticField("LocalType", &vehicle::controls::gearType);
    t.operation("AdjustGear", &KatoMobileButtons::AdjustGear);
    t.operation("RearCameraEnable", &KatoMobileButtons::RearCameraEnable);
    t.operation("ChangeCamera", &KatoMobileButtons::ChangeCamera);
});
