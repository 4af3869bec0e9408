/*
 * Resolves a pointer position to a click target, climbs from that to a pressable button, and turns
 * a press followed by a release into that button's press(). Between frames the held button is
 * remembered only by its pressedLook flag, which dispatchPointerToButtons sets on the press and
 * consumes on the release.
 */
#include "platform/ui/ui_input.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/device/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"
#include "platform/ui/standalone_input_module.h"
#include "platform/ui/text.h"

namespace eng {

namespace {
bool catchesClicks(const SceneObject& o) {
    if (const Image* image = o.getComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (const Text* text = o.getComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
    const Button* button = o.getComponent<Button>();
    return button && button->enabled();
}

// The left and bottom edges belong to the rectangle, the right and top ones do not, so adjoining
// widgets never both claim a point: with x 0 and width 10, 9.9 is inside and 10 is not.
bool inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

Button* owningButton(SceneObject& hit) {
    // The climb starts at the hit object itself and passes over disabled buttons.
    for (SceneObject* o = &hit; o; o = o->parent())
        if (Button* b = o->getComponent<Button>(); b && b->enabled()) return b;
    return nullptr;
}
}  // namespace

SceneObject* widgetAt(Engine& engine, Vec2 pointer) {
    bool module = false;
    for (StandaloneInputModule* m : engine.findObjectsOfType<StandaloneInputModule>()) module = module || m->isActiveAndEnabled();
    if (!module) return nullptr;
    SceneObject* top = nullptr;
    // Later canvases and later objects draw on top: the last hit wins.
    for (Canvas* canvas : Canvas::inDrawOrder(engine)) {
        const GraphicRaycaster* raycaster = canvas->gameObject().getComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->enabled()) continue;
        canvas->forEachInDrawOrder([&](SceneObject& o) {
            if (catchesClicks(o) && inside(screenRect(o), pointer)) top = &o;
        });
    }
    return top;
}

Button* buttonAt(Engine& engine, Vec2 pointer) {
    SceneObject* hit = widgetAt(engine, pointer);
    if (!hit) return nullptr;
    Button* b = owningButton(*hit);
    // The nearest enabled button decides alone: if it cannot be pressed, no button further up is
    // tried.
    return b && b->canPress() ? b : nullptr;
}

Button* dispatchPointerToButtons(Engine& engine) {
    const Input& input = engine.input();
    const Vec2 p = input.pointerPosition();
    if (input.pointerPressed(0)) {
        // Old marks go first, so at most one button is held.
        for (Button* b : engine.findObjectsOfType<Button>(true)) b->pressedLook = false;
        if (Button* b = buttonAt(engine, p)) b->pressedLook = true;
    }
    if (!input.pointerReleased(0)) return nullptr;
    Button* under = buttonAt(engine, p);
    Button* pressed = nullptr;
    for (Button* b : engine.findObjectsOfType<Button>(true))
        if (b->pressedLook) {
            // The mark is dropped even when the pointer has slid off, so releasing elsewhere
            // cancels the press.
            b->pressedLook = false;
            if (b == under) pressed = b;
        }
    if (pressed && pressed->press()) return pressed;
    return nullptr;
}

}  // namespace eng
