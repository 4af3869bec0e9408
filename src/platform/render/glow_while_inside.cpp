/*
 * Swaps the materials of a list of renderers when a tagged object crosses the edge of a rectangle,
 * and leaves them alone in between. start has to run first, as it records by index the materials
 * that lateUpdate puts back.
 */
#include "platform/render/glow_while_inside.h"

#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace eng {

void GlowWhileInside::start() {
    plain_.clear();
    // A null entry is recorded too, so that both lists keep the same indices.
    for (const Renderer* r : renderers) plain_.push_back(r ? r->material : nullptr);
}

void GlowWhileInside::lateUpdate() {
    bool now = false;
    if (const SceneObject* who = engine().findWithTag(tag)) {
        const Vec3 p = transform().inverseTransformPoint(who->transform().position());
        // Height is not tested. The default width of 2.9 accepts x from -1.45 to 1.45, and size.y
        // is measured along z.
        now = std::abs(p.x) <= size.x * 0.5f && std::abs(p.z) <= size.y * 0.5f;
    }
    if (now == inside_) return;
    inside_ = now;
    // Renderers added after start have no recorded material and are skipped.
    for (std::size_t i = 0; i < renderers.size() && i < plain_.size(); ++i)
        if (renderers[i]) renderers[i]->material = inside_ && glowMaterial ? glowMaterial : plain_[i];
}

}  // namespace eng

using eng::GlowWhileInside;
EXPORT_COMPONENT(GlowWhileInside, [](eng::TypeBuilder<GlowWhileInside>& t) {
    t.field("renderers", &GlowWhileInside::renderers);
    t.field("glowMaterial", &GlowWhileInside::glowMaterial);
    t.field("tag", &GlowWhileInside::tag);
    t.field("size", &GlowWhileInside::size);
});
