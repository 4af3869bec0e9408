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

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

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
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed and repeating calls of one of this component's operations by name.
    void invoke(std::string_view operation, float delaySeconds);
    void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view operation = {});   // all of them when empty
    bool isInvoking(std::string_view operation) const;

    // Engine callbacks; the defaults do nothing.
    virtual void awake() {}        // on creation
    virtual void onEnable() {}
    virtual void start() {}        // first frame
    virtual void update() {}       // per-frame tick
    virtual void fixedUpdate() {}  // fixed step, before the physics step
    virtual void lateUpdate() {}   // late tick
    virtual void onGUI() {}        // overlay event
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend struct SceneFileAccess;

    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;      // onEnable was called and onDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace eng
