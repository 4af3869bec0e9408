// The physics world on Bullet.
//
// [SECTION] Bullet set-up and conversions
// [SECTION] Registration (colliders and bodies join and leave)
// [SECTION] Sync: scene changes into Bullet
// [SECTION] The step
// [SECTION] Contacts and events
// [SECTION] Queries
//
// Who owns what: the world owns one ColliderState per collider in the world
// and one BodyState per Rigidbody from its first enable until it is
// destroyed, so the btRigidBody stays the same object for the vehicle
// package. A body's compound shape and its child shapes belong to the body
// and are rebuilt together; a static collider or a trigger owns its own
// shape and collision object. Triggers are always objects of their own
// (Bullet cannot make one child of a compound contact-free); a trigger that
// belongs to a body follows the body and ignores it.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace eng {

// [SECTION] Bullet set-up and conversions

namespace {

// Collision groups; the masks give the table in physics_world.h.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupStaticTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupBodyTrigger = 1 << 6;
constexpr int kMaskAll = btBroadphaseProxy::AllFilter;
constexpr int kMaskStatic = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

// What a Bullet object's user pointer points at.
enum ObjectKind : int { kKindCollider = 1, kKindBody = 2 };

constexpr float kMinMass = 1e-4f;
constexpr float kMinExtent = 1e-4f;
constexpr float kMaxRayLength = 1e5f;

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

btTransform poseOf(const SceneObject& object) {
    const Transform& t = object.transform();
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

btTransform colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center)));
}

bool samePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(qa.dot(qb)) > 1.0f - 1e-7f;
}

// Bullet keeps boxes and cylinders a margin inside their surface; the
// margin must stay well below the smallest half extent of a thin shape.
void fitMargin(btConvexInternalShape& shape, const btVector3& halfExtents) {
    const float smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
    shape.setMargin(std::min(0.04f, 0.5f * smallest));
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    const int axis = std::clamp(s.axis, 0, 2);
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        const btVector3 half = toBt(glm::max(s.halfExtents, Vec3(kMinExtent)));
        auto box = std::make_unique<btBoxShape>(half);
        fitMargin(*box, half);
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
        const float r = std::max(s.radius, kMinExtent);
        const float straight = std::max(0.0f, s.height - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
    }
    case ColliderShape::Kind::Cylinder: {
        const btVector3 half = toBt(glm::max(s.halfExtents, Vec3(kMinExtent)));
        std::unique_ptr<btCylinderShape> cyl;
        if (axis == 0) cyl = std::make_unique<btCylinderShapeX>(half);
        else if (axis == 2) cyl = std::make_unique<btCylinderShapeZ>(half);
        else cyl = std::make_unique<btCylinderShape>(half);
        fitMargin(*cyl, half);
        return cyl;
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

void callExit(Component& to, Collider& other) { to.onTriggerExit(other); }
void callEnter(Component& to, Collider& other) { to.onTriggerEnter(other); }
void callStay(Component& to, Collider& other) { to.onTriggerStay(other); }

// Bullet damps by (1 - d)^dt; the game's drag slows by 1 / (1 + drag * dt)
// at each fixed step. Both agree at the fixed step.
float dampingFor(float drag) {
    if (!(drag > 0)) return 0;
    const float perStep = 1.0f / (1.0f + drag * Time::kFixedDeltaTime);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / Time::kFixedDeltaTime), 0.0f, 1.0f);
}

}  // namespace

struct BodyState {
    Rigidbody* component = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderState*> children;   // by compound child index; null once that collider has left
    std::vector<ColliderState*> triggers;   // trigger colliders that belong to this body
    std::unique_ptr<btRigidBody> body;
    std::size_t index = 0;                  // in PhysicsInternals::bodies
    bool enabled = false;                   // the component is live
    bool inWorld = false;
    bool dirty = true;                      // shape, mass or kind to rebuild before the next step
    bool built = false;
    bool keepAwake = false;                 // never sleeps (set from outside, kept across rebuilds)
    // Settings as applied to Bullet.
    float mass = 1;
    bool kinematic = false;
    bool gravity = true;
    float drag = -1, angularDrag = -1;
    int constraints = -1;
    std::uint64_t syncedVersion = 0;        // transform version Bullet agrees with
    // Before the step, for the relative velocity of new contacts.
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0}, originBefore{0, 0, 0};
    bool activeBefore = false;
};

struct ColliderState {
    Collider* component = nullptr;
    std::uint64_t id = 0;                   // order of joining; pairs and events sort by it
    std::size_t index = 0;                  // in PhysicsInternals::colliders
    BodyState* owner = nullptr;             // the body it belongs to, or null when static
    bool ownerKnown = false;
    bool trigger = false;
    int layer = 0;
    Vec3 scale{1, 1, 1};                    // world scale of its object
    ColliderShape shape;                    // as built
    Vec3 center{0, 0, 0};
    bool dirty = true;                      // to build (again)
    std::unique_ptr<btCollisionShape> ownShape;    // static colliders and triggers
    std::unique_ptr<btCollisionObject> object;     // the same
    btTransform localToBody = btTransform::getIdentity();
    std::uint64_t syncedVersion = ~std::uint64_t{0};  // none yet: the first sync places it

