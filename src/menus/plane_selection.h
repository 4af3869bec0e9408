// The plane showroom: steps through the planes the player owns (the others
// are skipped), shows the plane's name, keeps the choice in "PlaneType" and
// goes on to the level selection. The shop and the main menu are sibling
// panels it switches to and from.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

class PlaneSelection : public eng::Component {
public:
    // Designer fields.
    std::vector<eng::SceneObject*> PlayerPlanes;     // the models, entry i for plane i + 1
    eng::SceneObject* PlaneSelectionPanel = nullptr;
    eng::SceneObject* ShoppingPanel = nullptr;
    eng::SceneObject* MainMenuPanel = nullptr;
    eng::SceneObject* ButtonPlaneChange = nullptr;   // next and previous: shown once a plane was bought
    eng::SceneObject* ShopButton = nullptr;          // hidden once every plane is bought
    eng::SceneObject* ShopPlanes = nullptr;          // the shop's view
    eng::SceneObject* AvailablePlanes = nullptr;     // the selection's view
    eng::Text* PlaneNameLabel = nullptr;
    int Count = 0;                                   // index of the plane shown
    std::vector<std::string> PlaneNames;             // fixed on creation

    PlaneSelection();

    void start() override;   // plane flags, plane 1 shown
    void update() override;  // only the shown model, its name, the step buttons

    void NextPlane();        // the next owned plane, wrapping
    void PreviousPlane();    // the previous owned plane, wrapping
    void GotoNextScene();    // the level selection
    void GotoShop();         // the shop panel and its view
    void GoBack();           // the main-menu panel

private:
    void step(int direction);            // +1 or -1 until an owned plane
    void show(int index);                // activates the model, writes "PlaneType"
    int planeCount() const { return static_cast<int>(PlayerPlanes.size()); }
};
