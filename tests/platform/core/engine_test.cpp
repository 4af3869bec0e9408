// The engine's semantics: lifecycle order, waits, delayed calls, scene
// loads, finds and scene-file errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_file.h"

namespace engine_test {

// Tests the engine by recording: probe components write each callback they get into this journal,
// and the tests compare the entries with the order they expect. Objects come from scene files
// under fixtures/engine or are made in code, and runFrame moves time on by a chosen amount, so
// steps, waits and delays can be counted exactly. The journal is shared by the whole program and
// outlives the engines, so a test empties it just before the part it measures. The last tests
// leave the probes aside and cover scene-file errors and transforms.
std::vector<std::string> journal;  // what every probe saw, in order

// Notes each callback as "label.callback", and carries a few hooks that let a test switch other
// things on or off in the middle of a pass.
class ProbeComponent : public eng::Component {
public:
    // A probe added in code to an active object wakes before the caller can name it, so its awake
    // and onEnable are noted under this default.
    std::string label = "probe";
    int count = 0;
    // Described to the engine as a field, so scene files can fill it and the engine can null it
    // once the object is gone.
    eng::SceneObject* target = nullptr;
    ProbeComponent* wake = nullptr;  // enabled by this probe's start
    eng::SceneObject* hideOnEnable = nullptr;  // switched off by this probe's onEnable
    std::function<void()> duringUpdate;  // run by this probe's update
    static int shared;

    void note(const std::string& what) { journal.push_back(label + "." + what); }
    void awake() override { note("awake"); }
    // The note comes before the switch-off, so the journal shows this onEnable ahead of whatever
    // the switch-off causes.
    void onEnable() override {
        note("onEnable");
        if (hideOnEnable) hideOnEnable->setActive(false);
    }
    void start() override {
        note("start");
        if (wake) wake->setEnabled(true);
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        if (duringUpdate) duringUpdate();
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); ++count; }
    void Add(int n) { count += n; }

    // Goes through the kinds of wait in turn: a frame, zero seconds, a tenth of a second and a
    // nested sequence. The notes in between show in which frame each wait ended.
    eng::Routine steps() {
        note("step0");
        co_await eng::NextFrame{};
        note("step1");
        co_await eng::WaitForSeconds{0};
        note("step2");
        co_await eng::WaitForSeconds{0.1f};
        note("step3");
        // The nested sequence notes step4 and waits a frame; step5 follows only when it has
        // finished.
        co_await inner();
        note("step5");
    }
    eng::Routine inner() {
        note("step4");
        co_await eng::NextFrame{};
    }
};
// Gives the static field its starting value, which resetProgramState puts back, and adds it to the
// type's description.
CLASS_FIELD(ProbeComponent, shared, 7);

class ProbeVariant : public ProbeComponent {};  // a derived type: finds of the base include it

}  // namespace engine_test

using engine_test::journal;
using engine_test::ProbeComponent;
using engine_test::ProbeVariant;

// Fields described here can be set from scene files, and operations can be called by name through
// invoke. The hooks wake, hideOnEnable and duringUpdate are left out, so they are set from code.
EXPORT_COMPONENT(ProbeComponent, [](eng::TypeBuilder<ProbeComponent>& t) {
    t.field("label", &ProbeComponent::label);
    t.field("count", &ProbeComponent::count);
    t.field("target", &ProbeComponent::target);
    t.operation("Ping", &ProbeComponent::Ping);
    t.operation("Add", &ProbeComponent::Add);
});
// Taking over the base's description lets a lookup on ProbeVariant find ProbeComponent's fields,
// shared among them.
EXPORT_COMPONENT(ProbeVariant, [](eng::TypeBuilder<ProbeVariant>& t) { t.inherit("ProbeComponent"); });

