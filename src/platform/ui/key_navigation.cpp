/*
 * Handles one frame of keyboard navigation between buttons. The selection is kept in the buttons'
 * own selectedLook flags, so selectedButton searches for it and select rewrites the flags to leave
 * at most one set. dispatchKeysToButtons first drops a selection that is no longer allowed, then
 * reads the keys, and only then collects the buttons. With nothing selected a key just places the
 * selection; after that, keys press the button or move on from it.
 */
#include "platform/ui/key_navigation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/standalone_input_module.h"
#include "platform/ui/ui_input.h"

namespace eng {

namespace {

const StandaloneInputModule* navigatingModule(Engine& engine) {
    for (StandaloneInputModule* m : engine.findObjectsOfType<StandaloneInputModule>())
        if (m->isActiveAndEnabled() && m->keyboardNavigation) return m;
    return nullptr;
}

// On screen (a panel sliding in may hold buttons outside it for a moment),
// taking presses and not covered at its centre.
bool selectable(Engine& engine, const Button& b) {
    const Vec2 at = b.screenRect().center();
    const bool onScreen = at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(engine.screenWidth()) &&
                          at.y < static_cast<float>(engine.screenHeight());
    // The hit test must return this very button, so one covered at its centre by another click
    // target fails even though it takes presses.
    return onScreen && b.canPress() && buttonAt(engine, at) == &b;
}

// Every selectable button, in drawing order.
std::vector<Button*> selectableButtons(Engine& engine) {
    std::vector<Button*> out;
    for (Canvas* canvas : Canvas::inDrawOrder(engine))
        canvas->forEachInDrawOrder([&](SceneObject& o) {
            if (Button* b = o.getComponent<Button>(); b && selectable(engine, *b)) out.push_back(b);
        });
    return out;
}

bool anyPressed(const Input& input, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return input.keyPressed(k); });
}

// The nearest button in a direction: distance along it, with sideways
// distance counting double, so a button straight ahead wins over a closer
// one off to the side.
Button* nearestToward(const std::vector<Button*>& buttons, const Button& from, Vec2 direction) {
    const Vec2 at = from.screenRect().center();
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : buttons) {
        if (b == &from) continue;
        const Vec2 d = b->screenRect().center() - at;
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops buttons behind, level with or less than one pixel ahead of the current one.
        if (along < 1) continue;
        // The direction has length 1, so this cross product is the sideways distance in pixels. A
        // button 100 ahead scores 100 and beats one 60 ahead and 30 aside, which scores 60 + 2 *
        // 30 = 120.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2 * across;
        // On equal scores the button earlier in drawing order stays.
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void select(Engine& engine, Button* chosen) {
    // Passing null clears the selection.
    for (Button* b : engine.findObjectsOfType<Button>(true)) b->selectedLook = b == chosen;
}

}  // namespace

Button* selectedButton(Engine& engine) {
    for (Button* b : engine.findObjectsOfType<Button>(true))
        if (b->selectedLook) return b;
    return nullptr;
}

Button* dispatchKeysToButtons(Engine& engine) {
    const Input& input = engine.input();
    Button* current = selectedButton(engine);
    const StandaloneInputModule* module = navigatingModule(engine);
    if (!module) {
        if (current) select(engine, nullptr);  // the scene no longer allows it
        return nullptr;
    }
    // Done before the keys are looked at, so Enter cannot press a button that has been covered or
    // disabled since it was selected.
    if (current && !selectable(engine, *current)) {
        select(engine, nullptr);
        current = nullptr;
    }

    const bool tab = input.keyPressed("tab");
    // The order matches the arrow names below. Up is +1 because screen rectangles have their
    // origin at the bottom left.
    const Vec2 directions[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    const char* arrows[] = {"up", "down", "left", "right"};
    int arrow = -1;
    // If several arrows go down in one frame the last in the list wins: up with right moves right.
    for (int i = 0; i < 4; ++i)
        if (input.keyPressed(arrows[i])) arrow = i;
    const bool press = anyPressed(input, {"return", "keypad enter", "space"});
    // Leaves early on frames without a navigation key, which saves a hit test for each button.
    if (!tab && arrow < 0 && !press) return nullptr;

    const std::vector<Button*> buttons = selectableButtons(engine);
    if (buttons.empty()) return nullptr;
    if (!current) {
        // The first key only shows where the selection starts.
        Button* first = module->firstSelected;
        select(engine, first && selectable(engine, *first) ? first : buttons.front());
        return nullptr;
    }
    // A press takes precedence over Tab and arrows that arrive in the same frame.
    if (press) return current->press() ? current : nullptr;
    if (tab) {
        const bool back = input.keyHeld("left shift") || input.keyHeld("right shift");
        const auto n = static_cast<long>(buttons.size());
        const long at = std::find(buttons.begin(), buttons.end(), current) - buttons.begin();
        // C++ keeps the sign in %, so n is added before the second one. With 4 buttons, going back
        // from 0 gives -1, then 3, the last button.
        select(engine, buttons[static_cast<std::size_t>(((back ? at - 1 : at + 1) % n + n) % n)]);
        return nullptr;
    }
    // With no button in that direction the selection stays where it is.
    if (Button* next = nearestToward(buttons, *current, directions[arrow])) select(engine, next);
    return nullptr;
}

}  // namespace eng
