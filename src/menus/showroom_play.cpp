/*
 * Runs the departure in two steps: DriveOutAndPlay locks the controls and starts the car, and a
 * delayed Leave draws the curtain and lets the shop change the scene.
 */
#include "menus/showroom_play.h"

#include "menus/kato_car_change2.h"
#include "menus/vehicle_selection.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"

void ShowroomPlay::DriveOutAndPlay() {
    if (departing_) return;
    // departing_ is still false on this path, so without a shop the button can be pressed again.
    if (!carChange || !shop) {
        engine().log().error(gameObject().name() + ": ShowroomPlay needs carChange and shop; going on without the drive-out");
        if (shop) shop->GoToNextScene();
        return;
    }
    // Set before anything moves and not cleared here: one departure per component.
    departing_ = true;
    if (controls) controls->setActive(false);
    carChange->CarMove();
    // Scheduled after CarMove's CarStop for the same moment, so it runs
    // after it: the showroom is left in its showroom view.
    invoke("Leave", KatoCarChange2::kDriveOutSeconds);
}

void ShowroomPlay::Leave() {
    if (curtain) curtain->setActive(true);
    if (shop) shop->GoToNextScene();
}

EXPORT_COMPONENT(ShowroomPlay, [](eng::TypeBuilder<ShowroomPlay>& t) {
    t.field("carChange", &ShowroomPlay::carChange);
    t.field("shop", &ShowroomPlay::shop);
    t.field("controls", &ShowroomPlay::controls);
    t.field("curtain", &ShowroomPlay::curtain);
    t.operation("DriveOutAndPlay", &ShowroomPlay::DriveOutAndPlay);
    // Leave has to stay registered under this name, since invoke refers to it by the string.
    t.operation("Leave", &ShowroomPlay::Leave);
});
