/*
 * Hands a component's enabling, timed sequences and delayed calls to the engine. The lists live
 * there, shared between components, so the queries and cancelInvoke() match on the owner. Stopped
 * or cancelled entries can still be in the lists, and the queries skip them by their flags.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    engine().noteLiveChange();  // the engine's list of live components no longer holds
    // In these states the new flag is just kept, with no enable or disable step run from here.
    if (destroyed_ || !object_->activeInHierarchy() || !awoken_) return;
    if (on) engine().enableComponent(*this);
    else engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && live_ && !destroyed_; }

void Component::startRoutine(std::string name, Routine routine) { engine().startRoutine(*this, std::move(name), std::move(routine)); }
void Component::stopRoutine(std::string_view name) { engine().stopRoutines(*this, name, false); }
// An empty name is that of anonymous sequences, so the last argument, not the name, asks for all.
void Component::stopAllRoutines() { engine().stopRoutines(*this, {}, true); }

bool Component::isRoutineRunning(std::string_view name) const {
    for (const auto& r : engine().routines_)
        if (r.owner == this && !r.stopped && !r.routine.done() && r.name == name) return true;
    return false;
}

void Component::invoke(std::string_view operation, float delaySeconds) { invokeRepeating(operation, delaySeconds, -1.0f); }

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    Engine& e = engine();
    if (!type_->findOperation(operation)) {
        e.log().error("delayed call of unknown operation " + type_->name + "." + std::string(operation));
        return;
    }
    // The due time is absolute: a 2 s delay at game time 10 gives 12. invoke() passes a repeat of
    // -1 for a single call.
    e.invocations_.push_back({this, std::string(operation), e.time().time() + delaySeconds, repeatSeconds});
}

void Component::cancelInvoke(std::string_view operation) {
    for (auto& inv : engine().invocations_)
        if (inv.owner == this && (operation.empty() || inv.operation == operation)) inv.cancelled = true;
}

bool Component::isInvoking(std::string_view operation) const {
    for (const auto& inv : engine().invocations_)
        if (inv.owner == this && !inv.cancelled && inv.operation == operation) return true;
    return false;
}

}  // namespace eng
