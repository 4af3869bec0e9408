#include "controls/change_vehicle_material.h"

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/render/material.h"
#include "platform/store/progress_store.h"
#include "platform/render/renderer.h"
#include "platform/render/resources.h"
#include "platform/core/scene_object.h"

namespace {
constexpr int kMainMenuScene = 0;
constexpr int kPaintCount = 8;
}  // namespace

std::string ChangeVehicleMaterial::paintPath(int carDesign) {
    // A stored 3 gives "CarMaterials/car_body 3", while 0 or 9 falls back to paint 1.
    const int paint = carDesign >= 1 && carDesign <= kPaintCount ? carDesign : 1;
    return "CarMaterials/car_body " + std::to_string(paint);
}

void ChangeVehicleMaterial::start() {
    paint();
    if (!gameObject().getComponent<eng::Renderer>())
        engine().log().warning("ChangeVehicleMaterial: " + gameObject().name() + " has no renderer to paint");
}

void ChangeVehicleMaterial::update() {
    if (engine().activeSceneIndex() == kMainMenuScene) paint();
}

void ChangeVehicleMaterial::paint() {
    const std::string path = paintPath(engine().store().getInt(keys::CarDesign));
    eng::Resources& resources = engine().resources();
    // Loading logs a missing path; asking quietly first keeps a broken paint
    // to one line even though the main menu asks every frame.
    const bool report = path != lastPath_;
    lastPath_ = path;
    eng::Resource* found = (report || resources.exists(path)) ? resources.load(path) : nullptr;
    CarMaterial = dynamic_cast<eng::Material*>(found);
    if (found && !CarMaterial && report) engine().log().error("ChangeVehicleMaterial: " + path + " is not a material");
    if (eng::Renderer* body = gameObject().getComponent<eng::Renderer>()) body->setMaterial(CarMaterial);
}

EXPORT_COMPONENT(ChangeVehicleMaterial, [](eng::TypeBuilder<ChangeVehicleMaterial>&) {});