namespace {

const std::string fixtures = std::string(PARKING_TEST_DIR) + "/fixtures/engine/";

// Gives the first match. An entry that is absent yields npos, which is larger than any index, so
// in an order check it counts as last.
std::size_t indexOf(const std::string& entry) {
    for (std::size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry) return i;
    return std::string::npos;
}

// Points the engine at a small game of two scenes, so build indices 0 and 1 are the valid ones.
eng::EngineConfig fixtureAssets() {
    eng::EngineConfig config;
    config.assetDir = fixtures + "assets";
    return config;
}

struct EngineTest : ::testing::Test {
    // The engine member is built before this body runs, so the test starts with an empty journal
    // whatever came before.
    EngineTest() {
        journal.clear();
        engine.log().setConsole(false);
    }
    eng::Engine engine;
    // The path must lead to an object with a probe, as the result is used unchecked. Inactive
    // objects can be reached too.
    ProbeComponent* probe(const std::string& path) { return engine.findByPath(path)->getComponent<ProbeComponent>(); }
    // Journal entries of one label, in order.
    std::vector<std::string> of(const std::string& label) {
        std::vector<std::string> out;
        // Matching the dot as well keeps one label from catching another that merely begins with
        // it. "root.start" comes out as "start".
        for (const auto& e : journal)
            if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
        return out;
    }
};

TEST_F(EngineTest, SceneFileBuildsObjectsResolvesReferencesAndAwakensAfterLoading) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    EXPECT_EQ(engine.activeSceneName(), "Lifecycle");

    // Awake and onEnable come only once the whole scene exists, in creation order.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.awake", "root.onEnable", "child.awake", "child.onEnable",
                                                 "prefab.awake", "prefab.onEnable", "inner-overridden.awake",
                                                 "inner-overridden.onEnable", "included.awake", "included.onEnable"}));
    // References are resolved in every direction: down to a child, to the object itself, and from
    // a prefab's inner object up to its own instance.
    EXPECT_EQ(probe("Root")->target, engine.findByPath("Root/Child"));
    EXPECT_EQ(probe("Root/Child")->target, engine.findByPath("Root/Child"));
    EXPECT_EQ(probe("FromPrefab")->target, engine.findByPath("FromPrefab/Inner"));
    EXPECT_EQ(probe("FromPrefab/Inner")->target, engine.findByPath("FromPrefab"));
    EXPECT_EQ(engine.findByPath("FromPrefab/Inner")->tag(), "Inner");
    EXPECT_EQ(engine.findByPath("FromPrefab")->transform().position(), eng::Vec3(5, 0, 0));
    EXPECT_EQ(engine.findByPath("Root/Child")->transform().localPosition(), eng::Vec3(1, 2, 3));
}

TEST_F(EngineTest, OneFrameRunsTheCallbacksInTheDocumentedOrder) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    journal.clear();
    engine.runFrame(0.02f);  // exactly one fixed step
    EXPECT_EQ(of("root"), (std::vector<std::string>{"start", "fixedUpdate", "update", "lateUpdate", "onGUI"}));
    journal.clear();
    // Half a fixed step is owed after this frame; it is kept and counts towards the next one.
    engine.runFrame(0.01f);  // no fixed step owed, and start only once
    EXPECT_EQ(of("root"), (std::vector<std::string>{"update", "lateUpdate", "onGUI"}));
    journal.clear();
    engine.runFrame(0.05f);  // 0.01 left over + 0.05 = three steps
    EXPECT_EQ(engine.lastFrameFixedSteps(), 3u);
}

TEST_F(EngineTest, SlowFramesRunAtMostTheCapOfFixedSteps) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    // A whole second owes 50 steps of 0.02 s, more than one frame may run.
    engine.runFrame(1.0f);
    EXPECT_EQ(engine.lastFrameFixedSteps(), static_cast<std::uint64_t>(eng::Time::kMaxFixedStepsPerFrame));
    engine.runFrame(0.02f);
    EXPECT_EQ(engine.lastFrameFixedSteps(), 1u);  // the debt is dropped, not carried
}