    bool needsOwnObject() const { return trigger || !owner; }
};

// An event side, captured for delivery: only what stays valid while the step runs.
struct EventSide {
    Collider* collider = nullptr;
    std::uint64_t id = 0;            // the collider's id when captured; a new id means it left
    SceneObject* bodyObject = nullptr;
    Rigidbody* body = nullptr;
};

struct TriggerEvent {
    EventSide a, b;
};

// The phases of the event dispatch hand these on (defined with it).
struct StepContacts;
struct TriggerChanges;
struct ContactRange;
struct CollisionEvent;
struct StepEvents;
namespace {
struct ContactRecord;
}

struct PhysicsInternals {
    explicit PhysicsInternals(Engine& e) : engine(e) {}

    Engine& engine;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::uint64_t nextId = 1;
    bool ownersDirty = true;
    bool stepping = false;
    bool syncing = false;
    std::vector<btCollisionObject*> woken;  // static objects awake for one step after a move

    // A pair of colliders, lower id first.
    struct Pair {
        std::uint64_t lo = 0, hi = 0;
        ColliderState* a = nullptr;  // lo
        ColliderState* b = nullptr;  // hi
        std::pair<std::uint64_t, std::uint64_t> key() const { return {lo, hi}; }
    };
    std::vector<Pair> triggerPairs;   // overlapping after the last step, sorted
    std::vector<Pair> contactPairs;   // in contact after the last step, sorted
    std::vector<std::pair<TriggerEvent, std::uint64_t>> pendingExits;  // found by sync, sent when it ends; with the leaving id

    static ColliderState*& stateOf(Collider& c) { return c.state_; }
    static BodyState*& stateOf(Rigidbody& rb) { return rb.state_; }
    static btRigidBody*& bodyOf(Rigidbody& rb) { return rb.body_; }
    static Vec3 storedVelocity(const Rigidbody& rb) { return rb.storedVelocity_; }
    static Vec3 storedAngularVelocity(const Rigidbody& rb) { return rb.storedAngularVelocity_; }

    static EventSide sideOf(const ColliderState& s);
    static bool alive(const EventSide& s) { return s.collider->state_ && s.collider->state_->id == s.id; }
    BodyState* findOwner(const Collider& c) const;

    void removeOwnObject(ColliderState& s);
    void wakeBodiesNear(const btCollisionObject& object);
    void wakeForOneStep(btCollisionObject& object);
    std::vector<TriggerEvent> takePairs(std::uint64_t id);
    void detachFromOwner(ColliderState& s);
    void buildOwnObject(ColliderState& s);
    void applyBodySettings(BodyState& b);
    void applyGravity(BodyState& b);
    void rebuildBody(BodyState& b);
    // The sync of scene changes into Bullet, in its phases.
    void sync();
    void syncColliders();
    void syncOwner(ColliderState& s, bool moved);
    void syncKind(ColliderState& s);
    void syncShape(ColliderState& s);
    void placeCollider(ColliderState& s, bool moved);
    void syncBodies();
    void sendPendingExits();
    // Around the Bullet step.
    void rememberMotion();
    void moveObjects();
    // The event dispatch after a step, in its phases.
    void dispatchEvents();
    StepContacts gatherContacts() const;                                      // the manifolds' overlaps and points
    TriggerChanges diffTriggers(const std::vector<Pair>& now);               // remembers the overlaps for the next step
    std::vector<ContactRange> diffContacts(const std::vector<ContactRecord>& contacts);  // the new contacts; remembers the pairs
    static CollisionEvent collisionOf(const std::vector<ContactRecord>& contacts, const ContactRange& range);
    static StepEvents captureEvents(const TriggerChanges& triggers, const std::vector<ContactRecord>& contacts,
                                    const std::vector<ContactRange>& entries);
    void deliver(const StepEvents& events);                                  // the callbacks, in the documented order
    template <class Call>
    void deliverSide(const EventSide& side, const std::function<bool()>& valid, const char* what, const Call& call);
    void deliverTrigger(const TriggerEvent& e, std::uint64_t leaving, const char* what,
                        void (*call)(Component&, Collider&));
    void deliverExits(const std::vector<TriggerEvent>& exits, std::uint64_t leaving);
};

// [SECTION] Registration (colliders and bodies join and leave)

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), in_(std::make_unique<PhysicsInternals>(engine)) {
    in_->world.setGravity(btVector3(0, -9.81f, 0));
    // Only what moved needs new bounds; static objects get theirs when placed.
    in_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now (the engine destroys its scenes first); Bullet
    // must not be torn down with objects still in it.
    for (auto& s : in_->colliders) {
        if (s->object) in_->world.removeCollisionObject(s->object.get());
        PhysicsInternals::stateOf(*s->component) = nullptr;
    }
    for (auto& b : in_->bodies) {
        if (b->inWorld) in_->world.removeRigidBody(b->body.get());
        PhysicsInternals::stateOf(*b->component) = nullptr;
        PhysicsInternals::bodyOf(*b->component) = nullptr;
    }
}

