// Finding what a test needs in the loaded scenes by path, inactive objects
// included. A missing object or component throws, naming the path, so the
// test fails there instead of reading through a null pointer.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace test_support {

inline eng::SceneObject& objectAt(eng::Engine& engine, const std::string& path) {
    eng::SceneObject* o = engine.findByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

template <class T>
T& componentAt(eng::Engine& engine, const std::string& path) {
    T* c = objectAt(engine, path).getComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
}

}  // namespace test_support
