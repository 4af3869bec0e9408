/*
 * Runs an engine on small scene fixtures, one fixed step at a time, and checks which physics
 * events arrive and where the bodies end up. Objects in the fixtures carry a probe that stores
 * what they hear, stamped with the step count, so a test can compare both sides of a contact. A
 * test loads its scene first, since looking up an absent object throws, then moves or switches
 * things as a script would, runs steps and reads the probes. Ray and overlap queries are checked
 * directly against the physics world, partly without any step in between.
 */
#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"

// Records every physics event its object receives.
class PhysicsProbe : public eng::Component {
public:
    // The names are copied into strings, so an event can still be read after the other object has
    // been destroyed.
    struct Event {
        std::string kind;        // "enter", "stay", "exit", "collision"
        std::string other;       // the other collider's object name
        std::string otherTag;    // and its tag
        std::uint64_t step = 0;  // physics steps done when it came
    };
    std::vector<Event> events;
    // The copies hold plain pointers to colliders and bodies, so follow those only while the
    // objects exist.
    std::vector<eng::Collision> collisions;
    bool throwOnEnter = false;

    void onTriggerEnter(eng::Collider& other) override {
        // Recorded before the throw, so the event counts even when the handler then fails.
        record("enter", other);
        if (throwOnEnter) throw std::runtime_error("probe failed on purpose");
    }
    void onTriggerStay(eng::Collider& other) override { record("stay", other); }
    void onTriggerExit(eng::Collider& other) override { record("exit", other); }
    void onCollisionEnter(const eng::Collision& c) override {
        // This is the collider that touched, which need not sit on the body's own object: for the
        // compound car it is "Front", not "Car".
        record("collision", *c.collider);
        collisions.push_back(c);
    }

    int count(const std::string& kind) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
    }
    std::vector<Event> of(const std::string& kind) const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

private:
    void record(const char* kind, eng::Collider& other) {
        events.push_back({kind, other.gameObject().name(), other.gameObject().tag(), engine().physics().stepCount()});
    }
};

// The fixtures bring probes already attached, so the type has to be registered. The empty lambda
// exposes no fields; throwOnEnter is set from code.
EXPORT_COMPONENT(PhysicsProbe, [](eng::TypeBuilder<PhysicsProbe>&) {});

namespace {

std::string fixture(const char* name) { return std::string(PARKING_TEST_DIR) + "/fixtures/physics/" + name; }

class Physics : public ::testing::Test {
protected:
    Physics() { engine.log().setConsole(false); }

    void load(const char* name) { engine.loadSceneFile(fixture(name)); }
    // Frames of exactly one fixed step each.
    void steps(int n) {
        // Passing exactly the fixed delta keeps frames and steps equal, and the step counts in the
        // tests rest on that. A step is 0.02 s, so 50 of them make a second.
        for (int i = 0; i < n; ++i) engine.runFrame(eng::Time::kFixedDeltaTime);
    }
    // Throws instead of returning null, so a wrong path fails the test with its name in the
    // message.
    eng::SceneObject& object(const char* path) {
        eng::SceneObject* o = engine.findByPath(path);
        if (!o) throw std::runtime_error(std::string("no object ") + path);
        return *o;
    }
    // The object must have a probe, as the pointer is not checked before use.
    PhysicsProbe& probe(const char* path) { return *object(path).getComponent<PhysicsProbe>(); }
    eng::Rigidbody& body(const char* path) { return *object(path).getComponent<eng::Rigidbody>(); }

