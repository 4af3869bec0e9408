// Where to park, from anywhere in the level: a marker over the parking box
// with the distance to it in metres, held at the screen's edge while the
// box is out of view or behind the camera, and the box's outline on the
// minimap (a mark at the map's rim while the box lies beyond it). Drawn
// while the level is being played on screen.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Camera;
class SceneObject;
}  // namespace eng

class ParkingMarker : public eng::Component {
public:
    float markerHeight = 2.6f;    // designer setting: above the box's centre, units
    float boxHalfWidth = 1.45f;   // designer setting: of the box drawn on the map
    float boxHalfLength = 2.63f;  // designer setting

    // State, readable by scripts and tests.
    int metres = -1;                  // from the car to the box's centre, whole metres; -1 without a box or car
    bool onScreenEdge = false;        // the marker is held at the screen's edge
    eng::Rect markerBox;              // where the marker is drawn, top-left origin pixels

    // Where the marker goes for the box's screen point (bottom-left origin,
    // z its depth): the point itself when at least `margin` in from the
    // screen's sides, else on that inner rim towards it. Top-left origin pixels.
    static eng::Vec2 markerPoint(eng::Vec3 screenPoint, float width, float height, eng::Vec2 margin, bool& onEdge);

    void update() override;  // finds the box and the car, measures
    void onGUI() override;   // the marker and the map's box

private:
    void drawMapBox(const eng::Camera& map);

    eng::SceneObject* box_ = nullptr;
    eng::SceneObject* car_ = nullptr;
};
