/*
 * Lets the player walk through the owned planes and records the one on show. start prepares the
 * ownership flags and returns to plane 1; the step methods move Count to the next owned plane and
 * show() activates its model and stores its number. update does the rest in every frame: it hides
 * the other models and refreshes the label and step buttons from Count and the store. The
 * remaining methods only switch panels or load the next scene.
 */
#include "menus/plane_selection.h"

#include "keys/store_keys.h"
#include "menus/plane_catalogue.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

namespace {
void setActive(eng::SceneObject* object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

// Each instance gets its own copy of the catalogue's names.
PlaneSelection::PlaneSelection()
    : PlaneNames(plane_catalogue::kNames.begin(), plane_catalogue::kNames.end()) {}

void PlaneSelection::start() {
    setActive(ShoppingPanel, false);
    setActive(ShopPlanes, false);
    eng::ProgressStore& store = engine().store();
    store.setString(plane_catalogue::availableKey(0), "true");
    // Only absent or empty flags are filled in, so planes already bought keep theirs.
    for (int i = 1; i < plane_catalogue::kPlaneCount; ++i)
        if (store.getString(plane_catalogue::availableKey(i)).empty()) store.setString(plane_catalogue::availableKey(i), "false");
    // The choice of an earlier visit is dropped here, to agree with Count going back to 0.
    store.setInt(keys::PlaneType, 1);
    if (planeCount() != plane_catalogue::kPlaneCount)
        engine().log().error("PlaneSelection: " + std::to_string(planeCount()) + " plane models instead of " +
                             std::to_string(plane_catalogue::kPlaneCount) + "; stepping stays among the models given");
    Count = 0;
    if (planeCount() > 0) setActive(PlayerPlanes[0], true);
    // Plane 1 is free, so 7 purchases make all 8 planes owned.
    if (store.getInt(keys::PlanesBought) >= plane_catalogue::kPlaneCount - 1) setActive(ShopButton, false);
}

void PlaneSelection::update() {
    for (int i = 0; i < planeCount(); ++i)
        if (i != Count) setActive(PlayerPlanes[i], false);
    // Checked against the names, not the models, since the two lists can differ in length.
    if (PlaneNameLabel && Count >= 0 && Count < static_cast<int>(PlaneNames.size())) PlaneNameLabel->text = PlaneNames[Count];
    // Read in every frame, so the step buttons appear without a restart once the first purchase is
    // counted.
    setActive(ButtonPlaneChange, engine().store().getInt(keys::PlanesBought) > 0);
}

void PlaneSelection::NextPlane() { step(+1); }
void PlaneSelection::PreviousPlane() { step(-1); }

// With planes 1 and 4 owned, a step forward from index 0 passes 1 and 2, stops at 3 and stores 4
// as "PlaneType". With only plane 1 owned it goes all the way round to 0.
void PlaneSelection::step(int direction) {
    const int n = planeCount();
    if (n == 0) return;
    // Plane 1 is always owned, so the walk ends; a round without an owned
    // plane (a store edited by hand) ends where it began.
    for (int tries = 0; tries < n; ++tries) {
        if (direction > 0) Count = Count < n - 1 ? Count + 1 : 0;
        else Count = Count > 0 ? Count - 1 : n - 1;
        // Only the exact text "false" makes the walk pass a plane by.
        if (engine().store().getString(plane_catalogue::availableKey(Count)) != "false") break;
    }
    show(Count);
}

// The index must be within PlayerPlanes, which step() ensures. The model shown before is left
// active here and hidden by the next update.
void PlaneSelection::show(int index) {
    setActive(PlayerPlanes[index], true);
    engine().store().setInt(keys::PlaneType, index + 1);
}

void PlaneSelection::GotoNextScene() { engine().loadScene("LevelSelectionScene"); }

// Hides the selection's panel and view and shows the shop's; both pairs must change together.
void PlaneSelection::GotoShop() {
    setActive(AvailablePlanes, false);
    setActive(PlaneSelectionPanel, false);
    setActive(ShoppingPanel, true);
    setActive(ShopPlanes, true);
}

void PlaneSelection::GoBack() {
    setActive(MainMenuPanel, true);
    setActive(PlaneSelectionPanel, false);
}

EXPORT_COMPONENT(PlaneSelection, [](eng::TypeBuilder<PlaneSelection>& t) {
    t.field("PlayerPlanes", &PlaneSelection::PlayerPlanes);
    t.field("PlaneSelectionPanel", &PlaneSelection::PlaneSelectionPanel);
    t.field("ShoppingPanel", &PlaneSelection::ShoppingPanel);
    t.field("MainMenuPanel", &PlaneSelection::MainMenuPanel);
    t.field("ButtonPlaneChange", &PlaneSelection::ButtonPlaneChange);
    t.field("ShopButton", &PlaneSelection::ShopButton);
    t.field("ShopPlanes", &PlaneSelection::ShopPlanes);
    t.field("AvailablePlanes", &PlaneSelection::AvailablePlanes);
    t.field("PlaneNameLabel", &PlaneSelection::PlaneNameLabel);
    t.field("Count", &PlaneSelection::Count);
    t.operation("NextPlane", &PlaneSelection::NextPlane);
    t.operation("PreviousPlane", &PlaneSelection::PreviousPlane);
    t.operation("GotoNextScene", &PlaneSelection::GotoNextScene);
    t.operation("GotoShop", &PlaneSelection::GotoShop);
    t.operation("GoBack", &PlaneSelection::GoBack);
});
