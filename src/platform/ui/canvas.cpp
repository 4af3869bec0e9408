/*
 * Works out a canvas's scale and walks its widgets in drawing order. inDrawOrder picks only root
 * canvases, and forEachInDrawOrder descends from there, so a nested canvas is reached through its
 * root and not a second time. A visitor may add children during the walk.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace eng {

float Canvas::scaleFactor() const {
    if (referenceHeight <= 0) return 1.0f;
    const float byHeight = static_cast<float>(engine().screenHeight()) / referenceHeight;
    if (minimumWidth <= 0) return byHeight;
    // The smaller scale wins. With height 720 and minimum width 960, a 1080 by 1920 screen gives
    // 2.67 by height but 1.125 by width, so 1.125 is used.
    return std::min(byHeight, static_cast<float>(engine().screenWidth()) / minimumWidth);
}

Canvas* Canvas::rootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // There is no early exit: each canvas found higher up replaces the last.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) root = c;
    return root;
}

std::vector<Canvas*> Canvas::inDrawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && rootOf(c->gameObject()) == c) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

namespace {
void visitTree(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    if (o.destroyed() || !o.activeSelf()) return;
    if (const Canvas* c = o.getComponent<Canvas>(); c && !c->enabled()) return;
    visit(o);
    // By index: a visitor may add children.
    for (std::size_t i = 0; i < o.children().size(); ++i) visitTree(*o.children()[i], visit);
}
}  // namespace

void Canvas::forEachInDrawOrder(const std::function<void(SceneObject&)>& visit) const {
    // visitTree checks only this object and those below it, so inactive parents must be caught
    // here.
    if (!isActiveAndEnabled()) return;
    visitTree(gameObject(), visit);
}

}  // namespace eng

using eng::Canvas;

EXPORT_COMPONENT(Canvas, [](eng::TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder);
    t.field("referenceHeight", &Canvas::referenceHeight);
    t.field("minimumWidth", &Canvas::minimumWidth);
});
