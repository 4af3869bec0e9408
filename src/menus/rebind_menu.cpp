/*
 * Builds a row of slot buttons for each action and binds a chosen slot to the next control
 * pressed. A slot's button calls Capture, which records the action and slot and turns keyboard
 * navigation off; update then looks at each frame's presses until one fits, and bindWaiting stores
 * it. The class keeps no copy of the bindings: show reads them from the store each time and
 * repaints the slots, the conflict line and the prompt, so it has to run after each change of the
 * wait or of the stored bindings.
 */
#include "menus/rebind_menu.h"

#include "menus/game_settings.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

constexpr const char* kSlotNames[eng::kBindingSlots] = {"Key1", "Key2", "Pad"};
// Where the name and the three slots sit across a row, as fractions of its width.
constexpr float kColumns[eng::kBindingSlots + 1][2] = {{0, 0.3f}, {0.31f, 0.52f}, {0.535f, 0.745f}, {0.76f, 1}};

// The anchors are fractions of the parent and the offsets are added to them, so with both offsets
// left at zero the object fills exactly the part of its parent between the two anchors.
eng::SceneObject& widget(eng::Engine& engine, std::string name, eng::SceneObject& parent, eng::Vec2 anchorMin,
                         eng::Vec2 anchorMax, eng::Vec2 offsetMin = {0, 0}, eng::Vec2 offsetMax = {0, 0}) {
    eng::SceneObject& o = engine.createObject(std::move(name), &parent);
    auto& rect = o.addComponent<eng::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.offsetMin = offsetMin;
    rect.offsetMax = offsetMax;
    return o;
}

eng::Text& text(eng::SceneObject& o, int size, eng::TextAlign alignment) {
    auto& t = o.addComponent<eng::Text>();
    t.fontSize = size;
    t.color = {1, 1, 1, 1};
    t.alignment = alignment;
    t.bold = true;
    return t;
}

// "W is Gas and Park", "W is Gas, Park and Camera".
std::string conflictLine(const eng::BindingConflict& c, const eng::InputBindings& b) {
    std::string line = eng::controlLabel(c.control);
    line.append(" is ");
    for (std::size_t i = 0; i < c.actions.size(); ++i) {
        if (i > 0) line.append(i + 1 == c.actions.size() ? " and " : ", ");
        // find is used without a null test, so a conflict may only be passed with the bindings it
        // was computed from.
        line.append(b.find(c.actions[i])->label);
    }
    return line;
}

// What the screen asks for while a slot waits.
std::string waitingPrompt(const eng::BoundAction& a, bool padSlot) {
    std::string line(padSlot ? "Press a gamepad button or pull a trigger for " : "Press a key for ");
    line.append(a.label);
    line.append(".  Backspace empties the slot, Escape stops.");
    return line;
}

}  // namespace

// Runs its body once: a filled rows_ stops later calls, which would otherwise add a second set of
// rows. The default bindings supply the names, labels and number of rows, while show fills the
// slots from the stored ones by index, so both must list the actions in the same order.
void RebindMenu::buildRows() {
    if (!rows || !rows_.empty()) return;
    const eng::InputBindings defaults;
    const auto& actions = defaults.actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Rows hang from the parent's top edge, and 6 pixels of each step are left as a gap. With
        // rowHeight 44, row 2 has its top at -88 and its bottom at -88 - 44 + 6 = -126, which
        // makes it 38 high.
        const float top = -static_cast<float>(i) * rowHeight;
        eng::SceneObject& row = widget(engine(), actions[i].name, *rows, {0, 1}, {1, 1}, {0, top - rowHeight + 6}, {0, top});
        eng::SceneObject& name = widget(engine(), "Name", row, {kColumns[0][0], 0}, {kColumns[0][1], 1});
        text(name, fontSize, eng::TextAlign::MiddleLeft).text = actions[i].label;
        Row r;
        for (int s = 0; s < eng::kBindingSlots; ++s) {
            eng::SceneObject& slot = widget(engine(), kSlotNames[s], row, {kColumns[s + 1][0], 0}, {kColumns[s + 1][1], 1});
            auto& image = slot.addComponent<eng::Image>();
            image.sprite = "rounded";
            image.color = slotColor;
            // Action and slot travel as one number, which Capture takes apart again: action 4,
            // slot 2 gives 4 x 3 + 2 = 14, and there 14 / 3 is 4 and 14 % 3 is 2. The listener
            // holds its own copy, since i and s move on.
            const int code = static_cast<int>(i) * eng::kBindingSlots + s;
            slot.addComponent<eng::Button>().addListener([this, code] { Capture(code); });
            eng::SceneObject& label = widget(engine(), "Label", slot, {0, 0}, {1, 1});
            r.slots.push_back(&image);
            r.labels.push_back(&text(label, fontSize - 2, eng::TextAlign::MiddleCenter));
        }
        rows_.push_back(std::move(r));
    }
}

