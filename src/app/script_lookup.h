// How a script names what it works on: objects by path, by name or through
// a reference field; components by type; fields as Type.field[index], on a
// component or class-level. Every miss is a ScriptError that says what was
// looked for.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Component;
class Engine;
class SceneObject;
struct ComponentType;
struct FieldInfo;
}  // namespace eng

namespace app::script {

// A field as a script names it: Type.field[index] on a component, or
// a class-level field. A null info is the "enabled" flag every
// component has.
struct FieldRef {
    std::string name;  // as the script wrote it
    eng::Component* component = nullptr;
    const eng::FieldInfo* info = nullptr;
    std::optional<int> index;
};

class ScriptLookup {
public:
    explicit ScriptLookup(eng::Engine& engine) : engine_(engine) {}

    const eng::ComponentType& componentType(const std::string& name);
    eng::Component& componentOn(eng::SceneObject& o, const eng::ComponentType& type);
    // The first component of a kind: on an active object if there is one.
    eng::Component& firstComponent(const eng::ComponentType& type);

    // An object by path from a root ("KatoCanvas/PauseMenu"), by bare name,
    // or through a reference field ("KatoCanvas@CanvasController.pauseMenu",
    // "@StarsAndRewards.Stars[1]", optionally followed by "/Child").
    eng::SceneObject& object(const std::string& path);
    // "../Sibling", "./Child" and the like from an object.
    eng::SceneObject* relativeObject(eng::SceneObject* from, const std::string& path);

    // A field on the component of an object, or (no object) on the first
    // component of that kind.
    FieldRef componentField(const std::string* objectPath, const std::string& typeAndMember);
    FieldRef staticField(const std::string& typeAndMember);

    nlohmann::json get(const FieldRef& f);
    // Object paths in the value resolve at once, relative to the component's
    // object when they start with ".".
    void set(const FieldRef& f, const nlohmann::json& v);

private:
    FieldRef field(const std::string& typeAndMember, eng::Component* component, const eng::ComponentType& type,
                   const std::string& fieldName, std::optional<int> index);

    eng::Engine& engine_;
};

}  // namespace app::script