TEST_F(EngineTest, InactiveObjectsWakeWhenActivatedAndDisableWhenDeactivated) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    // An object that starts out inactive is not even awakened; awake waits for its first
    // activation.
    EXPECT_TRUE(of("sleeper").empty());
    EXPECT_EQ(engine.find("Sleeper"), nullptr);          // find sees active objects only
    eng::SceneObject* sleeper = engine.findByPath("Root/Sleeper");
    ASSERT_NE(sleeper, nullptr);
    sleeper->setActive(true);
    EXPECT_EQ(of("sleeper"), (std::vector<std::string>{"awake", "onEnable"}));
    engine.findByPath("Root")->setActive(false);         // the parent's flag reaches the child
    EXPECT_FALSE(sleeper->activeInHierarchy());
    // Switching the parent off leaves the child's own flag alone, so the child can come back with
    // its parent.
    EXPECT_TRUE(sleeper->activeSelf());
    EXPECT_EQ(of("sleeper").back(), "onDisable");
    engine.runFrame(0.02f);
    EXPECT_TRUE(of("root").size() == 3u);                // awake, onEnable, onDisable: no ticks while inactive
}

TEST_F(EngineTest, DisabledComponentGetsNoTicksAndReEnablingCallsOnEnable) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");
    // The probe is switched off before its first frame, so its start is still owed and comes after
    // it is enabled again, ahead of its first tick.
    root->setEnabled(false);
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_TRUE(of("root").empty());
    root->setEnabled(true);
    engine.runFrame(0.02f);
    EXPECT_EQ(of("root"), (std::vector<std::string>{"onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onGUI"}));
}

// The order of the list must not cost a component its start. Root stands before Included, whose
// start switches Root on, yet Root gets its own start before fixedUpdate in that same frame.
TEST_F(EngineTest, AComponentEnabledByAnotherStartsBeforeItsFirstTick) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");  // earlier in the list than the one that wakes it
    root->setEnabled(false);
    probe("Included")->wake = root;        // turns the root probe on in its start
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_EQ(of("root"), (std::vector<std::string>{"onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onGUI"}));
}

TEST_F(EngineTest, TimedSequencesFollowTheWaitRules) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");
    // One frame first gets the probe's start out of the way, so the journal then holds just the
    // sequence and the regular ticks.
    engine.runFrame(1.0f / 60);
    journal.clear();
    // The name given here is the one that isRoutineRunning and stopRoutine look for.
    root->startRoutine("steps", root->steps());
    EXPECT_EQ(of("root"), (std::vector<std::string>{"step0"}));  // runs at once up to the first wait

    engine.runFrame(1.0f / 60);  // one frame: resumes after this frame's updates
    EXPECT_LT(indexOf("root.update"), indexOf("root.step1"));
    EXPECT_LT(indexOf("root.step1"), indexOf("root.lateUpdate"));
    EXPECT_EQ(indexOf("root.step2"), std::string::npos);  // the 0 s wait began this frame

    engine.runFrame(1.0f / 60);  // 0 s: the next frame
    EXPECT_NE(indexOf("root.step2"), std::string::npos);
    int frames = 0;
    // The limit of 100 makes a wait that never ends fail the count below instead of hanging the
    // test.
    while (indexOf("root.step3") == std::string::npos && frames < 100) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 6);  // 0.1 s at 60 frames a second
    EXPECT_NE(indexOf("root.step4"), std::string::npos);  // a nested sequence starts at once
    EXPECT_TRUE(root->isRoutineRunning("steps"));
    // The nested sequence waits one frame, so the outer one resumes and ends here.
    engine.runFrame(1.0f / 60);
    EXPECT_NE(indexOf("root.step5"), std::string::npos);
    EXPECT_FALSE(root->isRoutineRunning("steps"));
}

TEST_F(EngineTest, StoppingOrDeactivatingEndsSequences) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");
    ProbeComponent* child = probe("Root/Child");
    root->startRoutine("steps", root->steps());
    child->startRoutine("steps", child->steps());
    // One sequence is stopped by name, the other by switching its object off; neither may resume.
    root->stopRoutine("steps");
    engine.findByPath("Root/Child")->setActive(false);
    // Half a second is longer than all the waits together, so a sequence that survived would have
    // noted step1.
    for (int i = 0; i < 30; ++i) engine.runFrame(1.0f / 60);
    EXPECT_EQ(indexOf("root.step1"), std::string::npos);
    EXPECT_EQ(indexOf("child.step1"), std::string::npos);
    EXPECT_FALSE(child->isRoutineRunning("steps"));
}

