/*
 * Collects the screen rectangles of what is visible and checks them for overlaps and for parts off
 * the screen. visibleLayout lists widgets in drawing order, then the cameras that do not fill the
 * screen. findOverlaps and offScreen work on such a list without searching the scene, while
 * overlapsVisibleWidget builds one to test a single rectangle. Boxes point to their owner objects,
 * and findOverlaps follows those pointers, so a list must not outlive the objects in it.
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

// The mark is inherited: a text anywhere below a backdrop object counts as backdrop too.
bool isBackdrop(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const RectTransform* rt = o->getComponent<RectTransform>(); rt && rt->backdrop) return true;
    return false;
}

bool drawsSomething(const SceneObject& object) {
    if (const Image* image = object.getComponent<Image>(); image && image->enabled() && image->color.a > 0 && image->fillAmount() > 0)
        return true;
    // An object whose image is fully transparent can still count through its text.
    const Text* text = object.getComponent<Text>();
    return text && text->enabled() && text->color.a > 0 && !text->text.empty();
}

// An object counts as its own ancestor. Null on either side gives false, which lets
// overlapsVisibleWidget use a probe without an owner.
bool isAncestor(const SceneObject* ancestor, const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Half a pixel of slack absorbs rounding in scaled layouts: on a screen 1280 wide, a right edge at
// 1279.5 still covers it.
bool coversScreen(const Rect& r, const Engine& engine) {
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= static_cast<float>(engine.screenWidth()) - 0.5f &&
           r.y + r.height >= static_cast<float>(engine.screenHeight()) - 0.5f;
}

}  // namespace

std::string pathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

LayoutBox boxOf(const SceneObject& object) { return {pathOf(object), screenRect(object), &object, isBackdrop(object)}; }

std::vector<LayoutBox> visibleLayout(Engine& engine) {
    std::vector<LayoutBox> boxes;
    for (Canvas* canvas : Canvas::inDrawOrder(engine)) {
        canvas->forEachInDrawOrder([&](SceneObject& object) {
            if (!drawsSomething(object)) return;
            LayoutBox box = boxOf(object);
            // A dialog's dimming over the whole screen: what lies under it is out of play.
            if (box.backdrop && coversScreen(box.rect, engine)) boxes.clear();
            // Added after the clearing, so the backdrop itself stays in the list, followed by
            // whatever is drawn over it.
            boxes.push_back(std::move(box));
        });
    }
    // Cameras come after all the canvases, so a full-screen backdrop does not remove them.
    for (Camera* camera : Camera::allCameras(engine)) {
        const Rect r = camera->pixelRect();
        // A camera filling the screen would overlap every widget.
        if (coversScreen(r, engine)) continue;
        const WidgetViewport* follows = camera->gameObject().getComponent<WidgetViewport>();
        // When the camera follows a frame, that frame is the owner. findOverlaps then accepts the
        // picture lying over the frame and the frame's parents and children.
        const SceneObject* owner = follows && follows->Frame ? follows->Frame : &camera->gameObject();
        boxes.push_back({pathOf(camera->gameObject()), r, owner, false});
    }
    return boxes;
}

bool overlapsVisibleWidget(Engine& engine, const Rect& rect) {
    const LayoutBox probe{"", rect, nullptr, false};
    for (const LayoutBox& box : visibleLayout(engine))
        if (!box.backdrop && !findOverlaps({box, probe}).empty()) return true;
    return false;
}

std::vector<LayoutOverlap> findOverlaps(const std::vector<LayoutBox>& boxes, float tolerance) {
    std::vector<LayoutOverlap> out;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const LayoutBox& a = boxes[i];
            const LayoutBox& b = boxes[j];
            if (a.backdrop || b.backdrop) continue;
            // A child normally lies on its parent, so related boxes are not reported.
            if (isAncestor(a.owner, b.owner) || isAncestor(b.owner, a.owner)) continue;
            const float x0 = std::max(a.rect.x, b.rect.x), x1 = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width);
            const float y0 = std::max(a.rect.y, b.rect.y), y1 = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height);
            // Both sides of the shared area must exceed the tolerance. Boxes spanning 0 to 100 and
            // 98 to 200 share 2 pixels across, which a tolerance of 2 lets pass; boxes that lie
            // apart give a negative size.
            if (x1 - x0 > tolerance && y1 - y0 > tolerance) out.push_back({a.name, b.name, {x0, y0, x1 - x0, y1 - y0}});
        }
    return out;
}

// Backdrops are checked here as well. With width 1280 and tolerance 1, a right edge at 1281 passes
// and one at 1282 is reported.
std::vector<std::string> offScreen(const std::vector<LayoutBox>& boxes, int width, int height, float tolerance) {
    std::vector<std::string> out;
    for (const LayoutBox& b : boxes)
        if (b.rect.x < -tolerance || b.rect.y < -tolerance || b.rect.x + b.rect.width > static_cast<float>(width) + tolerance ||
            b.rect.y + b.rect.height > static_cast<float>(height) + tolerance)
            out.push_back(b.name);
    return out;
}

}  // namespace eng
