/*
 * Builds a burst as separate scene objects, each given a velocity and a lifetime at creation,
 * after which its own update moves, shrinks and finally destroys it.
 */
#include "play/burst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"

void spawnBurst(eng::Engine& engine, eng::Vec3 at, const BurstLook& look, eng::Vec3 away) {
    constexpr float kGolden = 2.39996323f;  // radians: spreads the pieces evenly round the point
    for (int i = 0; i < look.count; ++i) {
        const float turn = kGolden * static_cast<float>(i);
        // Three heights take turns: pieces 0, 1 and 2 rise by 0.5, 0.75 and 1 times upward, and
        // piece 3 starts over.
        const float rise = look.upward * (0.5f + 0.5f * static_cast<float>(i % 3) / 2.0f);
        eng::Vec3 dir{std::cos(turn), rise, std::sin(turn)};
        // Normalising after adding away means it bends the directions without making the pieces
        // faster; a longer away gives a narrower spray.
        dir = glm::normalize(dir + away);
        eng::SceneObject& o = engine.createObject("BurstPiece");
        o.transform().setPosition(at);
        o.transform().setLocalScale(eng::Vec3(look.size));
        auto& r = o.addComponent<eng::Renderer>();
        r.castShadows = false;
        r.receiveShadows = false;
        r.setMaterial(look.material);
        auto& piece = o.addComponent<BurstPiece>();
        // Four speeds take turns, 0.7, 0.8, 0.9 and 1 times look.speed, so height and speed
        // together repeat only after 12 pieces.
        piece.velocity = dir * look.speed * (0.7f + 0.3f * static_cast<float>(i % 4) / 3.0f);
        piece.life = piece.lifetime = look.seconds;
    }
}

void BurstPiece::update() {
    const float dt = engine().time().deltaTime();
    life -= dt;
    if (life <= 0) {
        engine().destroy(gameObject());
        return;
    }
    velocity.y -= 9.81f * dt;
    transform().setPosition(transform().position() + velocity * dt);
    // The current scale already holds the last frame's shrink factor, so that is divided out as
    // the new one goes in. With a lifetime of 0.5, going from 0.5 to 0.25 seconds left multiplies
    // the scale by 0.6 / 1.0. A piece therefore nears a fifth of its first size, whatever the
    // frame rate.
    transform().setLocalScale(transform().localScale() * (0.2f + 0.8f * life / lifetime) /
                              std::max(0.2f + 0.8f * (life + dt) / lifetime, 1e-3f));
}

using BurstPieceType = BurstPiece;
EXPORT_COMPONENT(BurstPiece, [](eng::TypeBuilder<BurstPieceType>& t) {
    t.field("life", &BurstPiece::life);
    t.field("lifetime", &BurstPiece::lifetime);
});