EventSide PhysicsInternals::sideOf(const ColliderState& s) {
    EventSide side;
    side.collider = s.component;
    side.id = s.id;
    if (s.owner) {
        side.body = s.owner->component;
        side.bodyObject = &s.owner->component->gameObject();
    }
    return side;
}

BodyState* PhysicsInternals::findOwner(const Collider& c) const {
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>())
            if (rb->state_ && rb->state_->enabled) return rb->state_;
    return nullptr;
}

void PhysicsInternals::removeOwnObject(ColliderState& s) {
    if (!s.object) return;
    world.removeCollisionObject(s.object.get());
    std::erase(woken, s.object.get());
    s.object.reset();
    s.ownShape.reset();
}

// Sleeping bodies stay put when what they rest on goes away or moves: wake
// those whose bounds touch the object's.
void PhysicsInternals::wakeBodiesNear(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic || b->body->isActive()) continue;
        btVector3 blo, bhi;
        b->body->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
    }
}

// Static objects sleep, so Bullet skips them against sleeping bodies; one
// that was just placed or moved stays awake for the next step.
void PhysicsInternals::wakeForOneStep(btCollisionObject& object) {
    if (object.getActivationState() == ACTIVE_TAG) return;
    object.setActivationState(ACTIVE_TAG);
    woken.push_back(&object);
}

std::vector<TriggerEvent> PhysicsInternals::takePairs(std::uint64_t id) {
    std::vector<TriggerEvent> exits;
    std::erase_if(triggerPairs, [&](const Pair& p) {
        if (p.lo != id && p.hi != id) return false;
        exits.push_back({sideOf(*p.a), sideOf(*p.b)});
        return true;
    });
    std::erase_if(contactPairs, [&](const Pair& p) { return p.lo == id || p.hi == id; });
    return exits;
}

// Leaves the body it belongs to; the body rebuilds before the next step.
void PhysicsInternals::detachFromOwner(ColliderState& s) {
    BodyState* owner = s.owner;
    if (!owner) return;
    for (auto*& child : owner->children)
        if (child == &s) child = nullptr;
    std::erase(owner->triggers, &s);
    removeOwnObject(s);  // a trigger's object names its body
    owner->dirty = true;
    s.owner = nullptr;
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.state_) return;
    auto state = std::make_unique<ColliderState>();
    state->component = &collider;
    state->id = in_->nextId++;
    state->index = in_->colliders.size();
    state->trigger = collider.isTrigger;
    collider.state_ = state.get();
    in_->colliders.push_back(std::move(state));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderState* s = collider.state_;
    if (!s) return;
    PhysicsInternals& in = *in_;
    const std::uint64_t id = s->id;
    auto exits = in.takePairs(id);
    if (s->object) {
        if (!s->trigger) in.wakeBodiesNear(*s->object);
        in.removeOwnObject(*s);
    } else if (s->owner && s->owner->inWorld) {
        s->owner->body->activate(true);
    }
    in.detachFromOwner(*s);
    const std::size_t i = s->index;
    if (i + 1 != in.colliders.size()) {
        std::swap(in.colliders[i], in.colliders.back());
        in.colliders[i]->index = i;
    }
    in.colliders.pop_back();
    collider.state_ = nullptr;
    in.deliverExits(exits, id);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    PhysicsInternals& in = *in_;
    BodyState* b = rb.state_;
    if (!b) {
        auto state = std::make_unique<BodyState>();
        state->component = &rb;
        state->compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr, state->compound.get());
        state->body = std::make_unique<btRigidBody>(info);
        state->body->setUserIndex(kKindBody);
        state->body->setUserPointer(state.get());
        state->body->setLinearVelocity(toBt(rb.storedVelocity_));
        state->body->setAngularVelocity(toBt(rb.storedAngularVelocity_));
        state->index = in.bodies.size();
        b = state.get();
        in.bodies.push_back(std::move(state));
        rb.state_ = b;
        rb.body_ = b->body.get();
    }
    b->enabled = true;
    b->dirty = true;
    in.ownersDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b || !b->enabled) return;
    PhysicsInternals& in = *in_;
    if (b->inWorld) in.world.removeRigidBody(b->body.get());
    b->inWorld = false;
    b->enabled = false;
    // Its colliders become static, or join a body further up, at the next sync.
    for (auto& s : in.colliders)
        if (s->owner == b) {
            in.detachFromOwner(*s);
            s->ownerKnown = false;
            s->dirty = true;
        }
    b->children.clear();
    b->triggers.clear();
    in.ownersDirty = true;
}

