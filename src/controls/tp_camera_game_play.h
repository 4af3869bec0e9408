// The gameplay follow camera: it orbits the vehicle tagged "Player" at a
// distance. A finger that goes down in the middle half of the screen drags
// it round (horizontal motion) and up or down between 10 and 80 degrees of
// elevation (vertical motion). It moves only during such a drag; between
// drags it stays where it is.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
}

class TPCameraGamePlay : public eng::Component {
public:
    // Designer fields.
    eng::SceneObject* TargetLookAt = nullptr;  // whose transform the camera orbits; found by tag on the first tick
    float Distance = 10;                       // current distance from the target
    float DistanceMin = 10;                    // bounds of the starting distance
    float DistanceMax = 1000;
    float DistanceSmooth = 0.05f;              // seconds
    float X_MouseSensitivity = 5;              // degrees of swing per unit of horizontal motion
    float Y_MouseSensitivity = 5;              // degrees of elevation per unit of vertical motion
    float X_Smooth = 0.05f;                    // seconds, for x and z
    float Y_Smooth = 0.1f;                     // seconds, for y
    float Y_MinLimit = 10;                     // elevation limits in degrees
    float Y_MaxLimit = 80;

    void start() override;       // starting distance, angles and the drag area
    void update() override;      // finds the target once, starts and ends drags
    void lateUpdate() override;  // moves the camera during a drag

    float swing() const { return mouseX; }              // degrees round the target, from the resting view
    float elevation() const { return mouseY; }          // degrees above the target
    bool dragging() const { return ChangeCameraRot; }   // a camera drag is in progress
    eng::Vec3 aim() const { return desiredPosition; }   // where the camera heads, as of the last late tick

private:
    void HandlePlayerInput();         // during a drag: move, then take the pointer motion; clamp the elevation
    void CalculateDesiredPosition();  // the aim from the angles and the smoothed distance
    void ResetDesiredDistance();      // never nearer than the starting distance
    void UpdatePosition();            // smooths the camera towards the aim and looks at the target
    eng::Vec3 CalculatePosition(float rotationX, float rotationY, float distance) const;  // target + turned offset

    float mouseX = 0;                 // swing, degrees
    float mouseY = 0;                 // elevation, degrees
    float velX = 0, velY = 0, velZ = 0;  // smoothing velocities of the position
    float velDistance = 0;               // smoothing velocity of the distance
    float startDistance = 0;             // fixed on the first frame
    eng::Vec3 position{0, 0, 0};      // smoothed; starts at the world origin, not where the camera is
    eng::Vec3 desiredPosition{0, 0, 0};  // where the camera heads
    float desiredDistance = 0;           // the distance it heads for
    float preOccludedDistance = 0;       // the lowest distance it heads for
    bool ChangeCameraRot = false;     // a drag is in progress
    eng::Rect CameraChangeRect;       // pointer pixels where a drag may begin
    bool firstTouch = false;          // the next late tick is the drag's first
    float mouseDeltaX = 0, mouseDeltaY = 0;  // motion axes at touch-down
    bool Once = true;                 // the "Player" search is still to come
};
