/*
 * Answers a hard enough collision with a burst of sparks at the contact point and a jolt of the
 * chase camera. A timer advanced in update and reset by each burst keeps repeated contacts from
 * firing too often.
 */
#include "play/hit_sparks.h"

#include <algorithm>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "play/burst.h"
#include "vehicle/chase_camera.h"

void HitSparks::update() { sinceBurst_ += engine().time().deltaTime(); }

void HitSparks::onCollisionEnter(const eng::Collision& collision) {
    if (collision.contacts.empty() || collision.gameObject().compareTag("Ground")) return;
    const float speed = glm::length(collision.relativeVelocity);
    // Rejected collisions leave the timer alone, so constant light scraping cannot prolong the
    // quiet time.
    if (speed < minSpeed || sinceBurst_ < quietSeconds) return;
    sinceBurst_ = 0;
    ++bursts;
    const eng::ContactPoint& c = collision.contacts.front();
    spawnBurst(engine(), c.point, {"Materials/Spark", 8, 3.0f + 0.3f * speed, 0.07f, 0.35f, 0.8f}, c.normal * 0.5f);
    // The jolt grows with impact speed up to maxJolt; without a chase camera the sparks appear
    // alone.
    if (auto* camera = engine().findObjectOfType<vehicle::ChaseCamera>())
        camera->jolt(std::min(maxJolt, joltPerSpeed * speed));
}

EXPORT_COMPONENT(HitSparks, [](eng::TypeBuilder<HitSparks>& t) {
    t.field("minSpeed", &HitSparks::minSpeed);
    t.field("quietSeconds", &HitSparks::quietSeconds);
    t.field("joltPerSpeed", &HitSparks::joltPerSpeed);
    t.field("maxJolt", &HitSparks::maxJolt);
    t.field("bursts", &HitSparks::bursts);
});
