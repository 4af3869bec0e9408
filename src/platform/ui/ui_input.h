// The pointer and the widgets, shared by the headless script runner and
// the windowed backend: both call dispatchPointerToButtons(engine) once
// per frame after feeding the frame's input and before Engine::runFrame,
// so button bindings run before the frame's per-frame ticks.
//
// What the pointer hits is the top-most click target under it: an Image
// or Text with raycastTarget, or a Button's own rectangle, on an active
// object, in a canvas with an enabled GraphicRaycaster, while an enabled
// StandaloneInputModule exists. The hit belongs to the nearest enabled
// Button on its object or above it; a target without a button swallows
// the click (a dialog's panel shields the buttons behind it).
#pragma once

#include "platform/core/math.h"

namespace eng {

class Button;
class Engine;
class SceneObject;

// The top-most click target under a pointer position (bottom-left pixels), or null.
SceneObject* widgetAt(Engine& engine, Vec2 pointer);
// The button the pointer would press there: interactable and able to take
// presses, or null.
Button* buttonAt(Engine& engine, Vec2 pointer);
// A pointer press marks the button under it as held (its pressed look); a
// release over the same button presses it. Presses and releases within
// one frame (a tap) count too. Returns the button pressed, or null.
Button* dispatchPointerToButtons(Engine& engine);

}  // namespace eng