    eng::Engine engine;
};

void expectNear(eng::Vec3 a, eng::Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(Physics, FallingBoxComesToRestOnTheGroundWithOneCollisionEntry) {
    load("fall.json");
    steps(1);
    EXPECT_EQ(engine.lastFrameFixedSteps(), 1u);
    steps(249);  // 5 s
    eng::Rigidbody& box = body("Box");
    expectNear(object("Box").transform().position(), {0, 0.5f, 0}, 0.02f);
    EXPECT_LT(glm::length(box.velocity()), 0.05f);
    EXPECT_TRUE(box.isSleeping());

    // Resting (and jittering before sleep) is one contact, seen from both sides.
    ASSERT_EQ(probe("Box").count("collision"), 1);
    ASSERT_EQ(probe("Ground").count("collision"), 1);
    // A reference into the probe's vector: running more steps while it is held could add a
    // collision and leave it dangling.
    const eng::Collision& hit = probe("Box").collisions.front();
    EXPECT_EQ(hit.gameObject().name(), "Ground");
    // A collider without a body gives null here, yet gameObject() still names its object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, object("Box").getComponent<eng::Collider>());
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts.front().normal.y, 0.9f);  // pushes the box up
    // The velocity is this side's minus the other's. Falling about 2.5 from a height of 3 gives
    // roughly -7 for the box, and the ground below sees the same value with the sign turned.
    EXPECT_LT(hit.relativeVelocity.y, -1.0f);         // it came down fast
    const eng::Collision& seenByGround = probe("Ground").collisions.front();
    EXPECT_EQ(seenByGround.rigidbody, &box);
    EXPECT_EQ(seenByGround.gameObject().name(), "Box");
    EXPECT_LT(seenByGround.contacts.front().normal.y, -0.9f);
    EXPECT_GT(seenByGround.relativeVelocity.y, 1.0f);
}

TEST_F(Physics, FreezingAndUnfreezingABodyThatTouchesTheGroundIsNoNewContact) {
    load("fall.json");
    // The fall takes about 0.7 s, some 36 steps, so after 100 the box has landed and its first
    // contact is on record.
    steps(100);
    ASSERT_EQ(probe("Box").count("collision"), 1);
    eng::Rigidbody& box = body("Box");
    // Going kinematic and back must keep the touching pair. If the switch dropped it, the next
    // steps would report the same contact as a second collision.
    box.isKinematic = true;
    steps(5);
    box.isKinematic = false;
    steps(50);
    EXPECT_EQ(probe("Box").count("collision"), 1);
    expectNear(object("Box").transform().position(), {0, 0.5f, 0}, 0.02f);
}

TEST_F(Physics, BodyPassingThroughATriggerGetsEnterStayEveryStepAndExit) {
    load("trigger.json");
    // A second probe on the same object shows that events are withheld per component: the enabled
    // one beside it still hears everything. The checks below rely on probe("Zone") finding the one
    // from the file.
    PhysicsProbe& muted = object("Zone").addComponent<PhysicsProbe>();
    muted.setEnabled(false);
    body("Ball").setVelocity({5, 0, 0});  // 0.1 a step
    steps(80);
    EXPECT_TRUE(muted.events.empty());  // disabled components hear nothing
    EXPECT_GT(object("Ball").transform().position().x, 4.0f);

    for (const char* side : {"Zone", "Ball"}) {
        SCOPED_TRACE(side);
        const PhysicsProbe& p = probe(side);
        ASSERT_EQ(p.count("enter"), 1);
        ASSERT_EQ(p.count("exit"), 1);
        const auto enter = p.of("enter").front();
        const auto exit = p.of("exit").front();
        // The ball overlaps the box while its centre is within 1.5 of the origin: about 30 steps.
        const auto stays = p.of("stay");
        EXPECT_NEAR(static_cast<int>(stays.size()), 30, 2);
        // The first stay comes in the same step as the enter, and the exit step has none. An enter
        // at step 10 and an exit at step 40 would give 30 stays, stamped 10 to 39.
        EXPECT_EQ(stays.size(), exit.step - enter.step);
        for (std::size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i].step, enter.step + i);
    }
    EXPECT_EQ(probe("Zone").of("enter").front().otherTag, "Player");
    EXPECT_EQ(probe("Ball").of("enter").front().other, "Zone");
    EXPECT_EQ(probe("Ball").of("enter").front().otherTag, "Finish");
    EXPECT_EQ(probe("Ball").count("collision"), 0);  // a trigger never makes a collision
}

