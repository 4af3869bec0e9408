#include "play/game_mode_selection.h"

#include <string>

#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
#include "play/game_play_controller.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"

void GameModeSelection::start() {
    // The test switches never survive into play; TimeCalculation sees the
    // designer's IsTesting only if it happens to start before this.
    IsTesting = false;
    IsTruckTesting = false;

    eng::ProgressStore& store = engine().store();
    CurrentLevel = store.getInt(keys::level);
    if (LevelLabel) LevelLabel->text = "Level " + std::to_string(CurrentLevel);
    if (CoinsLabel) CoinsLabel->text = std::to_string(store.getInt(keys::EarnedCoins));
    VehicleType = store.getInt(keys::VehicleType);
    // The showroom always stores 1 to 5 before this scene; anything else (a script, damage) drives vehicle 1
    // rather than leaving the level without a car. The stored value is left as it is.
    if (VehicleType < 1 || VehicleType > kPlayerCount) {
        engine().log().warning("GameModeSelection: \"VehicleType\" " + std::to_string(VehicleType) +
                               " names no vehicle; vehicle 1 is used");
        VehicleType = 1;
    }

    for (std::size_t i = 0; i < LevelObjects.size(); ++i)
        if (LevelObjects[i]) LevelObjects[i]->setActive(CurrentLevel == static_cast<int>(i) + 1);

    // Looked up only now: a vehicle placed inside a level's root is found
    // when that level is the one being played.
    if (Players.size() < kPlayerCount) Players.resize(kPlayerCount, nullptr);
    for (int i = 0; i < kPlayerCount; ++i) {
        Players[i] = engine().find(kPlayerNames[i]);
        if (!Players[i]) engine().log().warning(std::string("GameModeSelection: no active vehicle ") + kPlayerNames[i]);
    }
    for (std::size_t i = 0; i < Players.size(); ++i)
        if (Players[i]) Players[i]->setActive(VehicleType == static_cast<int>(i) + 1);

    eng::SceneObject* chosen = nullptr;
    if (VehicleType >= 1 && VehicleType <= static_cast<int>(Players.size())) chosen = Players[VehicleType - 1];
    else engine().log().warning("GameModeSelection: VehicleType " + std::to_string(VehicleType) + " names no vehicle");
    handOverToCameras(chosen);

    if (GamePlayController* judge = gameObject().getComponent<GamePlayController>()) judge->setEnabled(true);
    else engine().log().warning("GameModeSelection: no GamePlayController on " + gameObject().name());
}

void GameModeSelection::handOverToCameras(eng::SceneObject* vehicle) {
    if (!MainCamera) {
        engine().log().warning("GameModeSelection: MainCamera is not assigned");
        return;
    }
    vehicle::ChaseCamera* chase = MainCamera->getComponent<vehicle::ChaseCamera>();
    vehicle::CameraManager* manager = MainCamera->getComponent<vehicle::CameraManager>();
    if (!chase || !manager) engine().log().warning("GameModeSelection: MainCamera lacks the chase camera or the camera manager");
    if (chase) {
        chase->setTarget(vehicle);
        chase->setEnabled(true);
    }
    if (manager) manager->setEnabled(true);
}

EXPORT_COMPONENT(GameModeSelection, [](eng::TypeBuilder<GameModeSelection>& t) {
    t.field("LevelObjects", &GameModeSelection::LevelObjects);
    t.field("sample", &GameModeSelection::sample);
    t.field("IsTesting", &GameModeSelection::IsTesting);
    t.field("TruckTypeSample", &GameModeSelection::TruckTypeSample);
    t.field("IsTruckTesting", &GameModeSelection::IsTruckTesting);
    t.field("MainCamera", &GameModeSelection::MainCamera);
    t.field("LevelLabel", &GameModeSelection::LevelLabel);
    t.field("CoinsLabel", &GameModeSelection::CoinsLabel);
    t.field("Players", &GameModeSelection::Players);
});