void PhysicsWorld::releaseBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    removeBody(rb);
    PhysicsInternals& in = *in_;
    const std::size_t i = b->index;
    if (i + 1 != in.bodies.size()) {
        std::swap(in.bodies[i], in.bodies.back());
        in.bodies[i]->index = i;
    }
    in.bodies.pop_back();
    rb.state_ = nullptr;
    rb.body_ = nullptr;
}

Rigidbody* PhysicsWorld::ownerOf(const Collider& collider) {
    if (collider.state_ && collider.state_->ownerKnown)
        return collider.state_->owner ? collider.state_->owner->component : nullptr;
    // Not placed yet: the body the next sync will give it.
    for (const SceneObject* o = &collider.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// [SECTION] Sync: scene changes into Bullet

// (Re)creates the own object of a static collider or a trigger.
void PhysicsInternals::buildOwnObject(ColliderState& s) {
    removeOwnObject(s);
    s.ownShape = makeShape(s.shape);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.ownShape.get());
    s.object->setUserIndex(kKindCollider);
    s.object->setUserPointer(&s);
    int flags = btCollisionObject::CF_STATIC_OBJECT;  // keeps Bullet's islands away; we wake it by hand
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    s.object->setWorldTransform(colliderPose(*s.component));
    int group = kGroupStatic, mask = kMaskStatic;
    if (s.trigger && s.owner) {
        group = kGroupBodyTrigger;
        mask = kMaskAll;
        s.object->setIgnoreCollisionCheck(s.owner->body.get(), true);
    } else if (s.trigger) {
        group = kGroupStaticTrigger;
    }
    world.addCollisionObject(s.object.get(), group, mask);
    s.object->setActivationState(ISLAND_SLEEPING);
    wakeForOneStep(*s.object);
    if (!s.trigger) wakeBodiesNear(*s.object);
    s.dirty = false;
}

void PhysicsInternals::applyBodySettings(BodyState& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        applyGravity(b);
        body.activate(true);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        const int c = rb.constraints;
        auto keep = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
        body.setLinearFactor({keep(kFreezePositionX), keep(kFreezePositionY), keep(kFreezePositionZ)});
        body.setAngularFactor({keep(kFreezeRotationX), keep(kFreezeRotationY), keep(kFreezeRotationZ)});
        body.activate(true);
    }
}