TEST_F(Physics, FreezingABodyInsideATriggerKeepsItInside) {
    load("trigger.json");
    object("Ball").transform().setPosition({0, 0, 0});
    steps(2);
    body("Ball").isKinematic = true;
    steps(5);
    body("Ball").isKinematic = false;
    steps(5);
    EXPECT_EQ(probe("Zone").count("enter"), 1);
    EXPECT_EQ(probe("Zone").count("exit"), 0);
    // One stay for each step, the entering one included: 2 + 5 + 5 = 12. A gap while the body is
    // frozen would make it fewer.
    EXPECT_EQ(probe("Zone").count("stay"), 12);

    // A frozen body moved by its transform still enters and leaves triggers.
    body("Ball").isKinematic = true;
    // At 5 the ball is well beyond the 1.5 at which it touches the zone; 0.5 further down is
    // inside again.
    object("Ball").transform().setPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(probe("Zone").count("exit"), 1);
    object("Ball").transform().setPosition({0.5f, 0, 0});
    steps(1);
    EXPECT_EQ(probe("Zone").count("enter"), 2);
}

TEST_F(Physics, AThrowingHandlerIsLoggedAndTheOthersStillHearTheEvent) {
    load("trigger.json");
    probe("Zone").throwOnEnter = true;
    const auto mark = engine.log().nextSerial();
    body("Ball").setVelocity({5, 0, 0});
    steps(40);
    EXPECT_TRUE(engine.log().containsSince(mark, "probe failed on purpose"));
    EXPECT_EQ(probe("Ball").count("enter"), 1);
    // A handler that throws is not cut off: the same probe goes on hearing the stays.
    EXPECT_GT(probe("Zone").count("stay"), 0);
}

TEST_F(Physics, EachColliderOfACompoundBodyReportsItselfWithItsOwnTag) {
    load("vehicle.json");
    body("Car").setVelocity({0, 0, 5});
    steps(160);

    // The trigger sees the front part first, then the rear (the root's own box).
    const auto zoneEnters = probe("Zone").of("enter");
    // Must stop the test on a mismatch, because the next lines index both entries.
    ASSERT_EQ(zoneEnters.size(), 2u);
    EXPECT_EQ(zoneEnters[0].other, "Front");
    EXPECT_EQ(zoneEnters[0].otherTag, "PlayerCollider");
    EXPECT_EQ(zoneEnters[1].other, "Car");
    EXPECT_EQ(zoneEnters[1].otherTag, "Player");
    EXPECT_EQ(probe("Zone").count("exit"), 2);

    // The child hears its own events; the body's object hears those of all its colliders.
    EXPECT_EQ(probe("Car/Front").count("enter"), 1);
    EXPECT_EQ(probe("Car/Front").count("exit"), 1);
    // One enter from the root's own box and one passed up from the child make two.
    EXPECT_EQ(probe("Car").count("enter"), 2);
    EXPECT_EQ(probe("Car").count("exit"), 2);

    // Body against body: the crate is told which of the car's colliders hit it.
    ASSERT_EQ(probe("Crate").count("collision"), 1);
    const eng::Collision& hit = probe("Crate").collisions.front();
    EXPECT_EQ(hit.collider->gameObject().tag(), "PlayerCollider");
    EXPECT_EQ(hit.gameObject().tag(), "Player");  // the other party is the car's body
    EXPECT_EQ(hit.rigidbody, &body("Car"));
    EXPECT_GT(hit.contacts.front().normal.z, 0.9f);  // from the car behind it towards the crate
    EXPECT_EQ(probe("Car/Front").count("collision"), 1);
    // The root hears all its colliders, but only the front one touched the crate, so this is one
    // and not two.
    EXPECT_EQ(probe("Car").count("collision"), 1);
    EXPECT_EQ(probe("Car").collisions.front().gameObject().name(), "Crate");
    EXPECT_GT(body("Crate").velocity().z, 1.0f);
}

// Ways a collider stops overlapping a trigger without moving. The sides
// marked must hear exactly one exit; a side switched off itself may not.
struct LeaveCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything; what
    // they need comes in as arguments.
    void (*leave)(eng::Engine&, eng::SceneObject& zone, eng::SceneObject& ball);
    bool zoneHears, ballHears;
};

