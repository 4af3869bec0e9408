// What the two showroom switchers share: the line-up of named vehicles,
// the camera object's parts (its camera, and the vehicle package's chase
// camera, camera manager and orbit camera), the glide from vehicle to
// vehicle, and handing a vehicle to the driver and taking it back.
//
// The line-up always has one place per name, in the order given. A name
// with no active object leaves its place empty (null) and logs an error;
// an empty place holds the camera still and cannot be driven. Every other
// vehicle controller in the scene is held like the named ones, so a stray
// vehicle neither starts its engine nor obeys the player's controls.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {
class Camera;
class Component;
class SceneObject;
}  // namespace eng

namespace vehicle {
class CameraManager;
class ChaseCamera;
class OrbitCamera;
}  // namespace vehicle

namespace showroom {

inline constexpr float kFieldOfView = 50;  // degrees, whenever the showroom view is on

// What becomes of vehicle controllers beyond the named vehicles.
enum class Extras {
    Held,    // held but never selected; any count other than the names' is an error
    Joined,  // they follow the named places in the engine's order; fewer than the names is an error
};

// Finds each named vehicle (active objects only) and holds every vehicle of
// the scene: not controllable, no engine start of its own, engine off.
// `owner` is the component that asks, named in the error lines.
std::vector<eng::SceneObject*> lineUp(eng::Component& owner, std::span<const std::string_view> names, Extras extras);

// The vehicle at a place, or null for an empty place or one past the ends.
eng::SceneObject* placeAt(const std::vector<eng::SceneObject*>& places, int index);

// Moves the selected place in a line-up of `count` places, wrapping both ways.
int stepRight(int index, int count);
int stepLeft(int index, int count);

// The parts of a showroom camera object, found on its first frame.
class CameraRig {
public:
    // Looks up the package's parts and the camera on the owner's object;
    // returns the main camera: the camera on the first chase camera's
    // object. Missing parts log an error and are left out.
    eng::Camera* find(eng::Component& owner);

    // Moves the main camera `weight` of the way to `back` units behind the
    // vehicle along its line of sight, lifted by `lift`, at the `angles` view.
    void glide(eng::Camera* main, const eng::SceneObject& vehicle, float back, eng::Vec3 lift, float weight,
               eng::Vec3 angles);

    // Lets the player drive the vehicle: controllable, start-or-kill its
    // engine, the chase camera on it through the camera manager.
    void handOver(eng::SceneObject* vehicle);
    // Takes it back: not controllable, engine flag off, chase view left and
    // the package's cameras off, the showroom angle and field of view back.
    void takeBack(eng::Camera* main, eng::SceneObject* vehicle, eng::Vec3 angles);

private:
    void showroomLens(eng::Camera* main, eng::Vec3 angles);  // main camera rotation, own camera's field of view

    eng::Camera* ownCamera_ = nullptr;
    vehicle::ChaseCamera* chase_ = nullptr;
    vehicle::CameraManager* manager_ = nullptr;
    vehicle::OrbitCamera* orbit_ = nullptr;
};

}  // namespace showroom