void PhysicsInternals::applyGravity(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.gravity && !b.kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsInternals::rebuildBody(BodyState& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (b.inWorld) world.removeRigidBody(&body);
    b.inWorld = false;

    std::vector<ColliderState*> kids;
    b.triggers.clear();
    for (auto& s : colliders) {
        if (s->owner != &b) continue;
        if (s->trigger) b.triggers.push_back(s.get());
        else kids.push_back(s.get());
    }
    auto byId = [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; };
    std::sort(kids.begin(), kids.end(), byId);
    std::sort(b.triggers.begin(), b.triggers.end(), byId);

    const btTransform pose = poseOf(rb.gameObject());
    const btTransform toLocal = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(kids.size() > 8);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (ColliderState* s : kids) {
        s->localToBody = toLocal * colliderPose(*s->component);
        shapes.push_back(makeShape(s->shape));
        compound->addChildShape(s->localToBody, shapes.back().get());
        s->dirty = false;
    }
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);  // the old compound goes, with nothing left pointing at it
    b.childShapes = std::move(shapes);
    b.children = std::move(kids);

    const bool wasKinematic = b.built && b.kinematic;
    // Someone (the vehicle package) may keep a dynamic body from sleeping; a rebuild keeps that.
    if (b.built && !b.kinematic) b.keepAwake = body.getActivationState() == DISABLE_DEACTIVATION;
    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, kMinMass);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
        else inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);  // a unit cube's
        body.setMassProps(b.mass, inertia);
        if (wasKinematic) {  // let go where it was held, at rest
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.forceActivationState(b.keepAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.updateInertiaTensor();

    int group = b.kinematic ? kGroupKinematic : kGroupDynamic, mask = kMaskAll;
    if (b.children.empty()) group = mask = 0;  // no shape: it moves, but meets nothing
    world.addRigidBody(&body, group, mask);
    b.inWorld = true;
    b.gravity = rb.useGravity;
    applyGravity(b);
    applyBodySettings(b);
    for (ColliderState* t : b.triggers) t->dirty = true;  // their objects name this body
    b.built = true;
    b.dirty = false;
    b.syncedVersion = rb.transform().version();
}

void PhysicsInternals::sync() {
    if (stepping || syncing) return;
    syncing = true;
    syncColliders();
    syncBodies();
    syncing = false;
    sendPendingExits();
}

// Colliders: the body each belongs to, trigger flag, shape, pose.
void PhysicsInternals::syncColliders() {
    for (auto& sp : colliders) {
        ColliderState& s = *sp;
        const std::uint64_t version = s.component->transform().version();
        const bool moved = version != s.syncedVersion;
        if (moved) s.scale = glm::abs(s.component->transform().lossyScale());
        syncOwner(s, moved);
        syncKind(s);
        syncShape(s);
        placeCollider(s, moved);
        s.syncedVersion = version;
    }
    ownersDirty = false;
}

// The body a collider belongs to: looked up again when the hierarchy or the pose changed.
void PhysicsInternals::syncOwner(ColliderState& s, bool moved) {
    if (!ownersDirty && !moved && s.ownerKnown) return;
    BodyState* owner = findOwner(*s.component);
    if (owner == s.owner && s.ownerKnown) return;
    detachFromOwner(s);
    s.owner = owner;
    s.ownerKnown = true;
    s.dirty = true;
    if (owner) owner->dirty = true;
}

// A collider that became a trigger (or stopped being one) is another kind
// of collider now: its overlaps end and it starts anew.
void PhysicsInternals::syncKind(ColliderState& s) {
    if (s.component->isTrigger == s.trigger) return;
    for (auto& e : takePairs(s.id)) pendingExits.emplace_back(e, s.id);
    s.id = nextId++;
    if (BodyState* owner = s.owner) {
        detachFromOwner(s);
        s.owner = owner;
    }
    removeOwnObject(s);
    s.trigger = s.component->isTrigger;
    s.dirty = true;
}

void PhysicsInternals::syncShape(ColliderState& s) {
    const Collider& c = *s.component;
    s.layer = std::clamp(c.layer, 0, 31);
    const ColliderShape shape = c.shapeAt(s.scale);
    if (!(shape == s.shape) || c.center != s.center) {
        s.shape = shape;
        s.center = c.center;
        s.dirty = true;
    }
}

// Builds what changed and moves what moved: a collider of its own in the
// world, or a child of its body's compound.
void PhysicsInternals::placeCollider(ColliderState& s, bool moved) {
    Collider& c = *s.component;
    if (s.needsOwnObject()) {
        if (s.owner && (s.owner->dirty || !s.owner->enabled)) {
            s.dirty = true;  // built with its body, which the body loop rebuilds
        } else if (s.dirty || !s.object) {
            buildOwnObject(s);
        } else if (moved) {
            s.object->setWorldTransform(colliderPose(c));
            world.updateSingleAabb(s.object.get());
            wakeForOneStep(*s.object);
            if (!s.trigger) wakeBodiesNear(*s.object);
        }
    } else if (s.dirty) {
        s.owner->dirty = true;
    } else if (moved && !s.owner->dirty) {
        // Moved under its body by a script, not with it (a wheel, a door):
        // the compound's child moves in place.
        const btTransform local = poseOf(s.owner->component->gameObject()).inverse() * colliderPose(c);
        if (!samePose(local, s.localToBody)) {
            BodyState& b = *s.owner;
            const auto at = std::find(b.children.begin(), b.children.end(), &s);
            if (at == b.children.end()) {
                b.dirty = true;
            } else {
                s.localToBody = local;
                b.compound->updateChildTransform(static_cast<int>(at - b.children.begin()), local, true);
                if (b.inWorld) world.updateSingleAabb(b.body.get());
            }
        }
    }
}

// Bodies: kind, mass and shape; settings; pose.
void PhysicsInternals::syncBodies() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.enabled) continue;
        Rigidbody& rb = *b.component;
        if (rb.isKinematic != b.kinematic || (!b.kinematic && std::max(rb.mass, kMinMass) != b.mass)) b.dirty = true;
        if (b.dirty) {
            rebuildBody(b);
            for (ColliderState* t : b.triggers) buildOwnObject(*t);
            continue;
        }
        applyBodySettings(b);
        const std::uint64_t version = rb.transform().version();
        if (version != b.syncedVersion) {
            // A script (or a parent) moved the object. A kinematic body
            // follows, and Bullet gives it the velocity of that move; a
            // dynamic one is put there and keeps its velocity.
            const btTransform pose = poseOf(rb.gameObject());
            b.body->setWorldTransform(pose);
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            world.updateSingleAabb(b.body.get());
            b.syncedVersion = version;
        }
    }
}

// The exits found while syncing (a collider changed kind), sent once the world is consistent.
void PhysicsInternals::sendPendingExits() {
    if (pendingExits.empty()) return;
    auto exits = std::move(pendingExits);
    pendingExits.clear();
    for (const auto& [e, leaving] : exits) deliverTrigger(e, leaving, "onTriggerExit", callExit);
}

void PhysicsWorld::sync() { in_->sync(); }

Vec3 PhysicsWorld::gravity() const { return fromBt(in_->world.getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    if (!finite(g)) {
        engine_.log().warning("physics: ignored a gravity that is not a finite vector");
        return;
    }
    in_->world.setGravity(toBt(g));
    for (auto& b : in_->bodies)
        if (b->inWorld) {
            in_->applyGravity(*b);
            if (!b->kinematic) b->body->activate(true);
        }
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() { return in_->world; }

// [SECTION] The step

void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    PhysicsInternals& in = *in_;
    if (in.stepping) return;
    in.sync();
    in.rememberMotion();

    in.stepping = true;
    in.world.stepSimulation(dt, 0);  // no sub-steps: exactly one step of dt
    in.stepping = false;
    ++steps_;

    for (btCollisionObject* o : in.woken) o->setActivationState(ISLAND_SLEEPING);
    in.woken.clear();
    in.moveObjects();
    in.dispatchEvents();
}

// Before the step: each body's motion, for the relative velocity of new contacts.
void PhysicsInternals::rememberMotion() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        b->linearBefore = b->body->getLinearVelocity();
        b->angularBefore = b->body->getAngularVelocity();
        b->originBefore = b->body->getWorldTransform().getOrigin();
        b->activeBefore = b->body->isActive();
    }
}

