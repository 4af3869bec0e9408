#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/shape_layout.h"
#include "platform/ui/tile_grid.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {
struct Layout {
    Rect rect;   // bottom-left origin pixels
    Vec2 scale;  // screen pixels per canvas pixel here
};

// The object holding the outermost canvas on the way from this one to its
// root (a canvas inside another is laid out like any widget), or null.
// Widgets ask for their rectangles many times a frame: one walk up, not one
// per level.
const SceneObject* outermostCanvasHolder(const SceneObject& object) {
    const Canvas* root = Canvas::rootOf(object);
    return root ? &root->gameObject() : nullptr;
}

// The corners of a widget in its parent's rectangle before its own position
// and scale: a page's tile grid places its tiles, a shape placement that
// holds on this screen replaces the widget's own anchors and offsets.
void placeInParent(const SceneObject& object, const RectTransform& rt, const Layout& parent, Vec2& lo, Vec2& hi, Vec2& scale) {
    if (const SceneObject* page = object.parent()) {
        TileGrid::Cell cell;
        const TileGrid* grid = page->getComponent<TileGrid>();
        if (grid && grid->enabled() && grid->cellOf(object, parent.rect, parent.scale.y, cell)) {
            lo = {cell.rect.x, cell.rect.y};
            hi = lo + Vec2(cell.rect.width, cell.rect.height);
            scale = parent.scale * cell.grow;
            return;
        }
    }
    const Engine& engine = object.engine();
    const ShapeLayout* shape = ShapeLayout::placementFor(object, engine.screenWidth(), engine.screenHeight());
    if (shape) scale = parent.scale * shape->growIn(parent.rect.width, parent.scale.x);
    const Vec2 pMin{parent.rect.x, parent.rect.y};
    const Vec2 pSize{parent.rect.width, parent.rect.height};
    lo = pMin + (shape ? shape->anchorMin : rt.anchorMin) * pSize + (shape ? shape->offsetMin : rt.offsetMin) * scale;
    hi = pMin + (shape ? shape->anchorMax : rt.anchorMax) * pSize + (shape ? shape->offsetMax : rt.offsetMax) * scale;
}

// The layout of an object at or below base, where the layout starts: the
// whole screen, in the canvas's scale when base holds one.
Layout layoutFrom(const SceneObject& object, const SceneObject& base) {
    if (&object == &base) {
        Engine& engine = object.engine();
        const Rect screen{0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())};
        const Canvas* canvas = object.getComponent<Canvas>();
        const float k = canvas ? canvas->scaleFactor() : 1.0f;
        return {screen, {k, k}};
    }
    const Layout parent = layoutFrom(*object.parent(), base);
    const RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) return parent;  // a plain object in a widget tree fills its parent

    Vec2 lo, hi, scale = parent.scale;
    placeInParent(object, *rt, parent, lo, hi, scale);
    const Vec3 lp = object.transform().localPosition();
    const Vec2 shift = Vec2(lp.x, lp.y) * parent.scale;
    lo += shift;
    hi += shift;
    const Vec3 ls = object.transform().localScale();
    const Vec2 s{ls.x, ls.y};
    const Vec2 pivot = lo + rt->pivot * (hi - lo);
    lo = pivot + (lo - pivot) * s;
    hi = pivot + (hi - pivot) * s;
    // A negative scale mirrors; the rectangle stays well-formed.
    const Vec2 mn = glm::min(lo, hi), mx = glm::max(lo, hi);
    return {{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}, scale * glm::abs(s)};
}

// The layout starts at the outermost canvas, or at the root when there is none.
Layout layoutOf(const SceneObject& object) {
    const SceneObject* base = outermostCanvasHolder(object);
    if (!base) {
        base = &object;
        while (base->parent()) base = base->parent();
    }
    return layoutFrom(object, *base);
}
}  // namespace

Rect screenRect(const SceneObject& object) { return layoutOf(object).rect; }

Vec2 screenScale(const SceneObject& object) { return layoutOf(object).scale; }

float screenAngle(const SceneObject& object) {
    float angle = 0;
    const SceneObject* canvasHolder = outermostCanvasHolder(object);  // its own turn does not count
    for (const SceneObject* o = &object; o && o != canvasHolder; o = o->parent()) {
        if (o->getComponent<RectTransform>()) {
            // The z turn of the local rotation, in (-180, 180].
            angle += deltaAngle(0, toEuler(o->transform().localRotation()).z);
        }
    }
    return angle;
}

std::optional<Rect> screenFractionsTopLeft(const SceneObject& object) {
    if (!object.getComponent<RectTransform>()) return std::nullopt;
    const Engine& engine = object.engine();
    // At least 1, so that a screen without size does not divide by zero.
    const float w = static_cast<float>(std::max(1, engine.screenWidth()));
    const float h = static_cast<float>(std::max(1, engine.screenHeight()));
    const Rect r = toTopLeft(screenRect(object), engine.screenHeight());
    return Rect{r.x / w, r.y / h, r.width / w, r.height / h};
}

// The flip is its own inverse: at height 720, y 540 with height 180 becomes 0, and 0 becomes 540
// again.
Rect toTopLeft(const Rect& r, int screenHeight) {
    return {r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
}

Rect RectTransform::screenRect() const { return eng::screenRect(gameObject()); }

// Leaves the pivot alone. A size of 100x40 without shift gives offsets -50,-20 and 50,20.
void RectTransform::setFixed(Vec2 anchor, Vec2 sizePixels, Vec2 shift) {
    anchorMin = anchorMax = anchor;
    offsetMin = shift - sizePixels * 0.5f;
    offsetMax = shift + sizePixels * 0.5f;
}

}  // namespace eng

using eng::RectTransform;

EXPORT_COMPONENT(RectTransform, [](eng::TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("offsetMin", &RectTransform::offsetMin);
    t.field("offsetMax", &RectTransform::offsetMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("backdrop", &RectTransform::backdrop);
});
