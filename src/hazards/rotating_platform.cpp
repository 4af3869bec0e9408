#include "hazards/rotating_platform.h"

#include "platform/audio/audio_source.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/animator.h"
#include "play/canvas_controller.h"

namespace {
constexpr const char* kRotateFlag = "Rotate";
constexpr float kSoundDelaySeconds = 0.5f;
}  // namespace

bool RotatingPlatform::onCentre(eng::Vec3 turntable, eng::Vec3 vehicle) {
    // Widened to double before the bounds are added: a vehicle at 0.8f from
    // the centre lies a hair beyond the double 0.8 and is not taken.
    const double tx = turntable.x, tz = turntable.z, vx = vehicle.x, vz = vehicle.z;
    return tx - kCaptureHalfWidth <= vx && vx <= tx + kCaptureHalfWidth && tz - kCaptureHalfWidth <= vz &&
           vz <= tz + kCaptureHalfWidth;
}

void RotatingPlatform::start() {
    MainPlayer = engine().findWithTag("Player");
    IsRotatingPlatform = false;
    if (!gameObject().getComponent<eng::Animator>())
        engine().log().warning("RotatingPlatform: no Animator with the flag \"Rotate\" on '" + gameObject().name() +
                               "'; it never takes the vehicle");
}

void RotatingPlatform::update() {
    if (!CanvasController::GamePlayEnabled) return;
    eng::Animator* animator = gameObject().getComponent<eng::Animator>();
    if (!animator) return;  // nothing would ever turn the vehicle or let it go

    const eng::Vec3 centre = transform().position();
    if (MainPlayer && glm::distance(MainPlayer->transform().position(), centre) >= kRearmDistance)
        animator->setBool(kRotateFlag, false);
    if (!MainPlayer || MainPlayer->destroyed() || !MainPlayer->activeSelf()) MainPlayer = engine().findWithTag("Player");
    if (animator->getBool(kRotateFlag)) return;
    if (!MainPlayer || !onCentre(centre, MainPlayer->transform().position())) return;

    PlayerParent = MainPlayer->parent();
    if (auto* sound = gameObject().getComponent<eng::AudioSource>()) sound->playDelayed(kSoundDelaySeconds);
    if (auto* body = MainPlayer->getComponent<eng::Rigidbody>()) body->isKinematic = true;
    IsRotatingPlatform = true;
    if (auto* collider = gameObject().getComponent<eng::Collider>()) collider->setEnabled(false);
    MainPlayer->setParent(&gameObject());  // keeps its world pose; from now on it turns with the turntable
    animator->setBool(kRotateFlag, true);
    holding_ = true;
}

void RotatingPlatform::PlayerMakeActive() {
    if (MainPlayer && !MainPlayer->destroyed()) {
        // A parent gone meanwhile (its level unloaded) leaves the vehicle at the scene's roots.
        MainPlayer->setParent(PlayerParent && !PlayerParent->destroyed() ? PlayerParent : nullptr);
        MainPlayer->transform().setLocalScale({1, 1, 1});
    }
    if (auto* collider = gameObject().getComponent<eng::Collider>()) collider->setEnabled(true);
    if (MainPlayer && !MainPlayer->destroyed())
        if (auto* body = MainPlayer->getComponent<eng::Rigidbody>()) body->isKinematic = false;
    IsRotatingPlatform = false;
    holding_ = false;
}

void RotatingPlatform::onDestroy() {
    // Left mid-turn (the level quit or restarted): a flag still set would keep
    // the parking judge from ever unfreezing the vehicle in the next level,
    // and only a turntable's first frame clears it, which most levels lack.
    if (holding_) IsRotatingPlatform = false;
}

EXPORT_COMPONENT(RotatingPlatform, [](eng::TypeBuilder<RotatingPlatform>& t) {
    t.staticField("IsRotatingPlatform", &RotatingPlatform::IsRotatingPlatform);
    t.field("MainPlayer", &RotatingPlatform::MainPlayer);
    t.field("PlayerParent", &RotatingPlatform::PlayerParent);
    t.operation("PlayerMakeActive", &RotatingPlatform::PlayerMakeActive);
});