// After the step: dynamic bodies move their objects. The versions right
// after the write are the ones Bullet agrees with: only a later change is a teleport.
void PhysicsInternals::moveObjects() {
    for (auto& b : bodies) {
        if (!b->inWorld || b->kinematic) continue;
        if (!b->activeBefore && !b->body->isActive()) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->component->transform();
        tr.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
        b->syncedVersion = tr.version();
        for (ColliderState* s : b->children)
            if (s) s->syncedVersion = s->component->transform().version();
    }
}

// [SECTION] Contacts and events

namespace {

// A contact point of a non-trigger pair, lower collider id first.
struct ContactRecord {
    std::uint64_t lo, hi;
    ColliderState* a;    // lo
    ColliderState* b;    // hi
    bool touching;       // overlapping (separation < 0)
    ContactPoint point;  // normal towards a
};

// The collider of a Bullet object; for a body, the compound child's.
ColliderState* colliderAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kKindCollider) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() == kKindBody) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    }
    return nullptr;
}

Vec3 velocityAt(const ColliderState& s, const btVector3& point) {
    if (!s.owner || !s.owner->inWorld) return {0, 0, 0};
    const BodyState& b = *s.owner;
    return fromBt(b.linearBefore + b.angularBefore.cross(point - b.originBefore));
}

bool isDynamic(const ColliderState& s) { return s.owner && !s.owner->kinematic; }

bool byKey(const PhysicsInternals::Pair& x, const PhysicsInternals::Pair& y) { return x.key() < y.key(); }

}  // namespace

// What the step's manifolds hold.
struct StepContacts {
    std::vector<PhysicsInternals::Pair> triggers;  // trigger pairs overlapping now, once each, sorted
    std::vector<ContactRecord> contacts;           // the points of the other pairs, grouped by pair in id order
};

// The trigger pairs against the previous step.
struct TriggerChanges {
    std::vector<PhysicsInternals::Pair> exits, enters, stays;  // stays: every pair overlapping now
};

// The points of one pair in StepContacts::contacts.
struct ContactRange {
    std::size_t first, count;
};

// A collision entry as each side is told it.
struct CollisionEvent {
    EventSide a, b;
    Collision forA, forB;
};

// The step's events, captured before the first callback, which may change the world.
struct StepEvents {
    std::vector<TriggerEvent> exits, enters, stays;
    std::vector<CollisionEvent> collisions;
};

void PhysicsInternals::dispatchEvents() {
    const StepContacts now = gatherContacts();
    const TriggerChanges triggers = diffTriggers(now.triggers);
    const std::vector<ContactRange> entries = diffContacts(now.contacts);
    deliver(captureEvents(triggers, now.contacts, entries));
}

// Gather: every manifold point, as trigger overlaps or contact points.
StepContacts PhysicsInternals::gatherContacts() const {
    StepContacts now;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool trigger =
            ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = man->getContactPoint(i);
            ColliderState* c0 = colliderAt(o0, p.m_index0);
            ColliderState* c1 = colliderAt(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0->owner && c0->owner == c1->owner) continue;  // two parts of one body
            const bool flip = c0->id > c1->id;
            ColliderState* a = flip ? c1 : c0;
            ColliderState* b = flip ? c0 : c1;
            if (trigger) {
                // Only a real overlap counts: Bullet keeps points a little after separation.
                if (p.getDistance() < 0) now.triggers.push_back({a->id, b->id, a, b});
                continue;
            }
            ContactRecord r{a->id, b->id, a, b, p.getDistance() < 0, {}};
            r.point.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            r.point.normal = fromBt(flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            r.point.separation = p.getDistance();
            r.point.thisCollider = a->component;
            r.point.otherCollider = b->component;
            now.contacts.push_back(r);
        }
    }
    std::sort(now.triggers.begin(), now.triggers.end(), byKey);
    now.triggers.erase(std::unique(now.triggers.begin(), now.triggers.end(),
                                   [](const Pair& x, const Pair& y) { return x.key() == y.key(); }),
                       now.triggers.end());
    std::stable_sort(now.contacts.begin(), now.contacts.end(), [](const ContactRecord& x, const ContactRecord& y) {
        return std::pair(x.lo, x.hi) < std::pair(y.lo, y.hi);
    });
    return now;
}