void RebindMenu::onEnable() {
    buildRows();
    show();
}

// Hiding the screen in the middle of a wait must end it: waiting is static, so left true it would
// make takesBackKey claim every later Back press.
void RebindMenu::onDisable() { stopWaiting(); }

void RebindMenu::show() {
    const eng::InputBindings bindings = GameSettings::load(engine().store()).bindings;
    const auto conflicts = bindings.conflicts();
    auto inConflict = [&](const std::string& control) {
        for (const eng::BindingConflict& c : conflicts)
            if (c.control == control) return true;
        return false;
    };
    const auto& actions = bindings.actions();
    for (std::size_t i = 0; i < rows_.size() && i < actions.size(); ++i)
        for (std::size_t s = 0; s < rows_[i].slots.size(); ++s) {
            const std::string& control = actions[i].controls[s];
            // Outside a wait waitingSlot is -1, which equals no slot index, so no slot is drawn as
            // waiting.
            const bool slotWaits = actions[i].name == waitingAction && static_cast<int>(s) == waitingSlot;
            rows_[i].labels[s]->text = slotWaits ? "..." : control.empty() ? "-" : eng::controlLabel(control);
            // The wait is tested first, so a slot that is also in conflict shows the waiting
            // colour until the wait ends.
            rows_[i].slots[s]->color = slotWaits ? waitingColor : inConflict(control) ? conflictColor : slotColor;
        }
    if (conflictText) {
        std::string lines(conflicts.empty() ? "No two actions share a key." : "Two actions on one key: ");
        for (std::size_t i = 0; i < conflicts.size(); ++i) {
            if (i > 0) lines.push_back('\n');
            lines.append(conflictLine(conflicts[i], bindings));
        }
        conflictText->text = lines;
        conflictText->color = conflicts.empty() ? calmTextColor : conflictTextColor;
    }
    if (prompt) {
        // The prompt depends on the lookup alone: when no action has the waiting name, find gives
        // null and the idle text appears.
        const eng::BoundAction* a = bindings.find(waitingAction);
        prompt->text = a ? waitingPrompt(*a, waitingSlot == eng::kPadSlot) : "Pick a slot to change it.";
    }
}

CLASS_FIELD(RebindMenu, waiting, false);
// The largest 64-bit value stands for "no wait has ended yet", so takesBackKey does not match an
// early frame such as 0 by accident.
HIDDEN_CLASS_FIELD(RebindMenu, waitEndedAtFrame, ~0ull);

void RebindMenu::Capture(int code) {
    const eng::InputBindings defaults;
    const int action = code / eng::kBindingSlots;
    // The negative test is needed beside the upper bound: -1 / 3 rounds toward zero, so a code of
    // -1 would pass as action 0 with slot -1.
    if (code < 0 || action >= static_cast<int>(defaults.actions().size())) return;
    waitingAction = defaults.actions()[static_cast<std::size_t>(action)].name;
    waitingSlot = code % eng::kBindingSlots;
    // A slot is pressed between frames (the pointer or the keys reach the
    // buttons before the frame runs): the coming frame still holds that
    // press, and the click or key that made it must neither end the wait nor be bound.
    waitFrom_ = engine().time().frameCount() + 1;
    waiting = true;
    navigation_.set(engine(), false);
    show();
}

