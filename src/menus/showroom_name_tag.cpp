/*
 * Places a name tag at the screen point above its target and hides it when it would leave the
 * screen or cover a tag with a better claim. Each tag decides for itself in lateUpdate: it works
 * out where all active sibling tags want to be, sorts them, and replays the placing until its own
 * turn comes. The claims come from wantedAnchor and not from anchors already written, so the tags
 * reach the same answer in whatever order they run.
 */
#include "menus/showroom_name_tag.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace {

// Anchors are fractions of the screen, so this puts a tag ten screen sizes outside it on both
// axes.
constexpr eng::Vec2 kHidden{-10, -10};

// The rectangles of two tags at these anchors overlap (in screen pixels).
bool overlap(const eng::RectTransform& a, eng::Vec2 at, const eng::RectTransform& b, eng::Vec2 bt, eng::Vec2 screen,
             eng::Vec2 scale) {
    // An anchor of 0.5 on a screen 1000 wide, with offsets -60 and 60 at scale 1, spans 440 to
    // 560.
    const eng::Vec2 a0 = at * screen + a.offsetMin * scale, a1 = at * screen + a.offsetMax * scale;
    const eng::Vec2 b0 = bt * screen + b.offsetMin * scale, b1 = bt * screen + b.offsetMax * scale;
    // The comparisons are strict, so tags that only touch at an edge do not overlap.
    return a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
}

// The tag's rectangle at this anchor lies wholly on the screen.
bool onScreen(const eng::RectTransform& a, eng::Vec2 at, eng::Vec2 screen, eng::Vec2 scale) {
    const eng::Vec2 a0 = at * screen + a.offsetMin * scale, a1 = at * screen + a.offsetMax * scale;
    return a0.x >= 0 && a0.y >= 0 && a1.x <= screen.x && a1.y <= screen.y;
}

}  // namespace

std::optional<eng::Vec2> ShowroomNameTag::wantedAnchor() const {
    eng::Camera* camera = eng::Camera::mainCamera(engine());
    if (!camera || !target || engine().screenWidth() <= 0 || engine().screenHeight() <= 0) return std::nullopt;
    const eng::Vec3 p = camera->worldToScreenPoint(target->transform().position() + eng::Vec3(0, height, 0));
    // A point level with the camera or behind it has no usable place on the screen.
    if (p.z <= 0) return std::nullopt;
    return eng::Vec2{p.x / static_cast<float>(engine().screenWidth()), p.y / static_cast<float>(engine().screenHeight())};
}

void ShowroomNameTag::lateUpdate() {
    auto* rect = gameObject().getComponent<eng::RectTransform>();
    if (!rect) return;
    const std::optional<eng::Vec2> mine = wantedAnchor();
    // Written before the siblings are looked at: a tag without a wanted place is hidden here, and
    // one without a parent keeps its place unchecked.
    rect->anchorMin = rect->anchorMax = mine.value_or(kHidden);
    if (!mine || !gameObject().parent()) return;

    // The sibling tags in the order they claim room: nearest the middle first, ties by their order.
    struct Claim { const eng::RectTransform* rect; eng::Vec2 at; float fromMiddle; bool self; };
    std::vector<Claim> claims;
    for (const eng::SceneObject* sibling : gameObject().parent()->children()) {
        const auto* tag = sibling->getComponent<ShowroomNameTag>();
        const auto* r = sibling->getComponent<eng::RectTransform>();
        if (!tag || !r || !sibling->activeInHierarchy()) continue;
        if (const auto at = tag->wantedAnchor()) claims.push_back({r, *at, std::abs(at->x - 0.5f), tag == this});
    }
    std::stable_sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) { return a.fromMiddle < b.fromMiddle; });
    const eng::Vec2 screen{static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
    const eng::Vec2 scale = eng::screenScale(gameObject());
    // Points into claims, which must not grow or be reordered from here on.
    std::vector<const Claim*> shown;
    for (const Claim& c : claims) {
        const bool free = onScreen(*c.rect, c.at, screen, scale) && std::none_of(shown.begin(), shown.end(), [&](const Claim* s) {
            return overlap(*c.rect, c.at, *s->rect, s->at, screen, scale);
        });
        if (c.self) {
            if (!free) rect->anchorMin = rect->anchorMax = kHidden;
            // Later claims have less right to the room and cannot change this tag's result, so the
            // replay stops.
            return;
        }
        // A refused tag takes no room, so one further from the middle may still use that space.
        if (free) shown.push_back(&c);
    }
}

EXPORT_COMPONENT(ShowroomNameTag, [](eng::TypeBuilder<ShowroomNameTag>& t) {
    t.field("target", &ShowroomNameTag::target);
    t.field("height", &ShowroomNameTag::height);
});
