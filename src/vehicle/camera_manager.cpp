/*
 * Steps a counter through the camera views and puts the resulting view into effect. The counter
 * cameraMode can be set freely, while view_ holds the view in use and changes only in
 * ChangeCamera() and onEnable(); both then call apply(), which switches the chase and orbit
 * components. For the marker and top views lateUpdate() places the camera itself, so those two
 * components have to be off by then.
 */
#include "vehicle/camera_manager.h"

#include "platform/core/component_type.h"
#include "platform/core/scene_object.h"
#include "vehicle/chase_camera.h"
#include "vehicle/orbit_camera.h"
#include "vehicle/view_markers.h"

namespace vehicle {

// An explicit target wins; without one the chase camera's target serves, so both fields may be
// left for one of them to fill.
eng::SceneObject* CameraManager::vehicle() const {
    if (target) return target;
    const ChaseCamera* chase = gameObject().getComponent<ChaseCamera>();
    return chase ? chase->target : nullptr;
}

// Views other than cockpit and wheel have no marker and give null, as does a missing vehicle.
eng::SceneObject* CameraManager::marker(CameraView view) const {
    eng::SceneObject* car = vehicle();
    if (!car) return nullptr;
    eng::Component* m = nullptr;
    if (view == CameraView::Cockpit) m = car->getComponentInChildren<CockpitViewMarker>(true);
    if (view == CameraView::Wheel) m = car->getComponentInChildren<WheelViewMarker>(true);
    return m ? &m->gameObject() : nullptr;
}

bool CameraManager::offers(CameraView view) const {
    switch (view) {
        case CameraView::Chase: return true;
        case CameraView::Cockpit:
        case CameraView::Wheel: return marker(view) != nullptr;
        case CameraView::Top: return vehicle() != nullptr;
        case CameraView::Orbit: return gameObject().getComponent<OrbitCamera>() != nullptr && vehicle() != nullptr;
    }
    return false;
}

void CameraManager::ChangeCamera() {
    // One step per call; a view the vehicle lacks is passed over, and the
    // chase view is always there to land on.
    for (int tries = 0; tries < kCameraViewCount; ++tries) {
        ++cameraMode;
        // Runs before the cast, so a counter set to any number ends up in range: 4 becomes 5 and
        // wraps to 0, and -5 becomes -4 and also restarts at 0.
        if (cameraMode >= kCameraViewCount || cameraMode < 0) cameraMode = 0;
        // From chase, a vehicle without markers rejects 1 and 2 and stops at 3, the top view. With
        // no vehicle, 1 to 4 are all rejected and the fifth try wraps to chase, so
        // kCameraViewCount tries are enough.
        if (offers(static_cast<CameraView>(cameraMode))) break;
    }
    view_ = static_cast<CameraView>(cameraMode);
    apply();
}

void CameraManager::SetCameraMode(int mode) { cameraMode = mode; }

void CameraManager::onEnable() {
    // The range test comes first so that only a real view is cast and offered. On the fallback the
    // counter keeps its value, and the next ChangeCamera() steps on from there.
    if (cameraMode >= 0 && cameraMode < kCameraViewCount && offers(static_cast<CameraView>(cameraMode)))
        view_ = static_cast<CameraView>(cameraMode);
    else
        view_ = CameraView::Chase;
    apply();
}

void CameraManager::apply() {
    if (ChaseCamera* chase = gameObject().getComponent<ChaseCamera>()) {
        chase->setEnabled(view_ == CameraView::Chase);
        // A null target is not passed on: it would wipe the chase camera's own target, which
        // vehicle() falls back to.
        if (target && view_ == CameraView::Chase) chase->setTarget(target);
    }
    if (OrbitCamera* orbit = gameObject().getComponent<OrbitCamera>()) {
        // The target is handed over before enabling, so the orbit camera already has its vehicle
        // when it switches on.
        if (view_ == CameraView::Orbit) orbit->setTarget(vehicle());
        orbit->setEnabled(view_ == CameraView::Orbit);
    }
}

void CameraManager::lateUpdate() {
    eng::SceneObject* car = vehicle();
    if (!car) return;
    switch (view_) {
        case CameraView::Cockpit:
        case CameraView::Wheel:
            // The marker is looked up anew each tick; if it has gone, the camera stays where it
            // was.
            if (eng::SceneObject* m = marker(view_))
                transform().setPositionAndRotation(m->transform().position(), m->transform().rotation());
            break;
        case CameraView::Top:
            // Straight down, north up: the fixed map-like view.
            transform().setPositionAndRotation(car->transform().position() + eng::Vec3(0, topHeight, 0),
                                               eng::fromEuler({90, 0, 0}));
            break;
        case CameraView::Chase:
        case CameraView::Orbit: break;  // their own components move the camera
    }
}

}  // namespace vehicle

using vehicle::CameraManager;
EXPORT_COMPONENT(CameraManager, [](eng::TypeBuilder<CameraManager>& t) {
    t.field("cameraMode", &CameraManager::cameraMode);
    t.field("target", &CameraManager::target);
    t.field("topHeight", &CameraManager::topHeight);
    t.operation("ChangeCamera", &CameraManager::ChangeCamera);
    t.operation("SetCameraMode", &CameraManager::SetCameraMode);
});
