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

class SceneObject {  // a named node of a scene: tag, active flag, transform, children and components
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);  // made by Engine::createObject and the scene reader, not directly
    ~SceneObject();  // frees its children and components; the engine calls onDestroy before
    SceneObject(const SceneObject&) = delete;  // components and children point at it: never copied
    SceneObject& operator=(const SceneObject&) = delete;  // nor assigned

    const std::string& name() const { return name_; }  // not unique: paths and finds take the first match
    void setName(std::string name) { name_ = std::move(name); }  // paths that named the old name stop finding it
    const std::string& tag() const { return tag_; }       // "Untagged" unless set
    void setTag(std::string tag) { tag_ = std::move(tag); }  // any text; the game compares tags exactly
    bool compareTag(std::string_view tag) const { return tag_ == tag; }  // exact, case-sensitive

    bool activeSelf() const { return active_; }            // own flag
    bool activeInHierarchy() const { return active_ && parentsActive_; }  // own flag and every parent's
    void setActive(bool on);                               // runs enable/disable callbacks down the tree

    Transform& transform() { return transform_; }  // every object has one
    const Transform& transform() const { return transform_; }  // read-only view
    SceneObject* parent() const { return parent_; }  // null for a root
    const std::vector<SceneObject*>& children() const { return childList_; }  // in creation (and scene file) order
    // Moves under a new parent (null: to the scene's roots). By default the world pose stays.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    SceneObject* findChild(std::string_view path) const;   // "A/B/C" below this object, inactive included
    bool isChildOf(const SceneObject& ancestor) const;     // this object or below it

    Scene& scene() const { return *scene_; }  // where its root lives now (the persistent scene after dontDestroyOnLoad)
    Engine& engine() const { return engine_; }  // the engine that made it
    bool destroyed() const { return destroyed_; }          // destroy() was called; gone at the end of the frame

    // Components.
    Component& addComponent(const ComponentType& type);  // by description (scene files, scripts); awoken at once unless a load holds awake
    template <class T> T& addComponent();  // the same for a type known in code
    template <class T> T* getComponent() const;  // the first T (or derived) on this object, not destroyed
    template <class T> std::vector<T*> getComponents() const;  // every T on this object, in order
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;  // this object first, then depth first below it
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;  // the same order, all of them
    template <class T> T* getComponentInParent() const;  // this object first, then up towards the root
    Component* getComponent(const ComponentType& type) const;  // by description (derived types too)
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }  // destroyed ones included until the frame ends

private:
    friend class Engine;
    friend struct SceneFileAccess;
    friend class Component;
    void adopt(std::unique_ptr<Component> component, const ComponentType& type);  // attaches and registers it with the engine
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;  // depth first; inactive subtrees skipped unless asked
    // Sets parentsActive_ of the objects below after this object's own flag
    // or parent changed. Unless everything is asked for, a child whose flag
    // already holds keeps its subtree, which is then right too.
    void refreshActiveBelow(bool everything = false);

    Engine& engine_;  // see engine()
    Scene* scene_;  // changes when dontDestroyOnLoad moves the root
    std::string name_;  // see name()
    std::string tag_ = "Untagged";  // see tag()
    bool active_ = true;  // see activeSelf()
    bool parentsActive_ = true;  // every ancestor's own flag is on (true for a root); kept by setActive and setParent
    bool destroyed_ = false;  // see destroyed()
    SceneObject* parent_ = nullptr;  // null: a root of scene_
    std::vector<std::unique_ptr<SceneObject>> children_;  // owned, in order
    std::vector<SceneObject*> childList_;                 // the same, as plain pointers
    std::vector<std::unique_ptr<Component>> components_;  // owned, in the order added
    Transform transform_{*this};  // see transform()
};

// A scene: its place in the build order, its name and its root objects.
struct Scene {
    // -1 outside the build order: the persistent scene, a file loaded directly, the empty scene before
    // the first load, and also a build-order scene while its own awake and onEnable calls run.
    int buildIndex = -1;
    std::string name;  // from the build order, or the file's "name"
    std::string file;      // the scene file it came from
    std::vector<std::unique_ptr<SceneObject>> roots;  // owned, in scene file order
    std::vector<SceneObject*> rootList() const;  // the roots as plain pointers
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