// GoogleTest finds this through the type's namespace and prints the case by name instead of
// dumping its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class PhysicsLeave : public Physics, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeave, EndsTheOverlapWithAnExit) {
    load("trigger.json");
    object("Ball").transform().setPosition({0, 0, 0});  // a teleport into the zone
    steps(3);
    ASSERT_EQ(probe("Zone").count("enter"), 1);
    ASSERT_EQ(probe("Ball").count("enter"), 1);

    const LeaveCase& c = GetParam();
    // Looked up before the overlap ends, because a destroyed object can no longer be found by
    // path. The reference to a destroyed side must not be read afterwards; the two flags keep the
    // checks away from it.
    PhysicsProbe& zoneProbe = probe("Zone");
    PhysicsProbe& ballProbe = probe("Ball");
    c.leave(engine, object("Zone"), object("Ball"));
    steps(3);
    if (c.zoneHears) {
        EXPECT_EQ(zoneProbe.count("exit"), 1);
    }
    if (c.ballHears) {
        EXPECT_EQ(ballProbe.count("exit"), 1);
    }
    // And nothing stays.
    if (c.zoneHears) {
        // Remembers the count and runs on: one more stay would mean the pair is still held as
        // overlapping.
        const int stays = zoneProbe.count("stay");
        steps(3);
        EXPECT_EQ(zoneProbe.count("stay"), stays);
        EXPECT_EQ(zoneProbe.count("enter"), 1);
    }
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLeave,
    ::testing::Values(
        LeaveCase{"DisableTheTrigger",
                  [](eng::Engine&, eng::SceneObject& zone, eng::SceneObject&) {
                      // Only the collider goes off. The probe on the same object stays enabled and
                      // must still hear the exit, unlike when the whole object is deactivated.
                      zone.getComponent<eng::Collider>()->setEnabled(false);
                  },
                  true, true},
        LeaveCase{"DisableTheBallsCollider",
                  [](eng::Engine&, eng::SceneObject&, eng::SceneObject& ball) {
                      ball.getComponent<eng::Collider>()->setEnabled(false);
                  },
                  true, true},
        LeaveCase{"DeactivateTheBall",
                  [](eng::Engine&, eng::SceneObject&, eng::SceneObject& ball) { ball.setActive(false); }, true, false},
        LeaveCase{"DeactivateTheZone",
                  [](eng::Engine&, eng::SceneObject& zone, eng::SceneObject&) { zone.setActive(false); }, false, true},
        LeaveCase{"DestroyTheBall", [](eng::Engine& e, eng::SceneObject&, eng::SceneObject& ball) { e.destroy(ball); },
                  true, false},
        LeaveCase{"DestroyTheZone", [](eng::Engine& e, eng::SceneObject& zone, eng::SceneObject&) { e.destroy(zone); },
                  false, true},
        LeaveCase{"MakeTheZoneSolid",
                  [](eng::Engine&, eng::SceneObject& zone, eng::SceneObject&) {
                      // The shapes still intersect here; the overlap ends only because the zone is
                      // no trigger any more.
                      zone.getComponent<eng::Collider>()->isTrigger = false;
                  },
                  true, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& p) { return std::string(p.param.name); });

TEST_F(Physics, ExitReachesTheOtherSideWhenTheBallIsDestroyedAndEnterComesBackOnReenable) {
    load("trigger.json");
    object("Ball").transform().setPosition({0, 0, 0});
    steps(2);
    eng::Collider& zoneCollider = *object("Zone").getComponent<eng::Collider>();
    zoneCollider.setEnabled(false);
    // No step has run since the collider was disabled, so the exit has to come from within
    // setEnabled.
    EXPECT_EQ(probe("Zone").count("exit"), 1);  // at once, while the collider is still there
    EXPECT_EQ(probe("Ball").count("exit"), 1);
    zoneCollider.setEnabled(true);
    steps(2);
    // The ball never moved, so enabling the collider again counts as a new overlap and a second
    // enter.
    EXPECT_EQ(probe("Zone").count("enter"), 2);

    engine.destroy(object("Ball"));
    steps(1);
    // The first exit came from disabling the collider, the second from destroying the ball.
    EXPECT_EQ(probe("Zone").count("exit"), 2);
    EXPECT_EQ(probe("Zone").of("exit").back().other, "Ball");
}

