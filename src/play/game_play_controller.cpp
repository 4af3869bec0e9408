#include "play/game_play_controller.h"

#include "platform/ui/animator.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/radial_slider.h"

namespace level {
PROGRAM_FIELD(turntableHoldsVehicle, false);
}

CLASS_FIELD(GamePlayController, RequiredTargets, 0);
CLASS_FIELD(GamePlayController, TargetsReached, 0);
CLASS_FIELD(GamePlayController, isSuccess, false);
CLASS_FIELD(GamePlayController, isFailed, false);
CLASS_FIELD(GamePlayController, IsRedialShow, false);
CLASS_FIELD(GamePlayController, Chances, 3);
CLASS_FIELD(GamePlayController, isReverse, false);
CLASS_FIELD(GamePlayController, isFrontParking, false);
CLASS_FIELD(GamePlayController, abc,
            "Park better, you have to park inside the yellow box and follow the dirrection shown.");

namespace {
// Example: a box centred at x = 10 accepts a vehicle from x = 9 to x = 11.
constexpr float kParkingTolerance = 1.0f;  // world units from the box centre, in x and in z, bounds included
constexpr const char* kOutOfChances = "Out of chances";  // the failure dialogs' reason when the hearts run out
}

void GamePlayController::start() {
    TargetsReached = 0;
    Chances = 3;
    isSuccess = false;
    isFailed = false;
    isReverse = false;
    // Looked up once per start and not again, so later uses of MainPlayer test for null and for a
    // destroyed object.
    MainPlayer = engine().findWithTag("Player");
    parkingSign = engine().find("ParkingLevelComplete");
    if (RedialImage) RedialImage->setActive(false);
    if (Warning) Warning->setActive(false);
}

// Gives null when the player is unset, destroyed or has no Rigidbody; callers test the result
// before using it.
eng::Rigidbody* GamePlayController::playerBody() const {
    return MainPlayer && !MainPlayer->destroyed() ? MainPlayer->getComponent<eng::Rigidbody>() : nullptr;
}

// A press can also do nothing: with the rear in the trigger but the vehicle more than one unit off
// centre, neither branch below applies, because the warning needs isReverse to be false.
void GamePlayController::ParkingGear() {
    if (!parkingSign) return;
    const eng::Vec3 sign = parkingSign->transform().position();
    bool inBox = false;
    if (MainPlayer && !MainPlayer->destroyed()) {
        // Ground axes only: the height and the heading of the vehicle do not matter.
        const eng::Vec3 p = MainPlayer->transform().position();
        inBox = sign.x - kParkingTolerance <= p.x && p.x <= sign.x + kParkingTolerance &&
                sign.z - kParkingTolerance <= p.z && p.z <= sign.z + kParkingTolerance;
    }
    // Both tests are needed: the position alone says nothing about which end went in first, and
    // isReverse alone does not say how well the vehicle is centred.
    if (inBox && isReverse) {
        // RadialSlider::update() watches this flag and starts filling the gauge once it is set.
        IsRedialShow = true;
        if (RedialImage) RedialImage->setActive(true);
        if (eng::Rigidbody* body = playerBody()) body->isKinematic = true;
        return;
    }
    if (!isReverse && isFrontParking) {
        if (Warning) Warning->setActive(true);
        // The name given here is the one WarningDisable() uses to stop the typing; keep the two
        // strings the same.
        startRoutine("autostringfn", autostringfn());
    }
}

void GamePlayController::WarningDisable() {
    if (Warning) Warning->setActive(false);
    // The typing is stopped before the text is emptied, so no further characters land in the
    // cleared text. Emptying it matters because autostringfn() appends: the next warning would
    // otherwise follow on from this one.
    stopRoutine("autostringfn");
    if (AutoText) AutoText->text = "";
}

eng::Routine GamePlayController::autostringfn() {
    // Types onto whatever the text holds already, one character every 0.1 s.
    const std::string message = abc;
    // The loop runs over the routine's own copy, so it stays valid if abc is changed between two
    // characters. The default text has 84 characters and takes about 8.4 seconds.
    for (const char c : message) {
        if (AutoText) AutoText->text += c;
        co_await eng::WaitForSeconds{0.1f};
    }
}

void GamePlayController::update() {
    // The button pulses while the rear is in the box.
    if (ParkGairBtn) {
        eng::Animator* pulse = ParkGairBtn->getComponent<eng::Animator>();
        if (isReverse) {
            if (pulse) pulse->setEnabled(true);
        } else {
            if (pulse) pulse->setEnabled(false);
            ParkGairBtn->transform().setLocalScale({1, 1, 1});
        }
    }

    // Success is judged before failure: a gauge that fills in the tick the
    // last chance goes still wins the level.
    if (!isSuccess && parkingSign && RadialSlider::angle == 1.0f) {
        if (RedialImage) RedialImage->setActive(false);
        if (MainCanvas) MainCanvas->OnLevelComplete();
        isSuccess = true;
    }
    if (!isFailed && Chances <= 0) {
        if (MainCanvas) MainCanvas->failBecause(kOutOfChances);
        isFailed = true;
    }

    // The park-gear freeze lasts only to this tick; a pause holds the
    // vehicle for as long as it lasts.
    if (eng::Rigidbody* body = playerBody()) {
        if (CanvasController::isPaused) {
            if (!body->isKinematic) body->isKinematic = true;
        } else if (body->isKinematic && !isFailed && !level::turntableHoldsVehicle) {
            body->isKinematic = false;
        }
    }
}

EXPORT_COMPONENT(GamePlayController, [](eng::TypeBuilder<GamePlayController>& t) {
    t.field("RedialImage", &GamePlayController::RedialImage);
    t.field("MainCanvas", &GamePlayController::MainCanvas);
    t.field("MainPlayer", &GamePlayController::MainPlayer);
    t.field("parkingSign", &GamePlayController::parkingSign);
    t.field("Warning", &GamePlayController::Warning);
    t.field("AutoText", &GamePlayController::AutoText);
    t.field("ParkGairBtn", &GamePlayController::ParkGairBtn);
    t.operation("ParkingGear", &GamePlayController::ParkingGear);
    t.operation("WarningDisable", &GamePlayController::WarningDisable);
});