// Also called when no wait is running, as on closing the screen. It changes only the state, so
// callers that stay on the screen call show afterwards.
void RebindMenu::stopWaiting() {
    // The frame is noted only if a wait was really on; otherwise merely closing the screen would
    // claim the Back key for that frame.
    if (waiting) waitEndedAtFrame = engine().time().frameCount();
    waiting = false;
    waitingAction.clear();
    waitingSlot = -1;
    navigation_.restore();
}

void RebindMenu::bindWaiting(const std::string& control) {
    GameSettings s = GameSettings::load(engine().store());
    // Has to come before stopWaiting, which clears the action name and the slot used here. The
    // settings are loaded whole and saved whole, so the other settings keep their stored values.
    s.bindings.bind(waitingAction, waitingSlot, control);
    s.save(engine().store());
    s.apply(engine());
    stopWaiting();
    show();
}

void RebindMenu::ResetDefaults() {
    GameSettings s = GameSettings::load(engine().store());
    s.bindings.resetToDefaults();
    s.save(engine().store());
    s.apply(engine());
    stopWaiting();
    show();
}

// One call does one step: during a wait it only ends the wait and leaves the slot's binding as it
// was, and the next call closes the screen.
void RebindMenu::Back() {
    if (!waitingAction.empty()) {
        stopWaiting();
        show();
        return;
    }
    gameObject().setActive(false);
}

void RebindMenu::update() {
    // Both the frame of the press and the one after Capture are passed over: with frameCount 100
    // in Capture, waitFrom_ is 101 and frame 102 is the first to listen. A click on another slot
    // goes through Capture too and moves waitFrom_ on, so the click test below does not end the
    // new wait.
    if (waitingAction.empty() || engine().time().frameCount() <= waitFrom_) return;
    const eng::Input& in = engine().input();
    if (in.pointerPressed(0)) {  // a click elsewhere ends the wait
        stopWaiting();
        show();
        return;
    }
    const bool padSlot = waitingSlot == eng::kPadSlot;
    for (const std::string& control : in.pressedControls()) {
        // Tested before the filter below, which would drop these keys for a gamepad slot. It also
        // means that neither key can be bound to an action.
        if (control == "backspace" || control == "delete") return bindWaiting("");
        // A control of the wrong kind, such as a key while the gamepad slot waits, is passed over
        // and the wait goes on. With several presses in one frame the first that fits is bound.
        if (eng::InputBindings::isReservedControl(control) || !eng::InputBindings::isKnownControl(control) ||
            eng::InputBindings::isPadControl(control) != padSlot)
            continue;
        return bindWaiting(control);
    }
}

EXPORT_COMPONENT(RebindMenu, [](eng::TypeBuilder<RebindMenu>& t) {
    t.field("rows", &RebindMenu::rows);
    t.field("prompt", &RebindMenu::prompt);
    t.field("conflictText", &RebindMenu::conflictText);
    t.field("rowHeight", &RebindMenu::rowHeight);
    t.field("fontSize", &RebindMenu::fontSize);
    t.field("slotColor", &RebindMenu::slotColor);
    t.field("waitingColor", &RebindMenu::waitingColor);
    t.field("conflictColor", &RebindMenu::conflictColor);
    t.field("conflictTextColor", &RebindMenu::conflictTextColor);
    t.field("calmTextColor", &RebindMenu::calmTextColor);
    t.field("waitingAction", &RebindMenu::waitingAction);
    t.field("waitingSlot", &RebindMenu::waitingSlot);
    t.operation("Capture", &RebindMenu::Capture);
    t.operation("ResetDefaults", &RebindMenu::ResetDefaults);
    t.operation("Back", &RebindMenu::Back);
});