// Trigger diff: exits and entries against the previous step's overlaps.
TriggerChanges PhysicsInternals::diffTriggers(const std::vector<Pair>& now) {
    TriggerChanges changes;
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), now.begin(), now.end(),
                        std::back_inserter(changes.exits), byKey);
    std::set_difference(now.begin(), now.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(changes.enters), byKey);
    changes.stays = now;
    triggerPairs = now;
    return changes;
}

// Contact diff. A pair is in contact from its first overlap until Bullet
// drops its last point (a little beyond touching), so a body resting and
// jittering on the ground stays one contact. A new contact is reported when
// one of the two is a dynamic body; a contact that begins between kinematic
// or static parties is kept quietly, so freezing and unfreezing a body that
// touches something reports nothing.
std::vector<ContactRange> PhysicsInternals::diffContacts(const std::vector<ContactRecord>& contacts) {
    std::vector<Pair> contactsNow;
    std::vector<ContactRange> entries;
    for (std::size_t i = 0; i < contacts.size();) {
        std::size_t j = i;
        bool touching = false;
        while (j < contacts.size() && contacts[j].lo == contacts[i].lo && contacts[j].hi == contacts[i].hi)
            touching |= contacts[j++].touching;
        const Pair pair{contacts[i].lo, contacts[i].hi, contacts[i].a, contacts[i].b};
        const bool was = std::binary_search(contactPairs.begin(), contactPairs.end(), pair, byKey);
        if (was || touching) contactsNow.push_back(pair);
        if (!was && touching && (isDynamic(*pair.a) || isDynamic(*pair.b))) entries.push_back({i, j - i});
        i = j;
    }
    contactPairs = contactsNow;
    return entries;
}

// What each side of a new contact is told: the touching points, the other
// party and the relative velocity before the step.
CollisionEvent PhysicsInternals::collisionOf(const std::vector<ContactRecord>& contacts, const ContactRange& range) {
    const ContactRecord& first = contacts[range.first];
    CollisionEvent ev{sideOf(*first.a), sideOf(*first.b), {}, {}};
    for (std::size_t k = range.first; k < range.first + range.count; ++k) {
        if (!contacts[k].touching) continue;
        ContactPoint p = contacts[k].point;
        ev.forA.contacts.push_back(p);
        std::swap(p.thisCollider, p.otherCollider);
        p.normal = -p.normal;
        ev.forB.contacts.push_back(p);
    }
    const btVector3 at = toBt(ev.forA.contacts.front().point);
    const Vec3 relative = velocityAt(*first.a, at) - velocityAt(*first.b, at);
    ev.forA.collider = ev.b.collider;
    ev.forA.rigidbody = ev.b.body;
    ev.forA.thisCollider = ev.a.collider;
    ev.forA.relativeVelocity = relative;
    ev.forB.collider = ev.a.collider;
    ev.forB.rigidbody = ev.a.body;
    ev.forB.thisCollider = ev.b.collider;
    ev.forB.relativeVelocity = -relative;
    return ev;
}

StepEvents PhysicsInternals::captureEvents(const TriggerChanges& triggers, const std::vector<ContactRecord>& contacts,
                                           const std::vector<ContactRange>& entries) {
    auto capture = [](const std::vector<Pair>& pairs) {
        std::vector<TriggerEvent> out;
        out.reserve(pairs.size());
        for (const Pair& p : pairs) out.push_back({sideOf(*p.a), sideOf(*p.b)});
        return out;
    };
    StepEvents events{capture(triggers.exits), capture(triggers.enters), capture(triggers.stays), {}};
    for (const ContactRange& e : entries) events.collisions.push_back(collisionOf(contacts, e));
    return events;
}

// Deliver. For a pair of colliders A and B, A's side is every active and
// enabled component on A's own object, then, when A belongs to a body on
// another object, every one on the body's object; each is told B, the other
// party's collider (whose object's tag it may read). Then B's side the same
// way, told A. In one step: all exits, then entries, then stays (every step
// a pair overlaps, its entry step included), then collision entries; pairs
// in the order their colliders joined the world. An event is dropped once
// one of its colliders has left the world in an earlier callback; a
// collider that leaves (disabled, its object deactivated or destroyed)
// sends the exits of its overlaps at once.
void PhysicsInternals::deliver(const StepEvents& events) {
    for (const auto& e : events.exits) deliverTrigger(e, 0, "onTriggerExit", callExit);
    for (const auto& e : events.enters) deliverTrigger(e, 0, "onTriggerEnter", callEnter);
    for (const auto& e : events.stays) deliverTrigger(e, 0, "onTriggerStay", callStay);
    for (const auto& e : events.collisions) {
        const std::function<bool()> valid = [&] { return alive(e.a) && alive(e.b); };
        deliverSide(e.a, valid, "onCollisionEnter", [&](Component& to) { to.onCollisionEnter(e.forA); });
        deliverSide(e.b, valid, "onCollisionEnter", [&](Component& to) { to.onCollisionEnter(e.forB); });
    }
}

