/*
 * Keeps a table of actions with their control names, and answers for an action by asking the input
 * about each control bound to it. Input::action passes the input itself to value, which looks the
 * action up with find and calls back into Input::control; the two edge queries go the same way.
 * The table is filled from the defaults at construction, and bind then changes single slots in
 * place. Name checks and conflict search stand apart: bind runs neither, so a caller that wants
 * them has to call them.
 */
#include "platform/device/input_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/device/input.h"

namespace eng {

InputBindings::InputBindings() { resetToDefaults(); }

void InputBindings::resetToDefaults() {
    actions_.clear();
    // The order keyboard, keyboard, gamepad must match the slot numbers, since kPadSlot is 2.
    for (const StandardBinding& b : kStandardBindings) actions_.push_back({b.name, b.label, {b.key1, b.key2, b.pad}});
}

// The pointer leads into the table itself: it survives bind, which edits in place, but not
// resetToDefaults, which rebuilds the entries.
const BoundAction* InputBindings::find(std::string_view action) const {
    for (const BoundAction& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

bool InputBindings::bind(std::string_view action, int slot, std::string control) {
    // Checked before the cast below, which would turn -1 into a huge index.
    if (slot < 0 || slot >= kBindingSlots) return false;
    for (BoundAction& a : actions_)
        if (a.name == action) {
            a.controls[static_cast<std::size_t>(slot)] = std::move(control);
            return true;
        }
    return false;
}

bool InputBindings::isPadControl(std::string_view control) { return control.starts_with("pad "); }

namespace {

// The window's names of keys longer than one character, in lower case (as SDL names them), less the
// function keys and the keypad, which follow a pattern.
constexpr std::string_view kNamedKeys[] = {
    "return", "escape", "backspace", "tab", "space", "caps lock", "printscreen", "scrolllock", "pause",
    "insert", "home", "pageup", "delete", "end", "pagedown", "right", "left", "down", "up", "numlock",
    "application", "power", "execute", "help", "menu", "select", "stop", "again", "undo", "cut", "copy",
    "paste", "find", "mute", "volumeup", "volumedown", "alterase", "sysreq", "cancel", "clear", "prior",
    "return2", "separator", "out", "oper", "clearagain", "crsel", "exsel", "thousandsseparator",
    "decimalseparator", "currencyunit", "currencysubunit", "left ctrl", "left shift", "left alt", "left gui",
    "right ctrl", "right shift", "right alt", "right gui", "mode", "audionext", "audioprev", "audiostop",
    "audioplay", "audiomute", "mediaselect", "www", "mail", "calculator", "computer", "ac search", "ac home",
    "ac back", "ac forward", "ac stop", "ac refresh", "ac bookmarks", "brightnessdown", "brightnessup",
    "displayswitch", "kbdillumtoggle", "kbdillumdown", "kbdillumup", "eject", "sleep", "app1", "app2",
    "audiorewind", "audiofastforward",
};

// Names are compared whole, so "pad left stick" (pressed in) and "pad left stick left" (a
// direction) stay separate controls.
constexpr std::string_view kPadControls[] = {
    "pad a", "pad b", "pad x", "pad y", "pad back", "pad guide", "pad start", "pad left stick",
    "pad right stick", "pad left shoulder", "pad right shoulder", "pad dpad up", "pad dpad down",
    "pad dpad left", "pad dpad right", "pad left stick left", "pad left stick right", "pad left stick up",
    "pad left stick down", "pad right stick left", "pad right stick right", "pad right stick up",
    "pad right stick down", "pad left trigger", "pad right trigger",
};

// One character as the window names a key of it: a printable ASCII letter, digit or sign, or one UTF-8 character.
bool isOneCharacter(std::string_view s) {
    if (s.empty() || s.size() > 4) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    if (s.size() == 1) return lead > ' ' && lead < 0x7f && !(lead >= 'A' && lead <= 'Z');
    // The first byte of a UTF-8 character tells its length: "é" is c3 a9, so c3 gives 2, which
    // matches the size. A stray continuation byte gives 0 and matches nothing.
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    return length == s.size() &&
           std::all_of(s.begin() + 1, s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; });
}

bool isFunctionKey(std::string_view s) {
    // A bare "f" is left to isOneCharacter, and "f05" is refused so that each key has one
    // spelling. At most two digits remain, so n can't overflow: "f12" gives 1, then 12.
    if (s.size() < 2 || s.size() > 3 || s[0] != 'f' || s[1] == '0') return false;
    int n = 0;
    for (char c : s.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 24;
}

bool isKeypadKey(std::string_view s) {
    constexpr std::string_view prefix = "keypad ";
    if (!s.starts_with(prefix) || s.size() == prefix.size()) return false;
    const std::string_view rest = s.substr(prefix.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > ' ' && u < 0x7f && !(u >= 'A' && u <= 'Z');
    });
}

}  // namespace

bool InputBindings::isKnownControl(std::string_view control) {
    // An empty name is refused here although bind takes it to clear a slot, so a caller has to
    // treat cleared slots separately.
    if (control.empty() || control.size() > kMaxControlName) return false;
    if (isPadControl(control)) return std::find(std::begin(kPadControls), std::end(kPadControls), control) != std::end(kPadControls);
    return isOneCharacter(control) || isFunctionKey(control) || isKeypadKey(control) ||
           std::find(std::begin(kNamedKeys), std::end(kNamedKeys), control) != std::end(kNamedKeys);
}

// Pause holds "escape" by default, so a reserved control can already be in the table.
bool InputBindings::isReservedControl(std::string_view control) {
    return control == "escape" || control == "pad back" || control == "ac back";
}

// Groups the actions by control, then drops groups with a single action. With Camera's first slot
// set to "w", the group for "w" becomes Gas, Camera and stays.
std::vector<BindingConflict> InputBindings::conflicts() const {
    std::vector<BindingConflict> out;
    for (const BoundAction& a : actions_)
        for (const std::string& control : a.controls) {
            // Several actions have an empty second slot by default; without this they would all
            // conflict on "".
            if (control.empty()) continue;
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

// The largest value wins rather than the sum, so the result keeps the range of a single control:
// "up" held (1) with the trigger at 0.3 gives 1. An unknown or unbound action gives 0.
float InputBindings::value(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    if (!a) return 0;
    float v = 0;
    for (const std::string& control : a->controls)
        if (!control.empty()) v = std::max(v, input.control(control));
    return v;
}

// Each control's edge counts by itself: pressing "w" while "up" is already held reports Gas as
// pressed again.
bool InputBindings::pressed(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    return a && std::any_of(a->controls.begin(), a->controls.end(),
                            [&](const std::string& c) { return !c.empty() && input.controlPressed(c); });
}

// Likewise, letting go of "w" reports a release while "up" still keeps value at 1.
bool InputBindings::released(const Input& input, std::string_view action) const {
    const BoundAction* a = find(action);
    return a && std::any_of(a->controls.begin(), a->controls.end(),
                            [&](const std::string& c) { return !c.empty() && input.controlReleased(c); });
}

std::string controlLabel(std::string_view control) {
    std::string out(control);
    bool wordStart = true;
    for (char& c : out) {
        // The cast matters for names outside ASCII: toupper is undefined for a negative char.
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == ' ';
    }
    return out;
}

}  // namespace eng