TEST_F(Physics, FrozenBodyParentedToATurningObjectTurnsWithItAndKeepsItsPoseWhenReleased) {
    load("turntable.json");
    eng::SceneObject& table = object("Turntable");
    eng::SceneObject& car = object("Car");
    eng::Rigidbody& rb = body("Car");
    steps(2);

    // Frozen before it gets a parent, so that the table's transform and not the simulation moves
    // the car.
    rb.isKinematic = true;
    car.setParent(&table);
    // Taking a parent must keep the world position, not read the old one as local to the table.
    expectNear(car.transform().position(), {2, 0.5f, 0}, 1e-4f);
    for (int i = 0; i < 50; ++i) {  // a quarter turn in one second
        // 50 turns of 1.8 degrees make 90, and a step after each lets physics follow the parent's
        // motion bit by bit.
        table.transform().rotate({0, 90.0f / 50, 0});
        steps(1);
    }
    // A yaw of +90 degrees turns +x to -z.
    expectNear(car.transform().position(), {0, 0.5f, -2}, 1e-3f);
    expectNear(rb.position(), {0, 0.5f, -2}, 1e-3f);  // physics agrees
    EXPECT_NEAR(car.transform().eulerAngles().y, 90.0f, 0.1f);

    car.setParent(nullptr);
    rb.isKinematic = false;
    steps(30);
    expectNear(car.transform().position(), {0, 0.5f, -2}, 1e-3f);
    EXPECT_NEAR(car.transform().eulerAngles().y, 90.0f, 0.1f);
    // At radius 2 a quarter turn a second moves the car at about 3.1 units per second. That speed
    // must not be left on the body when it becomes dynamic.
    EXPECT_LT(glm::length(rb.velocity()), 1e-3f);  // let go at rest, not flung by the turn
}

TEST_F(Physics, ScriptMovesTeleportDynamicBodies) {
    load("fall.json");
    steps(100);
    object("Box").transform().setPosition({5, 4, 0});
    steps(1);
    EXPECT_NEAR(body("Box").position().x, 5.0f, 1e-3f);
    // One step of gravity from rest lowers the box by only about 0.004, so it must still be near
    // 4. A teleport that missed physics would leave it at 0.5.
    EXPECT_GT(body("Box").position().y, 3.9f);
    steps(150);
    expectNear(object("Box").transform().position(), {5, 0.5f, 0}, 0.02f);
    EXPECT_EQ(probe("Box").count("collision"), 2);  // landed again: a new contact
}

TEST_F(Physics, RaycastFindsTheFirstHitAndSkipsTriggersAndMaskedLayers) {
    load("queries.json");
    eng::PhysicsWorld& physics = engine.physics();
    // The direction has length 2, yet the distance comes out in world units, 9.5 and not 4.75. The
    // gate at 4.5 is nearer, but it is a trigger and the default filter passes through it.
    const auto wall = physics.raycast({0, 0, 0}, {0, 0, 2}, 100);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->collider->gameObject().name(), "Wall");
    EXPECT_NEAR(wall->distance, 9.5f, 1e-3f);
    expectNear(wall->point, {0, 0, 9.5f}, 1e-3f);
    expectNear(wall->normal, {0, 0, -1}, 1e-3f);
    EXPECT_EQ(wall->rigidbody, nullptr);

    eng::QueryFilter triggers;
    triggers.hitTriggers = true;
    const auto gate = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, triggers);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->collider->gameObject().name(), "Gate");
    EXPECT_NEAR(gate->distance, 4.5f, 1e-3f);

    eng::QueryFilter onlyLayer3;
    // The mask has one bit per layer, so 1u << 3 admits layer 3 alone and the ray goes on past the
    // wall to the ball.
    onlyLayer3.layerMask = 1u << 3;
    const auto ball = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, onlyLayer3);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->collider->gameObject().name(), "Ball");
    EXPECT_NEAR(ball->distance, 14.5f, 1e-3f);
    EXPECT_EQ(ball->rigidbody, &body("Ball"));

    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 9.0f));   // too short
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 1, 0}, 100));    // nothing up there
    const auto mark = engine.log().nextSerial();
    // A zero direction cannot be normalised; the query reports no hit and logs it.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100));    // no direction
    EXPECT_TRUE(engine.log().containsSince(mark, "raycast"));

    // A collider moved or switched off by a script counts at once, without a step.
    object("Wall").transform().setPosition({0, 0, 8});
    // The near face is half a unit in front of the centre: 8 - 0.5 = 7.5.
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 7.5f, 1e-3f);
    object("Wall").getComponent<eng::Collider>()->setEnabled(false);
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider->gameObject().name(), "Ball");
}

