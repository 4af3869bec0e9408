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
inline constexpr int kBindingSlots = kKeySlots + 1;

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
inline constexpr const char* kGas = "Gas";
inline constexpr const char* kBrake = "Brake";
inline constexpr const char* kSteerLeft = "SteerLeft";
inline constexpr const char* kSteerRight = "SteerRight";
inline constexpr const char* kHandbrake = "Handbrake";
inline constexpr const char* kPark = "Park";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kRearView = "RearView";
inline constexpr const char* kPause = "Pause";
}  // namespace actions

// The game's actions and their defaults, in the order the rebind screen lists them.
struct StandardBinding {
    const char* name;
    const char* label;
    const char* key1;
    const char* key2;
    const char* pad;
};
inline constexpr StandardBinding kStandardBindings[] = {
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

class InputBindings {
public:
    InputBindings();                                     // kStandardBindings

    const std::vector<BoundAction>& actions() const { return actions_; }
    const BoundAction* find(std::string_view action) const;  // null when unknown
    // Puts a control in a slot (or clears it with ""); false for an unknown action or slot.
    bool bind(std::string_view action, int slot, std::string control);
    void resetToDefaults();
    static bool isPadControl(std::string_view control);  // "pad ..." names
    // Every control that more than one action holds, in table order.
    std::vector<BindingConflict> conflicts() const;

    // Reading an action through the input: the strongest of its controls.
    float value(const Input& input, std::string_view action) const;     // 0..1
    bool pressed(const Input& input, std::string_view action) const;    // one of its controls went down this frame
    bool released(const Input& input, std::string_view action) const;  // one went up this frame

private:
    std::vector<BoundAction> actions_;
};

// What the player reads for a control name: "W", "Space", "Left Shift", "Pad A", "Pad Right Trigger".
std::string controlLabel(std::string_view control);

}  // namespace eng
