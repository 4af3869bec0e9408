/*
 * Draws the expected tracks of the rear wheels as two rows of thin, flat pieces. start() makes the
 * pieces once; lateUpdate() then decides each frame whether they show, picks a colour from the
 * sensors' distance and lays them afresh for the present steering angle. pathPoint() works in the
 * car's own frame, and lay() turns its points into world poses. The order of pieces_, one wheel's
 * row and then the other's, is what lay() indexes by.
 */
#include "play/reverse_guide_lines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "play/parking_sensors.h"
#include "vehicle/raycast_vehicle.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr const char* kColours[] = {"Materials/GuideLineGreen", "Materials/GuideLineYellow", "Materials/GuideLineRed"};

}  // namespace

// The turning centre lies `radius` to the right, and the wheel swings round it at radius - side.
// Side 0.75, 2.5 m back and curvature 0.2 give radius 5 and angle 0.5, so about (1.27, -2.04).
eng::Vec2 ReverseGuideLines::pathPoint(float side, float travelled, float curvature) {
    // Near straight steering the radius grows without limit, so below 1e-4 (a circle of over 10
    // km) the path is a plain line back.
    if (std::abs(curvature) < 1e-4f) return {side, -travelled};
    // Both wheels turn about the one centre on the rear axle's line.
    const float radius = 1.0f / curvature;
    const float angle = travelled * curvature;
    return {radius - (radius - side) * std::cos(angle), -(radius - side) * std::sin(angle)};
}

void ReverseGuideLines::start() {
    if (!Sensors && gameObject().parent()) Sensors = gameObject().parent()->getComponentInChildren<ParkingSensors>(true);
    for (int i = 0; i < 2 * kPieces; ++i) {
        eng::SceneObject& piece = engine().createObject("GuidePiece" + std::to_string(i), &gameObject());
        auto& r = piece.addComponent<eng::Renderer>();
        r.castShadows = false;
        r.receiveShadows = false;
        pieces_.push_back(&r);
    }
    show(false);
}

void ReverseGuideLines::show(bool on) {
    showing = on;
    for (eng::Renderer* r : pieces_)
        if (r->gameObject().activeSelf() != on) r->gameObject().setActive(on);
}

void ReverseGuideLines::lateUpdate() {
    eng::SceneObject* car = gameObject().parent();
    const auto* vc = car ? car->getComponent<vehicle::VehicleController>() : nullptr;
    const bool wanted = engine().store().getString(keys::SettingsGuideLines) != "off";
    if (!vc || !Sensors || !vc->wheel(2) || !vc->wheel(3) || !vc->raycastVehicle() || !wanted || !Sensors->sensing) {
        show(false);
        return;
    }
    const float d = Sensors->distance;
    // A negative distance leaves the lines green. With the default limits 0.5 gives 2, 1.2 gives 1
    // and 2.0 gives 0.
    colour = d >= 0 && d < redWithin ? 2 : d >= 0 && d < yellowWithin ? 1 : 0;
    // shownColour_ starts at -1, which matches no colour, so the first frame that shows the lines
    // sets the materials; later only a change does.
    if (colour != shownColour_) {
        for (eng::Renderer* r : pieces_) r->setMaterial(kColours[colour]);
        shownColour_ = colour;
    }
    show(true);
    const eng::Transform& t = car->transform();
    const eng::Vec3 left = t.inverseTransformPoint(vc->wheel(2)->transform().position());
    const eng::Vec3 right = t.inverseTransformPoint(vc->wheel(3)->transform().position());
    const float wheelbase = vc->raycastVehicle()->wheelbase();
    // Steering by 30 degrees on a 2.5 m wheelbase gives 0.577 / 2.5 = 0.23, a circle of about 4.3
    // m radius for the axle's middle.
    const float curvature = std::tan(glm::radians(vc->steerAngle())) / wheelbase;
    // The wheels' centre height less the tyre radius is the ground; 0.03 lifts the pieces just
    // clear of it.
    const float groundY = (left.y + right.y) * 0.5f - vc->tuning().tyres.radius + 0.03f;
    const float axleZ = (left.z + right.z) * 0.5f;
    const float half = (right.x - left.x) * 0.5f;
    // From the bumper back: under the car the paths would only be hidden.
    const float bumper = std::max(0.0f, axleZ - t.inverseTransformPoint(Sensors->transform().position()).z);
    lay(0, -half, curvature, axleZ, groundY, bumper);
    lay(1, half, curvature, axleZ, groundY, bumper);
}

void ReverseGuideLines::lay(int wheel, float side, float curvature, float axleZ, float groundY, float from) {
    const eng::Transform& car = gameObject().parent()->transform();
    const float step = length / kPieces;
    for (int i = 0; i < kPieces; ++i) {
        const eng::Vec2 a = pathPoint(side, from + step * static_cast<float>(i), curvature);
        const eng::Vec2 b = pathPoint(side, from + step * static_cast<float>(i + 1), curvature);
        const eng::Vec2 mid = (a + b) * 0.5f;
        const eng::Vec2 along = b - a;
        eng::Renderer& r = *pieces_[static_cast<std::size_t>(wheel * kPieces + i)];
        r.size = {lineWidth, 0.02f, glm::length(along) * 0.92f};  // a little gap between pieces
        // The Vec2's y holds the car's z, so this is the turn away from straight ahead; a piece
        // running straight back gets 180 degrees.
        const float yaw = glm::degrees(std::atan2(along.x, along.y));
        r.gameObject().transform().setPositionAndRotation(car.transformPoint({mid.x, groundY, axleZ + mid.y}),
                                                          car.rotation() * eng::fromEuler({0, yaw, 0}));
    }
}

EXPORT_COMPONENT(ReverseGuideLines, [](eng::TypeBuilder<ReverseGuideLines>& t) {
    t.field("length", &ReverseGuideLines::length);
    t.field("lineWidth", &ReverseGuideLines::lineWidth);
    t.field("yellowWithin", &ReverseGuideLines::yellowWithin);
    t.field("redWithin", &ReverseGuideLines::redWithin);
    t.field("Sensors", &ReverseGuideLines::Sensors);
    t.field("showing", &ReverseGuideLines::showing);
    t.field("colour", &ReverseGuideLines::colour);
});