TEST_F(Physics, OverlapBoxListsEachColliderInsideOnce) {
    load("queries.json");
    eng::PhysicsWorld& physics = engine.physics();
    auto names = [](const std::vector<eng::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    // Half extents, so the box spans z from 8.8 to 15.2: the wall's face at 9.5 and the ball's
    // near side at 14.5 are both inside. The comparison also fixes the order of the results.
    EXPECT_EQ(names(physics.overlapBox({0, 0, 12}, {1, 1, 3.2f})), (std::vector<std::string>{"Wall", "Ball"}));
    eng::QueryFilter all;
    all.hitTriggers = true;
    EXPECT_EQ(names(physics.overlapBox({0, 0, 7}, {1, 1, 3}, eng::Quat(1, 0, 0, 0), all)),
              (std::vector<std::string>{"Gate", "Wall"}));
    EXPECT_TRUE(physics.overlapBox({0, 0, 7}, {1, 1, 1.5f}).empty());  // between the gate and the wall
    eng::QueryFilter noBall;
    noBall.ignoreBody = &body("Ball");
    // Leaves out the colliders of one body, so the same box as above now finds the wall alone.
    EXPECT_EQ(names(physics.overlapBox({0, 0, 12}, {1, 1, 3.2f}, eng::Quat(1, 0, 0, 0), noBall)),
              (std::vector<std::string>{"Wall"}));
}

TEST_F(Physics, CollidersAddedAtRunTimeJoinTheBodyAboveThem) {
    load("fall.json");
    eng::SceneObject& box = object("Box");
    eng::SceneObject& arm = engine.createObject("Arm", &box);
    arm.transform().setLocalPosition({2, 0, 0});
    auto& armCollider = arm.addComponent<eng::BoxCollider>();
    // The body above is found as soon as the collider is added, before any step has run.
    EXPECT_EQ(armCollider.attachedRigidbody(), &body("Box"));
    steps(1);
    EXPECT_EQ(armCollider.attachedRigidbody(), &body("Box"));
    // The arm falls with the box: it is part of the body, not a static collider.
    steps(20);
    // Starting at 3, 21 steps of falling cover about 0.9, which puts the arm near 2.1. A static
    // collider would still be at 3.
    EXPECT_LT(arm.transform().position().y, 2.5f);

    // Without the body the colliders are static and stay where they are.
    box.getComponent<eng::Rigidbody>()->setEnabled(false);
    // Read after the body is switched off, as the place where the arm has to stay.
    const eng::Vec3 at = arm.transform().position();
    steps(20);
    EXPECT_EQ(armCollider.attachedRigidbody(), nullptr);
    expectNear(arm.transform().position(), at, 1e-6f);
    // Starts 5 above the arm and reaches 10 down; hitting it proves the collider is still in the
    // physics world without its body.
    const auto hit = engine.physics().raycast(at + eng::Vec3(0, 5, 0), {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &armCollider);
}

TEST_F(Physics, GravityCanBeChangedAndSwitchedOffPerBody) {
    load("fall.json");
    EXPECT_NEAR(engine.physics().gravity().y, -9.81f, 1e-4f);
    body("Box").useGravity = false;
    steps(50);
    // 50 steps without gravity must leave the box at its starting height, which also means it is
    // at rest when gravity returns.
    EXPECT_NEAR(object("Box").transform().position().y, 3.0f, 1e-4f);
    body("Box").useGravity = true;
    engine.physics().setGravity({0, -20, 0});
    steps(10);
    // Ten steps last 0.2 s, so the speed from rest is -20 * 0.2 = -4; the old gravity would give
    // about -2.
    EXPECT_NEAR(body("Box").velocity().y, -20 * 0.2f, 0.05f);
}

}  // namespace
