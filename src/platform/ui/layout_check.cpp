/*
 * Flattens the live widget tree into a list of screen rectangles and tests that list for overlaps
 * and for boxes past the screen edge. One gathering pass walks the canvases in drawing order and
 * then the cameras; visibleLayout adds path names to its result, while overlapsVisibleWidget uses
 * the bare boxes. Nothing is cached, so each query sees the scene as it is at that moment. The
 * boxes hold plain pointers to scene objects, and findOverlaps walks up the parents through them,
 * so those objects must still exist when it runs.
 */
#include "platform/ui/layout_check.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_viewport.h"

namespace eng {

namespace {

// The flag is inherited: the walk starts at the object itself and goes up to the root, so a label
// inside a backdrop panel counts as backdrop too.
bool isBackdrop(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const RectTransform* rt = o->getComponent<RectTransform>(); rt && rt->backdrop) return true;
    return false;
}

// An Image that is disabled, transparent or filled to 0 does not settle the answer: a Text on the
// same object can still make it count.
bool drawsSomething(const SceneObject& object) {
    if (const Image* image = object.getComponent<Image>(); image && image->enabled() && image->color.a > 0 && image->fillAmount() > 0)
        return true;
    const Text* text = object.getComponent<Text>();
    return text && text->enabled() && text->color.a > 0 && !text->text.empty();
}

// An object counts as its own ancestor, so two boxes with the same owner are let off in
// findOverlaps.
bool isAncestor(const SceneObject* ancestor, const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool coversScreen(const Rect& r, const Engine& engine) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(engine.screenWidth()) - 0.5f &&
           r.y + r.height >= static_cast<float>(engine.screenHeight()) - 0.5f;
}

// Whether two rectangles share more than tolerance pixels both ways, and where.
bool overlapOf(const Rect& a, const Rect& b, float tolerance, Rect& common) {
    // Rectangles that are apart give a negative size: spans 0..10 and 15..25 yield 10 - 15 = -5,
    // which fails the test. The common rectangle is written even then, so use it only when the
    // result is true.
    const float x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.width, b.x + b.width);
    const float y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.height, b.y + b.height);
    common = {x0, y0, x1 - x0, y1 - y0};
    return x1 - x0 > tolerance && y1 - y0 > tolerance;
}

// A box of visibleLayout before its name: the object the name comes from.
struct UnnamedBox {
    const SceneObject* named;
    Rect rect;
    const SceneObject* owner;
    bool backdrop;
};

// visibleLayout's boxes, in its order. Captions ask for them every frame,
// so the paths are left to those who want them.
void collectVisible(Engine& engine, std::vector<UnnamedBox>& boxes) {
    for (Canvas* canvas : Canvas::inDrawOrder(engine)) {
        canvas->forEachInDrawOrder([&](SceneObject& object) {
            if (!drawsSomething(object)) return;
            const UnnamedBox box{&object, screenRect(object), &object, isBackdrop(object)};
            // A dialog's dimming over the whole screen: what lies under it is out of play.
            if (box.backdrop && coversScreen(box.rect, engine)) boxes.clear();
            // Added after the clearing, so a full-screen backdrop itself stays in the list, ahead
            // of whatever is drawn over it.
            boxes.push_back(box);
        });
    }
    for (Camera* camera : Camera::allCameras(engine)) {
        const Rect r = camera->pixelRect();
        // A camera filling the screen would overlap every widget, so only insets become boxes.
        if (coversScreen(r, engine)) continue;
        const WidgetViewport* follows = camera->gameObject().getComponent<WidgetViewport>();
        // Owning the inset by its frame lets the ancestor rule excuse its overlap with that frame,
        // which it is meant to sit in.
        const SceneObject* owner = follows && follows->Frame ? follows->Frame : &camera->gameObject();
        boxes.push_back({&camera->gameObject(), r, owner, false});
    }
}

}  // namespace

std::string pathOf(const SceneObject& object) {
    std::string path = object.name();
    // Built from the leaf upwards: "C", then "B/C", then "A/B/C".
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

LayoutBox boxOf(const SceneObject& object) { return {pathOf(object), screenRect(object), &object, isBackdrop(object)}; }

std::vector<LayoutBox> visibleLayout(Engine& engine) {
    std::vector<UnnamedBox> unnamed;
    collectVisible(engine, unnamed);
    std::vector<LayoutBox> boxes;
    boxes.reserve(unnamed.size());
    for (const UnnamedBox& b : unnamed) boxes.push_back({pathOf(*b.named), b.rect, b.owner, b.backdrop});
    return boxes;
}

bool overlapsVisibleWidget(Engine& engine, const Rect& rect) {
    // The probe belongs to no widget, so only backdrops are let off.
    std::vector<UnnamedBox> boxes;
    collectVisible(engine, boxes);
    Rect common;
    for (const UnnamedBox& box : boxes)
        if (!box.backdrop && overlapOf(box.rect, rect, 0.5f, common)) return true;
    return false;
}

std::vector<LayoutOverlap> findOverlaps(const std::vector<LayoutBox>& boxes, float tolerance) {
    std::vector<LayoutOverlap> out;
    // Starting j after i compares each pair once and makes the first name the box earlier in the
    // list.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const LayoutBox& a = boxes[i];
            const LayoutBox& b = boxes[j];
            if (a.backdrop || b.backdrop) continue;
            // Asked both ways because either box may be the parent. Siblings are not excused by
            // their common parent.
            if (isAncestor(a.owner, b.owner) || isAncestor(b.owner, a.owner)) continue;
            if (Rect common; overlapOf(a.rect, b.rect, tolerance, common)) out.push_back({a.name, b.name, common});
        }
    return out;
}

// A box is listed once however many edges it crosses, and backdrops are not exempt. With width
// 1280 and tolerance 0.5, a right edge at 1280.5 passes and one at 1281 is reported.
std::vector<std::string> offScreen(const std::vector<LayoutBox>& boxes, int width, int height, float tolerance) {
    std::vector<std::string> out;
    for (const LayoutBox& b : boxes)
        if (b.rect.x < -tolerance || b.rect.y < -tolerance || b.rect.x + b.rect.width > static_cast<float>(width) + tolerance ||
            b.rect.y + b.rect.height > static_cast<float>(height) + tolerance)
            out.push_back(b.name);
    return out;
}

}  // namespace eng
