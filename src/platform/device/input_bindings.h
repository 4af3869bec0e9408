// Key bindings: which controls do what. An action ("Gas", "Pause") has two
// keyboard slots and one gamepad slot, each holding a control name as the
// input knows it: a key ("up", "w", "left shift") or a gamepad control
// ("pad a", "pad right trigger", "pad left stick left"; see input.h). An
// empty slot binds nothing. The game reads its actions, never the keys, so
// a player's rebinding reaches everything that listens.
//
// kStandardBindings is the game's table of actions and their default
// controls; every Input starts with it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Input;

inline constexpr int kKeySlots = 2;             // keyboard slots an action has
inline constexpr int kPadSlot = kKeySlots;      // the index of its gamepad slot
inline constexpr int kBindingSlots = kKeySlots + 1;  // every slot of an action: the keys, then the pad

// One action and its controls, slot by slot.
struct BoundAction {
    std::string name;                                 // what the game asks for: "Gas"
    std::string label;                                // what the player reads: "Gas", "Steer left"
    std::array<std::string, kBindingSlots> controls;  // keyboard, keyboard, gamepad; "" for none
};

// Two actions sharing one control: either one would fire on it.
struct BindingConflict {
    std::string control;              // "w"
    std::vector<std::string> actions; // the actions holding it, in table order
};

// The action names the game asks for.
namespace actions {
inline constexpr const char* kGas = "Gas";                // the gas pedal
inline constexpr const char* kBrake = "Brake";            // brake; held at a standstill, the automatic gearbox reverses
inline constexpr const char* kSteerLeft = "SteerLeft";    // steering to the left
inline constexpr const char* kSteerRight = "SteerRight";  // steering to the right
inline constexpr const char* kHandbrake = "Handbrake";    // the handbrake, held
inline constexpr const char* kPark = "Park";              // the park gear button's key
inline constexpr const char* kCamera = "Camera";          // the camera button's key: the next view
inline constexpr const char* kRearView = "RearView";      // the rear camera button's key
inline constexpr const char* kPause = "Pause";            // the pause menu, like the Back key
}  // namespace actions

// The game's actions and their defaults, in the order the rebind screen lists them.
struct StandardBinding {
    const char* name;   // BoundAction::name
    const char* label;  // BoundAction::label
    const char* key1;   // the first keyboard slot's default
    const char* key2;   // the second one's; "" for none
    const char* pad;    // the gamepad slot's default
};
inline constexpr StandardBinding kStandardBindings[] = {  // every Input starts with these
    {"Gas", "Gas", "up", "w", "pad right trigger"},
    {"Brake", "Brake / reverse", "down", "s", "pad left trigger"},
    {"SteerLeft", "Steer left", "left", "a", "pad left stick left"},
    {"SteerRight", "Steer right", "right", "d", "pad left stick right"},
    {"Handbrake", "Handbrake", "space", "", "pad a"},
    {"Park", "Park", "p", "", "pad y"},
    {"Camera", "Camera", "c", "", "pad x"},
    {"RearView", "Rear view", "r", "", "pad b"},
    {"Pause", "Pause", "escape", "", "pad start"},
};

// The actions in kStandardBindings' order; a rebinding changes controls, never the list of actions.
class InputBindings {
public:
    InputBindings();                                     // kStandardBindings

    const std::vector<BoundAction>& actions() const { return actions_; }  // in table order, for the rebind screen
    const BoundAction* find(std::string_view action) const;  // null when unknown
    // Puts a control in a slot (or clears it with ""); false for an unknown action or slot.
    bool bind(std::string_view action, int slot, std::string control);
    void resetToDefaults();  // every slot back to kStandardBindings
    static bool isPadControl(std::string_view control);  // "pad ..." names
    // A name the input can report: a key as the window names it ("w", "left shift", "f5", "keypad 7"),
    // or a gamepad control of input.h; at most kMaxControlName bytes. Stored bindings are checked with it.
    static bool isKnownControl(std::string_view control);
    // The Back key's own controls: bound to an action, every press of them would also be a Back.
    static bool isReservedControl(std::string_view control);
    static constexpr std::size_t kMaxControlName = 24;
    // Every control that more than one action holds, in table order.
    std::vector<BindingConflict> conflicts() const;

    // Reading an action through the input: the strongest of its controls.
    float value(const Input& input, std::string_view action) const;     // 0..1
    bool pressed(const Input& input, std::string_view action) const;    // one of its controls went down this frame
    bool released(const Input& input, std::string_view action) const;  // one went up this frame

private:
    std::vector<BoundAction> actions_;  // one per standard action
};

// What the player reads for a control name: "W", "Space", "Left Shift", "Pad A", "Pad Right Trigger".
std::string controlLabel(std::string_view control);

}  // namespace eng
