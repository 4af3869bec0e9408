// Components: the behaviours attached to scene objects, and the callbacks
// the engine makes on them.
//
// Frame order, per frame:
//   input -> first-frame calls (start) -> fixed steps (fixedUpdate, physics,
//   trigger and collision events) -> update -> timed sequences -> delayed
//   calls -> lateUpdate -> rendering -> onGUI -> pending scene load and
//   destroys.
// A component is awoken when its object is first active in the hierarchy
// (or at once when created active), then enabled; start comes before its
// first fixed step or update.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace eng {

class Collider;
class Engine;
class SceneObject;
class Transform;
struct Collision;
struct ComponentType;

class Component {  // behaviour attached to a scene object; the engine calls its callbacks in creation order
public:
    virtual ~Component();  // components are owned by their object, through this base
    Component(const Component&) = delete;  // the engine and reference fields point at it: never copied
    Component& operator=(const Component&) = delete;  // nor assigned

    SceneObject& gameObject() const { return *object_; }  // the object this is attached to
    Transform& transform() const;                          // shortcut for gameObject().transform()
    Engine& engine() const;                                 // the engine that runs it
    const ComponentType& type() const { return *type_; }    // its description (fields, operations)

    bool enabled() const { return enabled_; }              // own enabled flag
    void setEnabled(bool on);                              // calls onEnable/onDisable as needed
    bool isActiveAndEnabled() const;                       // enabled and its object active in the hierarchy

    // Timed sequences. Starting runs the sequence at once up to its first wait.
    void startRoutine(std::string name, Routine routine);  // name may be "" for an anonymous one
    void stopRoutine(std::string_view name);               // stops every running sequence of that name
    void stopAllRoutines();  // every sequence this component started
    bool isRoutineRunning(std::string_view name) const;  // a sequence of that name is running and not stopped

    // Delayed and repeating calls of one of this component's operations by name.
    void invoke(std::string_view operation, float delaySeconds);  // calls the operation once, after the delay (game time)
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);  // first after the delay, then every repeatSeconds
    void cancelInvoke(std::string_view operation = {});   // all of them when empty
    bool isInvoking(std::string_view operation) const;  // a delayed call of that operation is pending

    // Engine callbacks; the defaults do nothing.
    virtual void awake() {}        // on creation
    virtual void onEnable() {}  // each time it becomes enabled and active, awake first
    virtual void start() {}        // first frame
    virtual void update() {}       // per-frame tick
    virtual void fixedUpdate() {}  // fixed step, before the physics step
    virtual void lateUpdate() {}   // late tick
    virtual void onGUI() {}        // overlay event
    virtual void onDisable() {}  // each time it stops being enabled or active
    virtual void onDestroy() {}  // once, when it or its object goes; only after awake
    virtual void onTriggerEnter(Collider& /*other*/) {}  // another collider began to overlap a trigger of this object
    virtual void onTriggerStay(Collider& /*other*/) {}  // every fixed step while it overlaps
    virtual void onTriggerExit(Collider& /*other*/) {}  // the overlap that onTriggerEnter reported has ended
    virtual void onCollisionEnter(const Collision& /*collision*/) {}  // a solid contact with this object's body began

protected:
    Component() = default;  // only derived components are made

private:
    friend class SceneObject;
    friend class Engine;
    friend struct SceneFileAccess;

    SceneObject* object_ = nullptr;  // set when attached; never null afterwards
    const ComponentType* type_ = nullptr;  // set when attached
    bool enabled_ = true;  // see enabled()
    bool awoken_ = false;  // awake has run
    bool live_ = false;      // onEnable was called and onDisable not yet
    bool started_ = false;  // start has run (before its first tick)
    bool destroyed_ = false;  // destroy() was called; freed at the end of the frame
};

}  // namespace eng
