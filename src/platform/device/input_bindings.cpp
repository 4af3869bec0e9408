/*
 * Keeps the table of actions and reads them through an Input. The constructor fills the table from
 * kStandardBindings, bind() changes single slots, and value(), pressed() and released() look an
 * action up by name and ask the Input about its filled slots. No input state is kept here, so a
 * new binding counts from the next read.
 */
#include "platform/device/input_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/device/input.h"

namespace eng {

InputBindings::InputBindings() { resetToDefaults(); }

void InputBindings::resetToDefaults() {
    actions_.clear();
    // Slot order matters: key1 lands in slot 0, key2 in slot 1 and pad in slot 2, which is
    // kPadSlot.
    for (const StandardBinding& b : kStandardBindings) actions_.push_back({b.name, b.label, {b.key1, b.key2, b.pad}});
}

const BoundAction* InputBindings::find(std::string_view action) const {
    for (const BoundAction& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

bool InputBindings::bind(std::string_view action, int slot, std::string control) {
    if (slot < 0 || slot >= kBindingSlots) return false;
    for (BoundAction& a : actions_)
        if (a.name == action) {
            // The control may already belong to another action; it is stored anyway, and
            // conflicts() reports the clash.
            a.controls[static_cast<std::size_t>(slot)] = std::move(control);
            return true;
        }
    return false;
}

bool InputBindings::isPadControl(std::string_view control) { return control.starts_with("pad "); }

std::vector<BindingConflict> InputBindings::conflicts() const {
    std::vector<BindingConflict> out;
    for (const BoundAction& a : actions_)
        for (const std::string& control : a.controls) {
            if (control.empty()) continue;
            // Groups actions by control in order of first sight. With Brake's slot 0 rebound to
            // "w", the entry for "w" gathers Gas, then Brake, and survives the size filter below.
            auto it = std::find_if(out.begin(), out.end(), [&](const BindingConflict& c) { return c.control == control; });
            if (it == out.end()) {
                out.push_back({control, {a.name}});
            } else if (std::find(it->actions.begin(), it->actions.end(), a.name) == it->actions.end()) {
                it->actions.push_back(a.name);
            }
        }
    // Both slots of one action on the same key is no conflict: it still does one thing.
    std::erase_if(out, [](const BindingConflict& c) { return c.actions.size() < 2; });
    return out;
}

float InputBindings::value(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    if (!a) return 0;
    // The strongest control wins instead of a sum: a held key at 1 and a trigger at 0.4 give 1,
    // not 1.4.
    float v = 0;
    for (const std::string& control : a->controls)
        if (!control.empty()) v = std::max(v, input.control(control));
    return v;
}

bool InputBindings::pressed(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    return a && std::any_of(a->controls.begin(), a->controls.end(),
                            [&](const std::string& c) { return !c.empty() && input.controlPressed(c); });
}

// Looks at edges alone, so letting go of "w" releases Gas even while "up" is still held.
bool InputBindings::released(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    return a && std::any_of(a->controls.begin(), a->controls.end(),
                            [&](const std::string& c) { return !c.empty() && input.controlReleased(c); });
}

std::string controlLabel(std::string_view control) {
    std::string out(control);
    bool wordStart = true;
    for (char& c : out) {
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == ' ';
    }
    return out;
}

}  // namespace eng
