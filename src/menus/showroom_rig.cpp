/*
 * Shared steps for a showroom camera: lineUp stills the vehicles and fixes their places, stepRight
 * and stepLeft move the selection, and CameraRig glides between places. handOver gives a vehicle
 * and the view to the player, and takeBack undoes both. CameraRig::find has to run first, because
 * the rig's part pointers are null until then and the other methods skip whatever is null.
 */
#include "menus/showroom_rig.h"

#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"
#include "vehicle/orbit_camera.h"
#include "vehicle/vehicle_controller.h"

namespace showroom {

namespace {

std::string who(const eng::Component& owner) { return owner.gameObject().name() + ": " + owner.type().name; }

vehicle::VehicleController* controllerOf(eng::SceneObject* vehicle) {
    return vehicle ? vehicle->getComponent<vehicle::VehicleController>() : nullptr;
}

}  // namespace

std::vector<eng::SceneObject*> lineUp(eng::Component& owner, std::span<const std::string_view> names, Extras extras) {
    eng::Engine& engine = owner.engine();
    const std::vector<vehicle::VehicleController*> controllers = engine.findObjectsOfType<vehicle::VehicleController>();
    // With five names and six controllers, Joined accepts the count and returns six places, while
    // Held logs an error and returns five. A wrong count is only reported; the line-up is still
    // built.
    const bool countFits = extras == Extras::Joined ? controllers.size() >= names.size() : controllers.size() == names.size();
    if (!countFits)
        engine.log().error(who(owner) + " expects " + (extras == Extras::Joined ? "at least " : "") + std::to_string(names.size()) +
                           " vehicle controllers, the scene holds " + std::to_string(controllers.size()) +
                           (extras == Extras::Joined ? "" : "; only the named vehicles are shown"));
    std::vector<eng::SceneObject*> places;
    for (std::string_view name : names) {
        eng::SceneObject* vehicle = engine.find(name);
        if (!vehicle) engine.log().error(who(owner) + ": no active vehicle named \"" + std::string(name) + "\"; its place stays empty");
        // A null is pushed as well, so that place i keeps belonging to name i.
        places.push_back(vehicle);
    }
    // This covers all controllers found, named or not, in both modes. The flags have to be cleared
    // even for vehicles that get no place.
    for (vehicle::VehicleController* c : controllers) {
        c->controllable = false;
        c->startEngineOnCreation = false;
        c->engineRunning = false;
        eng::SceneObject* v = &c->gameObject();
        // The search keeps a named vehicle from getting a second place among the extras.
        if (extras == Extras::Joined && std::find(places.begin(), places.end(), v) == places.end()) places.push_back(v);
    }
    return places;
}

eng::SceneObject* placeAt(const std::vector<eng::SceneObject*>& places, int index) {
    if (index < 0 || index >= static_cast<int>(places.size())) return nullptr;
    return places[index];
}

// With five places, index 4 steps to 0 and stepLeft takes 0 back to 4. An empty line-up gives 0,
// which placeAt answers with null.
int stepRight(int index, int count) {
    if (count <= 0) return 0;
    ++index;
    if (index >= count) index = 0;
    return index;
}

int stepLeft(int index, int count) {
    if (count <= 0) return 0;
    --index;
    if (index < 0) index = count - 1;
    return index;
}

eng::Camera* CameraRig::find(eng::Component& owner) {
    eng::SceneObject& self = owner.gameObject();
    ownCamera_ = self.getComponent<eng::Camera>();
    chase_ = self.getComponent<vehicle::ChaseCamera>();
    manager_ = self.getComponent<vehicle::CameraManager>();
    orbit_ = self.getComponent<vehicle::OrbitCamera>();
    if (!ownCamera_ || !chase_ || !manager_ || !orbit_)
        owner.engine().log().error(who(owner) + " needs a Camera, a ChaseCamera, a CameraManager and an OrbitCamera on its object; the missing ones are left out");
    eng::Camera* main = nullptr;
    // The main camera is looked up through the first chase camera in the scene, which need not be
    // the one on the owner's object. The result can be null, and the methods that take it allow
    // for that.
    if (auto* firstChase = owner.engine().findObjectOfType<vehicle::ChaseCamera>(true))
        main = firstChase->gameObject().getComponent<eng::Camera>();
    if (!main) owner.engine().log().error(who(owner) + ": no camera beside a chase camera; the showroom view stands still");
    return main;
}

// The step starts from the camera's present position, so repeated calls cover a share of what
// remains. With weight 0.25 and a fixed target 8 units away, the camera has covered 2 units after
// one call and 3.5 after two.
void CameraRig::glide(eng::Camera* main, const eng::SceneObject& vehicle, float back, eng::Vec3 lift, float weight,
                      eng::Vec3 angles) {
    if (!main) return;
    eng::Transform& camera = main->transform();
    const eng::Vec3 from = camera.position();
    // forward() is read before the new angles are set below, so the target follows the rotation
    // the camera had on entry.
    const eng::Vec3 target = vehicle.transform().position() - camera.forward() * back + lift;
    // Clamping the weight keeps a long frame from carrying the camera past its target.
    camera.setPosition(glm::mix(from, target, std::clamp(weight, 0.0f, 1.0f)));
    showroomLens(main, angles);
}

void CameraRig::handOver(eng::SceneObject* vehicle) {
    if (vehicle::VehicleController* c = controllerOf(vehicle)) {
        c->controllable = true;
        // lineUp and takeBack leave engineRunning false, so after either of them this call is
        // meant as a start.
        c->StartOrKillEngine();
    }
    // The manager is enabled before its mode is changed, and the chase camera has its target
    // before the view switches to it.
    if (manager_) manager_->setEnabled(true);
    if (chase_) chase_->setTarget(vehicle);
    if (manager_) {
        manager_->SetCameraMode(5);  // at or past the last view: the change lands on the chase view
        manager_->ChangeCamera();
    }
}

// Reverses handOver. The view change comes while the manager is still enabled; after that the
// manager, chase and orbit cameras are disabled, leaving the camera to glide. The lens is reset
// last, over whatever the view change did to it.
void CameraRig::takeBack(eng::Camera* main, eng::SceneObject* vehicle, eng::Vec3 angles) {
    if (vehicle::VehicleController* c = controllerOf(vehicle)) {
        c->controllable = false;
        c->engineRunning = false;
    }
    if (manager_) {
        manager_->SetCameraMode(10);
        manager_->ChangeCamera();
        manager_->setEnabled(false);
    }
    if (chase_) chase_->setEnabled(false);
    if (orbit_) orbit_->setEnabled(false);
    showroomLens(main, angles);
}

// The rotation goes to the main camera but the field of view to the camera on the owner's object;
// these may be two different cameras.
void CameraRig::showroomLens(eng::Camera* main, eng::Vec3 angles) {
    if (main) main->transform().setEulerAngles(angles);
    if (ownCamera_) ownCamera_->fieldOfView = kFieldOfView;
}

}  // namespace showroom
