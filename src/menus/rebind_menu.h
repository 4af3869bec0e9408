// The key bindings screen: one row an action (its name, two keys and a
// gamepad control, each a button showing what it holds). Pressing a slot
// waits for the next key (a gamepad button or trigger for the gamepad
// slot) and binds it there; Backspace or Delete empties the slot, Escape
// or a click elsewhere ends the wait. Two actions on one control are a
// conflict: both slots turn red and the line below says which actions share
// it. DEFAULTS puts every binding back. Every change is saved and applied
// at once (GameSettings). Escape itself cannot be bound: it is the Back key
// and always pauses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/navigation_switch.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

class RebindMenu : public eng::Component {
public:
    eng::SceneObject* rows = nullptr;       // the rows are built under it, one per action, from the top
    eng::Text* prompt = nullptr;            // what the screen waits for
    eng::Text* conflictText = nullptr;      // which actions share a control, or that none do
    float rowHeight = 44;                   // canvas pixels from one row to the next
    int fontSize = 20;
    eng::Color slotColor{0.169f, 0.227f, 0.302f, 1};     // a slot
    eng::Color waitingColor{0.85f, 0.6f, 0.1f, 1};       // the slot waiting for a key
    eng::Color conflictColor{0.72f, 0.16f, 0.13f, 1};    // a slot sharing its control with another action
    eng::Color conflictTextColor{1, 0.45f, 0.4f, 1};
    eng::Color calmTextColor{0.65f, 0.85f, 0.7f, 1};
    std::string waitingAction;              // the action waiting for a key, "" when none
    int waitingSlot = -1;                   // 0, 1 keys, 2 gamepad
    static bool waiting;                    // a bindings screen waits for a key
    static std::uint64_t waitEndedAtFrame;  // the frame the last wait ended in

    void Capture(int slot);                 // action index x 3 + slot: waits for a control
    void ResetDefaults();                   // every action back to the game's defaults
    void Back();                            // ends a wait, else closes the screen
    void backKey() { Back(); }              // the settings panel hands the Back key over
    // True while a slot waits for a key and in the frame a wait ended: the
    // Back key of that frame ends the wait and means nothing to the screen
    // behind (the main menu's exit box).
    static bool takesBackKey(std::uint64_t frame) { return waiting || waitEndedAtFrame == frame; }

    void onEnable() override;               // builds the rows the first time; shows the bindings
    void onDisable() override;
    void update() override;                 // the key that ends a wait

private:
    struct Row {
        std::vector<eng::Image*> slots;     // key, key, gamepad
        std::vector<eng::Text*> labels;
    };
    void buildRows();
    void show();                            // every row, the conflicts and the prompt as stored
    void bindWaiting(const std::string& control);  // "" empties the slot
    void stopWaiting();

    std::vector<Row> rows_;
    std::uint64_t waitFrom_ = 0;            // the frame the wait began: its own key press does not count
    NavigationSwitch navigation_;           // off while waiting, so the arrows and Enter can be bound
};
