/*
 * Reads the player's vehicle each frame into speed and gear, then copies them to whichever texts
 * are assigned. While no vehicle is found, fields and texts keep their last values.
 */
#include "play/drive_readout.h"

#include <cmath>
#include <cstdio>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "vehicle/shared_controls.h"
#include "vehicle/vehicle_controller.h"

namespace {
constexpr int kHoldGear = 2;  // the gear buttons' hold gear
}

char DriveReadout::gearLetter(bool inReverse, int gearType) {
    if (inReverse) return 'R';
    return gearType == kHoldGear ? 'N' : 'D';
}

void DriveReadout::update() {
    // The search is repeated after the object is destroyed, so a replacement vehicle is picked up.
    if (!Player || Player->destroyed()) Player = engine().findWithTag("Player");
    const vehicle::VehicleController* car = Player ? Player->getComponent<vehicle::VehicleController>() : nullptr;
    if (!car) return;
    // The sign is dropped and halves round away from zero: -12.5 shows as 13.
    speed = static_cast<int>(std::lround(std::abs(car->speedKmh())));
    gear.assign(1, gearLetter(car->reversing(), vehicle::controls::gearType));
    if (SpeedText) {
        char label[32];
        std::snprintf(label, sizeof label, "%d km/h", speed);
        SpeedText->text = label;
    }
    if (GearText) GearText->text = gear;
}

EXPORT_COMPONENT(DriveReadout, [](eng::TypeBuilder<DriveReadout>& t) {
    t.field("SpeedText", &DriveReadout::SpeedText);
    t.field("GearText", &DriveReadout::GearText);
    t.field("Player", &DriveReadout::Player);
    t.field("gear", &DriveReadout::gear);
    t.field("speed", &DriveReadout::speed);
});