template <class Call>
void PhysicsInternals::deliverSide(const EventSide& side, const std::function<bool()>& valid, const char* what,
                                   const Call& call) {
    SceneObject* targets[2] = {&side.collider->gameObject(), side.bodyObject};
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (SceneObject* object : targets) {
        if (!object) continue;
        // By index: a callback may add components.
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            if (!valid()) return;
            Component& to = *object->components()[i];
            if (!to.isActiveAndEnabled()) continue;
            engine.callSafely(to, what, [&] { call(to); });
        }
    }
}

void PhysicsInternals::deliverTrigger(const TriggerEvent& e, std::uint64_t leaving, const char* what,
                                      void (*call)(Component&, Collider&)) {
    const std::function<bool()> valid = [&] {
        return (e.a.id == leaving || alive(e.a)) && (e.b.id == leaving || alive(e.b));
    };
    deliverSide(e.a, valid, what, [&](Component& to) { call(to, *e.b.collider); });
    deliverSide(e.b, valid, what, [&](Component& to) { call(to, *e.a.collider); });
}

void PhysicsInternals::deliverExits(const std::vector<TriggerEvent>& exits, std::uint64_t leaving) {
    for (const auto& e : exits) deliverTrigger(e, leaving, "onTriggerExit", callExit);
}

// [SECTION] Queries

namespace {

bool passes(const ColliderState* s, const QueryFilter& f) {
    if (!s) return false;
    if (!f.hitTriggers && s->trigger) return false;
    if (!(f.layerMask & (1u << s->layer))) return false;
    if (f.ignoreBody && s->owner && s->owner->component == f.ignoreBody) return false;
    return true;
}

bool objectMayPass(const btCollisionObject* o, const QueryFilter& f) {
    if (o->getUserIndex() != kKindBody && o->getUserIndex() != kKindCollider) return false;  // not ours
    if (!f.hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    if (f.ignoreBody && o->getUserIndex() == kKindBody &&
        static_cast<const BodyState*>(o->getUserPointer())->component == f.ignoreBody)
        return false;
    return true;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound, Bullet names the child in the triangle index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = colliderAt(r.m_collisionObject, child);
        if (!passes(s, filter)) return m_closestHitFraction;
        hit = s;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    QueryFilter filter;
    ColliderState* hit = nullptr;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = colliderAt(r.m_hitCollisionObject, child);
        if (!passes(s, filter)) return m_closestHitFraction;
        hit = s;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    QueryFilter filter;
    ColliderState* hit = nullptr;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, const QueryFilter& f) : self(probe), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        return objectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool firstIsProbe = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderState* s = colliderAt(other, firstIsProbe ? index1 : index0);
        if (passes(s, filter)) found.push_back(s);
        return 0;
    }
    const btCollisionObject* self;
    QueryFilter filter;
    std::vector<ColliderState*> found;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, QueryFilter filter) {
    const float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || !(length > 1e-8f) || std::isnan(maxDistance)) {
        engine_.log().warning("physics: ignored a raycast with a bad origin or direction");
        return std::nullopt;
    }
    if (!(maxDistance > 0)) return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    in_->sync();
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    RayCallback cb(from, to, filter);
    in_->world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(cb.m_hitPointWorld);
    const btVector3 n = cb.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? fromBt(n.normalized()) : Vec3(0, 1, 0);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.hit->component;
    hit.rigidbody = cb.hit->owner ? cb.hit->owner->component : nullptr;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   QueryFilter filter) {
    const float length = glm::length(direction);
    if (!finite(origin) || !finite(direction) || !(length > 1e-8f) || std::isnan(maxDistance) || !std::isfinite(radius)) {
        engine_.log().warning("physics: ignored a sphereCast with a bad origin, direction or radius");
        return std::nullopt;
    }
    if (!(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    in_->sync();
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    btSphereShape sphere(radius);
    SweepCallback cb(from, to, filter);
    in_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RaycastHit hit;
    hit.point = fromBt(cb.m_hitPointWorld);
    const btVector3 n = cb.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? fromBt(n.normalized()) : Vec3(0, 1, 0);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.collider = cb.hit->component;
    hit.rigidbody = cb.hit->owner ? cb.hit->owner->component : nullptr;
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, QueryFilter filter) {
    if (!finite(center) || !finite(halfExtents) || !finite(Vec3(rotation.x, rotation.y, rotation.z)) ||
        !std::isfinite(rotation.w) || glm::length(rotation) < 1e-6f) {
        engine_.log().warning("physics: ignored an overlapBox with a bad centre, size or rotation");
        return {};
    }
    in_->sync();
    const btVector3 half = toBt(glm::max(glm::abs(halfExtents), Vec3(kMinExtent)));
    btBoxShape box(half);
    fitMargin(box, half);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(toBt(glm::normalize(rotation)), toBt(center)));
    OverlapCallback cb(&probe, filter);
    in_->world.contactTest(&probe, cb);
    auto byId = [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; };
    std::sort(cb.found.begin(), cb.found.end(), byId);
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderState* s : cb.found) out.push_back(s->component);
    return out;
}

}  // namespace eng