TEST_F(EngineTest, DelayedCallsRunOnTheScaledGameClock) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");
    engine.time().setTimeScale(2.0f);
    root->invoke("Ping", 1.0f);
    int frames = 0;
    while (root->count == 0 && frames < 200) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // one game second is half a real second at double speed

    engine.time().setTimeScale(1.0f);
    root->count = 0;
    // The first call comes after 0.5 s and the next ones every 0.25 s.
    root->invokeRepeating("Ping", 0.5f, 0.25f);
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);  // calls at 0.5, 0.75, 1.0
    EXPECT_EQ(root->count, 3);
    EXPECT_TRUE(root->isInvoking("Ping"));
    root->cancelInvoke("Ping");
    for (int i = 0; i < 60; ++i) engine.runFrame(1.0f / 60);
    EXPECT_EQ(root->count, 3);

    const auto mark = engine.log().nextSerial();
    // The name is checked when the call is asked for: the error is in the log before another frame
    // runs.
    root->invoke("NoSuchOperation", 0);
    EXPECT_TRUE(engine.log().containsSince(mark, "unknown operation ProbeComponent.NoSuchOperation"));
}

TEST_F(EngineTest, FindRules) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    // find takes a bare name or a path from the root, and both lead to the same object.
    EXPECT_EQ(engine.find("Child"), engine.findByPath("Root/Child"));
    EXPECT_EQ(engine.find("Root/Child"), engine.findByPath("Root/Child"));
    EXPECT_EQ(engine.find("Nobody"), nullptr);
    const auto finish = engine.findAllWithTag("Finish");
    ASSERT_EQ(finish.size(), 2u);
    EXPECT_EQ(finish[0]->name(), "Root");
    EXPECT_EQ(finish[1]->name(), "Included");
    EXPECT_EQ(engine.findWithTag("finish"), nullptr);  // tags are case-sensitive
    EXPECT_EQ(engine.findObjectOfType<ProbeComponent>(), probe("Root"));
    EXPECT_EQ(engine.findObjectsOfType<ProbeComponent>().size(), 5u);        // the sleeper is inactive
    EXPECT_EQ(engine.findObjectsOfType<ProbeComponent>(true).size(), 6u);
}

// The labels of what a find returned (probes, or components that are probes).
template <class P>
std::vector<std::string> labels(const std::vector<P*>& found) {
    std::vector<std::string> out;
    for (const P* p : found) out.push_back(static_cast<const ProbeComponent*>(p)->label);
    return out;
}

template <class T>
T& probeOn(eng::SceneObject& object, const std::string& label) {
    // The label is set after the component is added. On an active object awake and onEnable have
    // already been noted as "probe"; on an inactive one they come later, under the label given
    // here.
    T& p = object.addComponent<T>();
    p.label = label;
    return p;
}

TEST_F(EngineTest, FindsByTypeKeepCreationOrderThroughAddsAndDestroys) {
    using Labels = std::vector<std::string>;
    eng::SceneObject& a = engine.createObject("A");
    eng::SceneObject& off = engine.createObject("Off");
    off.setActive(false);
    probeOn<ProbeComponent>(a, "p1");
    ProbeVariant& v1 = probeOn<ProbeVariant>(engine.createObject("B"), "v1");
    probeOn<ProbeComponent>(engine.createObject("Below", &off), "p2");  // inactive through its parent
    // Finds follow the order in which components were made, not that of their objects: v2 sits on
    // A, the first object, but comes after v1 and p2.
    probeOn<ProbeVariant>(a, "v2");
    // The base type's index is made now, the derived type's only later.
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeComponent>()), (Labels{"p1", "v1", "v2"}));
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeComponent>(true)), (Labels{"p1", "v1", "p2", "v2"}));

    probeOn<ProbeComponent>(engine.createObject("C"), "p3");
    probeOn<ProbeVariant>(engine.createObject("Late", &off), "v3");
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeComponent>(true)), (Labels{"p1", "v1", "p2", "v2", "p3", "v3"}));
    EXPECT_EQ(labels(engine.findComponents(eng::typeOf<ProbeComponent>(), true)),
              (Labels{"p1", "v1", "p2", "v2", "p3", "v3"}));

    // Destroyed components stay found until the frame ends, then leave
    // every index: one made before the destroy and one made after it.
    engine.destroy(v1);
    // Destroying an object takes everything below it along, here p2 and v3.
    engine.destroy(off);
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeVariant>(true)), (Labels{"v1", "v2", "v3"}));
    engine.runFrame(0.02f);
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeComponent>(true)), (Labels{"p1", "v2", "p3"}));
    EXPECT_EQ(engine.findObjectOfType<ProbeVariant>()->label, "v2");
    // A component added after the removal has to enter the index that already exists, behind v2.
    probeOn<ProbeVariant>(engine.createObject("D"), "v4");
    EXPECT_EQ(labels(engine.findObjectsOfType<ProbeVariant>()), (Labels{"v2", "v4"}));
    EXPECT_EQ(labels(engine.findComponents(eng::typeOf<ProbeVariant>())), (Labels{"v2", "v4"}));
    EXPECT_EQ(static_cast<ProbeComponent*>(engine.findComponent(eng::typeOf<ProbeComponent>()))->label, "p1");
}

