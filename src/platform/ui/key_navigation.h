// The keyboard and the widgets: in scenes whose input module allows it,
// the arrow keys and Tab move a selection between the buttons a player
// could click, and Enter or Space presses the selected one.
//
// A button can be selected when it takes presses and its centre is on
// the screen with the button the top-most click target there (a dialog's
// shield hides the buttons behind it from the keyboard as from the
// pointer). Nothing is selected
// until the first navigation key; then the module's firstSelected button
// is, when it can be, else the first such button in drawing order. The
// arrows go to the nearest button in their direction, Tab to the next in
// drawing order (Shift+Tab the previous), both wrapping round. A selected
// button that can no longer be selected is dropped.
//
// Both the windowed backend and the script runner call
// dispatchKeysToButtons(engine) once per frame beside the pointer's
// dispatch, before Engine::runFrame.
#pragma once

namespace eng {

class Button;
class Engine;

// The button that carries the keyboard's selection, or null.
Button* selectedButton(Engine& engine);
// Moves the selection or presses the selected button as this frame's keys
// say; returns the button pressed, or null.
Button* dispatchKeysToButtons(Engine& engine);

}  // namespace eng
