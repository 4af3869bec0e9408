// Scene objects: a name, a tag, an active flag, a place in the hierarchy,
// a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_type.h"
#include "platform/core/transform.h"

namespace eng {

class Engine;
struct ComponentType;
struct Scene;

class SceneObject {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }       // "Untagged" unless set
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }  // exact, case-sensitive

    bool activeSelf() const { return active_; }            // own flag
    bool activeInHierarchy() const;                        // own flag and every parent's
    void setActive(bool on);                               // runs enable/disable callbacks down the tree

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return childList_; }
    // Moves under a new parent (null: to the scene's roots). By default the world pose stays.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject* findChild(std::string_view path) const;   // "A/B/C" below this object, inactive included
    bool isChildOf(const SceneObject& ancestor) const;     // this object or below it

    Scene& scene() const { return *scene_; }
    Engine& engine() const { return engine_; }
    bool destroyed() const { return destroyed_; }          // destroy() was called; gone at the end of the frame

    // Components.
    Component& addComponent(const ComponentType& type);
    template <class T> T& addComponent();
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    Component* getComponent(const ComponentType& type) const;  // by description (derived types too)
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend struct SceneFileAccess;
    friend class Component;
    void adopt(std::unique_ptr<Component> component, const ComponentType& type);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine& engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;  // owned, in order
    std::vector<SceneObject*> childList_;                 // the same, as plain pointers
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

// A scene: its place in the build order, its name and its root objects.
struct Scene {
    int buildIndex = -1;   // -1 for the scene of objects that survive loads
    std::string name;
    std::string file;      // the scene file it came from
    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<SceneObject*> rootList() const;
};

template <class T>
T& SceneObject::addComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    adopt(std::move(owned), typeOf<T>());
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const SceneObject* child : childList_) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace eng