// Whether an object is active in the hierarchy, the slow way.
bool activeByWalk(const eng::SceneObject& object) {
    // Reads nothing but the objects' own flags, so it serves as an independent answer to compare
    // activeInHierarchy with.
    for (const eng::SceneObject* o = &object; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

TEST_F(EngineTest, APassSeesWhatTurnsOnOrOffAfterItsPlaceButNotBefore) {
    // A pass visits components in creation order, so the hook acts after Early has had its turn
    // and before Late and Gone have theirs.
    ProbeComponent& early = probeOn<ProbeComponent>(engine.createObject("Early"), "early");
    ProbeComponent& hook = probeOn<ProbeComponent>(engine.createObject("Hook"), "hook");
    ProbeComponent& late = probeOn<ProbeComponent>(engine.createObject("Late"), "late");
    ProbeComponent& gone = probeOn<ProbeComponent>(engine.createObject("Gone"), "gone");
    engine.runFrame(0.02f);  // every one has started
    early.setEnabled(false);
    late.setEnabled(false);
    engine.runFrame(0.02f);
    // Runs in the middle of the update pass. Everything it switches has had its chance at
    // fixedUpdate by then, which is why Gone still shows one.
    hook.duringUpdate = [&] {
        early.setEnabled(true);
        late.setEnabled(true);
        gone.setEnabled(false);
        probeOn<ProbeComponent>(engine.createObject("Added"), "added");
    };
    journal.clear();
    engine.runFrame(0.02f);
    using Seen = std::vector<std::string>;
    EXPECT_EQ(of("early"), (Seen{"onEnable", "lateUpdate", "onGUI"}));  // before the hook: the update pass had passed it
    EXPECT_EQ(of("late"), (Seen{"onEnable", "update", "lateUpdate", "onGUI"}));
    EXPECT_EQ(of("gone"), (Seen{"fixedUpdate", "onDisable"}));
    EXPECT_EQ(of("probe"), (Seen{"awake", "onEnable"}));  // the new one (labelled after its awake) starts next frame
    // Without this the next frame would add yet another probe and disturb the entries of the
    // first.
    hook.duringUpdate = nullptr;
    journal.clear();
    engine.runFrame(0.02f);
    EXPECT_EQ(of("added"), (Seen{"start", "fixedUpdate", "update", "lateUpdate", "onGUI"}));
    EXPECT_TRUE(of("gone").empty());
}

TEST_F(EngineTest, ActiveInHierarchyFollowsEverySwitchAndMove) {
    eng::SceneObject& a = engine.createObject("A");
    eng::SceneObject& b = engine.createObject("B", &a);
    eng::SceneObject& c = engine.createObject("C", &b);
    eng::SceneObject& d = engine.createObject("D", &c);
    eng::SceneObject& e = engine.createObject("E");
    eng::SceneObject* f = nullptr;
    // The steps build on one another, so their order matters. F's probe is made asleep, wakes
    // under E, sleeps with E, wakes again under B and sleeps with A. Switching A back on does not
    // wake it, because C's own flag is off by then; only the last step does.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"B off", [&] { b.setActive(false); }},
        {"F made under the inactive B", [&] { probeOn<ProbeComponent>(*(f = &engine.createObject("F", &c)), "f"); }},
        {"C moved under the active E", [&] { c.setParent(&e); }},
        {"E off", [&] { e.setActive(false); }},
        {"D moved to the roots", [&] { d.setParent(nullptr, false); }},
        {"D moved under F, below the inactive E", [&] { d.setParent(f); }},
        {"B on again", [&] { b.setActive(true); }},
        {"C moved back under B", [&] { c.setParent(&b); }},
        {"A off, C's own flag off, A on", [&] { a.setActive(false); c.setActive(false); a.setActive(true); }},
        {"C on", [&] { c.setActive(true); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        // All objects are compared after every step, so a move that leaves a stale answer further
        // down is caught too. F does not exist until the second step.
        for (const eng::SceneObject* o : {&a, &b, &c, &d, &e, f}) {
            if (!o) continue;
            EXPECT_EQ(o->activeInHierarchy(), activeByWalk(*o)) << "after " << name << ": " << o->name();
        }
    }
    // F's probe woke only when C came under the active E, and slept each time a parent went off.
    EXPECT_EQ(of("f"), (std::vector<std::string>{"awake", "onEnable", "onDisable", "onEnable", "onDisable", "onEnable"}));
}

TEST_F(EngineTest, AnObjectSwitchedOffDuringAnActivationStaysOff) {
    // The switch comes before or after its victim in the hierarchy.
    for (const bool switchFirst : {true, false}) {
        journal.clear();
        eng::SceneObject& parent = engine.createObject("Parent");
        parent.setActive(false);
        eng::SceneObject* victim = nullptr;
        eng::SceneObject* switcher = nullptr;
        // Children are activated in the order they were made, so this choice decides whether the
        // victim is already awake when the switch turns it off.
        if (switchFirst) switcher = &engine.createObject("Switch", &parent);
        victim = &engine.createObject("Victim", &parent);
        if (!switchFirst) switcher = &engine.createObject("Switch", &parent);
        eng::SceneObject& below = engine.createObject("Below", victim);
        probeOn<ProbeComponent>(below, "below");
        probeOn<ProbeComponent>(*switcher, "switch").hideOnEnable = victim;
        parent.setActive(true);
        EXPECT_FALSE(victim->activeInHierarchy());
        EXPECT_FALSE(below.activeInHierarchy());
        // Only the switch's own probe is left active.
        EXPECT_EQ(engine.findObjectsOfType<ProbeComponent>().size(), 1u);
        // If the switch comes first, the victim's subtree is not awakened at all. Otherwise it has
        // woken already and must get an onDisable to match its onEnable.
        const std::vector<std::string> seen = switchFirst ? std::vector<std::string>{}
                                                          : std::vector<std::string>{"awake", "onEnable", "onDisable"};
        EXPECT_EQ(of("below"), seen) << (switchFirst ? "switch first" : "victim first");
        // Clears the first round's objects away, so the second round's count sees its own probes
        // alone.
        engine.destroy(parent);
        engine.runFrame(0.02f);
    }
}

TEST_F(EngineTest, APrefabSwitchedOffInTheSceneFileKeepsItsChildrenAsleep) {
    // The instance's "active" is read after the prefab's children exist.
    engine.loadSceneFile(fixtures + "inactive_prefab.json");
    eng::SceneObject* inner = engine.findByPath("Off/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->activeInHierarchy());
    // The child must not wake for a moment while the file is being read, so even a brief awake
    // would fail here.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.findObjectOfType<ProbeComponent>(), nullptr);
    engine.findByPath("Off")->setActive(true);
    EXPECT_TRUE(inner->activeInHierarchy());
    EXPECT_EQ(of("inner"), (std::vector<std::string>{"awake", "onEnable"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    eng::SceneObject* root = engine.findByPath("Root");
    engine.destroy(*root);
    EXPECT_EQ(engine.find("Root"), nullptr);  // finds stop seeing it at once
    EXPECT_TRUE(of("root").size() == 2u);     // but its callbacks wait for the end of the frame
    engine.runFrame(0.02f);
    EXPECT_EQ(of("root").back(), "onDestroy");
    // The child goes with its parent, without a destroy call of its own.
    EXPECT_EQ(of("child").back(), "onDestroy");
    EXPECT_EQ(engine.findByPath("Root"), nullptr);
    // Of the six probes Root, its child and the sleeper are gone, which leaves three.
    EXPECT_EQ(engine.findObjectsOfType<ProbeComponent>(true).size(), 3u);
}

TEST_F(EngineTest, ReferencesToDestroyedObjectsBecomeNull) {
    engine.loadSceneFile(fixtures + "lifecycle.json");
    ProbeComponent* root = probe("Root");
    engine.destroy(*engine.findByPath("Root/Child"));
    engine.destroy(*engine.findByPath("FromPrefab"));
    EXPECT_NE(root->target, nullptr);  // still there until the end of the frame
    engine.runFrame(0.02f);
    // The engine clears the pointer itself, so a component can test a reference for null after its
    // object has gone.
    EXPECT_EQ(root->target, nullptr);
}

TEST(EngineScenes, SurvivorsForgetObjectsOfTheUnloadedScene) {
    eng::Engine engine(fixtureAssets());
    engine.log().setConsole(false);
    ASSERT_TRUE(engine.loadSceneNow(0));
    ProbeComponent* keeper = engine.find("Keeper")->getComponent<ProbeComponent>();
    keeper->target = engine.find("Local");
    // The survivor has to be marked before the next load, or it would go with its scene and the
    // pointer held here would dangle.
    engine.dontDestroyOnLoad(*engine.find("Keeper"));
    ASSERT_TRUE(engine.loadSceneNow(1));
    EXPECT_EQ(keeper->target, nullptr);
}

TEST_F(EngineTest, AClassFieldStartsResetsAndIsDescribedOnce) {
    // A value other than the starting one, so the reset has something to undo.
    ProbeComponent::shared = 99;
    eng::resetProgramState();
    EXPECT_EQ(ProbeComponent::shared, 7);

    // Scripts reach it through the type's description, and through a type derived from it.
    for (const char* type : {"ProbeComponent", "ProbeVariant"}) {
        const eng::ComponentType* t = eng::ComponentRegistry::instance().find(type);
        ASSERT_NE(t, nullptr) << type;
        const eng::FieldInfo* f = t->findField("shared");
        ASSERT_NE(f, nullptr) << type;
        EXPECT_TRUE(f->isStatic);
        // A static field belongs to no instance, so it is read through a null object.
        EXPECT_EQ(f->get(nullptr), 7);
        // Inheriting the description must not list the field a second time.
        EXPECT_EQ(std::count_if(t->fields.begin(), t->fields.end(), [](const eng::FieldInfo& x) { return x.name == "shared"; }), 1);
    }
}

TEST(EngineScenes, LoadsHappenAtTheEndOfTheFrameAndSurvivorsStay) {
    // This test does not use the fixture, so it empties the shared journal itself.
    journal.clear();
    eng::Engine engine(fixtureAssets());
    engine.log().setConsole(false);
    ASSERT_EQ(engine.sceneCount(), 2);
    EXPECT_EQ(engine.sceneIndex("Second"), 1);
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_EQ(engine.activeSceneName(), "First");
    engine.dontDestroyOnLoad(*engine.find("Keeper"));
    engine.runFrame(1.0f / 60);

    // Only a request: the scene changes at the end of the next frame, after that frame's ticks.
    engine.loadScene("Second");
    EXPECT_EQ(engine.activeSceneIndex(), 0);  // not yet
    journal.clear();
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.activeSceneName(), "Second");
    EXPECT_NE(engine.find("Keeper"), nullptr);
    EXPECT_EQ(engine.find("Local"), nullptr);
    EXPECT_NE(engine.find("Arrival"), nullptr);
    // The old scene goes after this frame's ticks, then the new one wakes.
    EXPECT_LT(indexOf("local.onGUI"), indexOf("local.onDisable"));
    EXPECT_LT(indexOf("local.onDestroy"), indexOf("arrival.awake"));
    // The survivor is carried over without being switched off and on again.
    EXPECT_EQ(indexOf("keeper.onDisable"), std::string::npos);
}

TEST(EngineScenes, UnknownScenesAreLoggedNotLoaded) {
    eng::Engine engine(fixtureAssets());
    engine.log().setConsole(false);
    ASSERT_TRUE(engine.loadSceneNow(0));
    engine.loadScene("Nowhere");
    engine.loadScene(7);
    // The frame gives a wrongly accepted request the chance to load, so the check below means
    // something.
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_TRUE(engine.log().containsSince(0, "no scene named \"Nowhere\""));
    EXPECT_TRUE(engine.log().containsSince(0, "no scene with build index 7"));
}

// Each text has to appear somewhere in the message; the wording around it is free to change.
struct BadScene {
    const char* file;
    std::vector<const char*> mentions;  // what the error must name
};

TEST(SceneFileErrors, NameTheFileTheObjectAndTheField) {
    const BadScene cases[] = {
        {"bad_syntax.json", {"bad_syntax.json:1", "syntax error"}},
        {"bad_type.json", {"bad_type.json", "object 'A'", "unknown component type 'NoSuchThing'"}},
        {"bad_field.json", {"bad_field.json", "object 'A'", "unknown field 'ProbeComponent.colour'"}},
        {"bad_wrongtype.json", {"bad_wrongtype.json", "object 'A'", "ProbeComponent.count", "whole number"}},
        {"bad_dangling.json", {"bad_dangling.json", "object 'A'", "ProbeComponent.target", "'Nowhere/Else'"}},
        {"bad_key.json", {"bad_key.json", "object 'A'", "unknown key 'positon'"}},
        {"missing.json", {"missing.json", "cannot open"}},
    };
    for (const BadScene& c : cases) {
        // A fresh engine for each file, so nothing left by one failed load can hide or cause the
        // next failure.
        eng::Engine engine;
        engine.log().setConsole(false);
        try {
            engine.loadSceneFile(fixtures + c.file);
            // Reached only when the load did not throw, which is itself the failure.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const eng::SceneError& e) {
            for (const char* m : c.mentions) EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
        EXPECT_TRUE(engine.activeScene().roots.empty()) << c.file << ": a failed load leaves nothing behind";
    }
}

TEST(Transforms, WorldPoseFollowsTheParentChain) {
    eng::Engine engine;
    eng::SceneObject& parent = engine.createObject("Parent");
    eng::SceneObject& child = engine.createObject("Child", &parent);
    // With the parent at x = 10 and turned 90 degrees, its forward +z points along +x, so the
    // child one unit ahead ends up at x = 11.
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 1});  // one unit ahead of the parent
    const eng::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-4);  // yaw +90 turns forward to the right

    child.setParent(nullptr);  // keeps the world pose
    // Without a parent local and world are the same, so the kept world position shows up as the
    // local one.
    EXPECT_NEAR(child.transform().localPosition().x, 11, 1e-4);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);

    // The child lies at (1, 0, 0) from the pivot. A quarter turn about the up axis takes that to
    // (0, 0, -1), so it lands at (10, 0, -1).
    child.transform().rotateAround({10, 0, 0}, eng::kUp, 90);
    EXPECT_NEAR(child.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(child.transform().position().z, -1, 1e-4);

    // The target has the same x and a larger z, so forward becomes +z.
    child.transform().lookAt({10, 0, 5});
    EXPECT_NEAR(child.transform().forward().z, 1, 1e-4);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    const eng::Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 5}, {0, 270, 0}, {89, 0, 0}};
    for (const eng::Vec3& e : cases) {
        const eng::Quat q = eng::fromEuler(e);
        const eng::Quat back = eng::fromEuler(eng::toEuler(q));
        // The rotations are compared, not the angles, because one rotation can be written with
        // different angles. A quaternion and its negative also mean the same turn, hence the
        // absolute value: 1 says they agree.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace
