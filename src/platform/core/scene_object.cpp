/*
 * Keeps the object tree consistent while objects are switched on and off, moved and given
 * components. Each object is owned by its parent or, for a root, by its scene, and a second list
 * of plain pointers mirrors the owned children. Whether the ancestors are active is cached per
 * object, so a change to a flag or a parent pushes the new state down the tree first and calls the
 * engine afterwards. Components are attached here and then handed to the engine to register.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::refreshActiveBelow(bool everything) {
    const bool on = activeInHierarchy();
    for (SceneObject* child : childList_) {
        // A child that is switched off itself may get a new flag here, but the objects below it
        // already hold false, so the walk ends one level further down.
        if (child->parentsActive_ == on && !everything) continue;
        child->parentsActive_ = on;
        child->refreshActiveBelow(everything);
    }
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (!parentsActive_) return;  // nothing changes below an inactive parent
    // Every flag below is right before the first callback runs.
    refreshActiveBelow();
    if (on) engine_.activate(*this);
    else engine_.deactivate(*this);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // isChildOf counts the object itself, so this also refuses making an object its own parent.
    if (newParent && newParent->isChildOf(*this)) return;  // would make a loop
    // Read the world pose while the old parent is still linked; after the move it could no longer
    // be worked out.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> self;
    // Between leaving the old list and joining the new one, self is the sole owner and keeps this
    // object alive.
    auto take = [this, &self](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (parent_) {
        take(parent_->children_);
        std::erase(parent_->childList_, this);
    } else {
        take(scene_->roots);
    }
    parent_ = newParent;
    parentsActive_ = !newParent || newParent->activeInHierarchy();
    refreshActiveBelow();
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
        newParent->childList_.push_back(this);
    } else {
        scene_->roots.push_back(std::move(self));
    }
    // Children follow into the new scene.
    std::vector<SceneObject*> stack(childList_.begin(), childList_.end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        stack.insert(stack.end(), o->childList_.begin(), o->childList_.end());
    }

    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1);
        // Undoes the parent's scale per axis: world 6 under a parent of -2 gives 6 / 2 * -1 = -3.
        // A parent axis of 0 gives 0, since its sign is 0, instead of dividing by zero.
        transform_.setLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale));
    } else {
        transform_.touched();
    }
    const bool nowActive = activeInHierarchy();
    // Callbacks come last, when owner, scene and pose are settled. A move between two active
    // parents triggers neither.
    if (nowActive && !wasActive) engine_.activate(*this);
    if (!nowActive && wasActive) engine_.deactivate(*this);
}

// An empty path returns this object. The first match at each level is final: if two children are
// called A and the second alone has a B, "A/B" returns null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : at->childList_)
            if (c->name_ == part) { next = c; break; }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& SceneObject::addComponent(const ComponentType& type) {
    if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created by name");
    auto owned = type.create();
    Component& ref = *owned;
    adopt(std::move(owned), type);
    return ref;
}

// The back pointers and the list entry must be in place before registering, because the engine may
// awaken the component right there.
void SceneObject::adopt(std::unique_ptr<Component> component, const ComponentType& type) {
    component->object_ = this;
    component->type_ = &type;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_.registerComponent(ref);
}

Component* SceneObject::getComponent(const ComponentType& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && type.isInstance(*c)) return c.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::rootList() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

}  // namespace eng
