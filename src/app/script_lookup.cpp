// [SECTION] Components and objects
// [SECTION] Fields
#include "app/script_lookup.h"

#include <functional>
#include <string_view>

#include "app/script_language.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/field_value.h"

namespace app::script {

using nlohmann::json;

namespace {

// What set() hands a field for the object paths in its value.
struct Resolver : eng::ReferenceResolver {
    ScriptLookup& lookup;
    // The object that relative paths start from; null for a class-level field, where
    // relativeObject then throws.
    eng::SceneObject* from;
    Resolver(ScriptLookup& l, eng::SceneObject* f) : lookup(l), from(f) {}
    void resolve(const std::string& path, std::function<void(eng::SceneObject*)> assign) override {
        assign(path.starts_with(".") ? lookup.relativeObject(from, path) : &lookup.object(path));
    }
};

}  // namespace

// [SECTION] Components and objects

const eng::ComponentType& ScriptLookup::componentType(const std::string& name) {
    if (const eng::ComponentType* t = eng::ComponentRegistry::instance().find(name)) return *t;
    throw ScriptError("unknown component type '" + name + "'");
}

// Unlike firstComponent, this looks at the given object alone and does not fall back to another
// one that has the type.
eng::Component& ScriptLookup::componentOn(eng::SceneObject& o, const eng::ComponentType& type) {
    if (eng::Component* c = o.getComponent(type)) return *c;
    throw ScriptError("the object '" + eng::objectPath(&o) + "' has no " + type.name);
}

eng::Component& ScriptLookup::firstComponent(const eng::ComponentType& type) {
    // The wider search runs just when the first finds nothing, which is what gives a component on
    // an active object precedence.
    if (eng::Component* c = engine_.findComponent(type, false)) return *c;
    if (eng::Component* c = engine_.findComponent(type, true)) return *c;
    throw ScriptError("no " + type.name + " in the loaded scenes");
}

eng::SceneObject& ScriptLookup::object(const std::string& path) {
    const auto at = path.find('@');
    if (at == std::string::npos) {
        if (eng::SceneObject* o = engine_.findByPath(path)) return *o;
        throw ScriptError("no object '" + path + "'");
    }
    const std::string owner = path.substr(0, at);
    std::string rest = path.substr(at + 1);
    std::string child;
    // Cut at the first slash, so the child may itself be a path of several names; it is passed to
    // findChild whole.
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        child = rest.substr(slash + 1);
        rest.resize(slash);
    }
    std::string typeName, fieldName;
    std::optional<int> index;
    splitMember(rest, typeName, fieldName, index);
    const eng::ComponentType& type = componentType(typeName);
    // The split was at the first @, so the owner holds none and the recursion goes one level deep.
    // An empty owner, as in @Type.field, means the first component of the type.
    eng::Component& c = owner.empty() ? firstComponent(type) : componentOn(object(owner), type);
    const eng::FieldInfo* field = type.findField(fieldName);
    if (!field) throw ScriptError(type.name + " has no field '" + fieldName + "'");
    // Fields without a referenced function are refused here; the call below would otherwise go
    // through an empty one.
    if (!field->referenced) throw ScriptError(type.name + "." + fieldName + " does not refer to an object");
    // A field named without an index is asked for element 0.
    eng::SceneObject* o = field->referenced(&c, index.value_or(0));
    if (!o) throw ScriptError("'" + path + "' refers to nothing");
    if (child.empty()) return *o;
    if (eng::SceneObject* below = o->findChild(child)) return *below;
    throw ScriptError("'" + eng::objectPath(o) + "' has no child '" + child + "'");
}

eng::SceneObject* ScriptLookup::relativeObject(eng::SceneObject* from, const std::string& path) {
    // Tested first because the walk calls parent() and findChild() on this object.
    if (!from) throw ScriptError("a class-level field has no object for the relative path '" + path + "'");
    eng::SceneObject* at = from;
    std::string_view rest = path;
    // Steps are taken from the front of the path: "../Sibling" goes to the parent and then looks
    // for the child "Sibling". The first part that is not a dot step goes to findChild with all
    // that follows it, so dot steps further in, as in "A/../B", are not walked here.
    while (!rest.empty()) {
        if (rest.starts_with("../")) { at = at->parent(); rest.remove_prefix(3); }
        else if (rest == "..") { at = at->parent(); rest = {}; }
        else if (rest.starts_with("./")) { rest.remove_prefix(2); }
        else if (rest == ".") { rest = {}; }
        else { at = at->findChild(rest); break; }
        // Going above a root leaves no object, and the next step would use a null pointer. The
        // error after the loop covers this case and a child that was not found.
        if (!at) break;
    }
    if (!at) throw ScriptError("no object at '" + path + "' from '" + eng::objectPath(from) + "'");
    return at;
}

// [SECTION] Fields

FieldRef ScriptLookup::field(const std::string& typeAndMember, eng::Component* component,
                             const eng::ComponentType& type, const std::string& fieldName, std::optional<int> index) {
    FieldRef f;
    f.name = typeAndMember;
    f.component = component;
    f.index = index;
    f.info = type.findField(fieldName);
    // A missing info is accepted for "enabled" alone, and get and set take it to mean the
    // component's flag. If the type has its own field of that name, findField finds it and it
    // wins.
    if (!f.info && fieldName != "enabled") throw ScriptError(type.name + " has no field '" + fieldName + "'");
    return f;
}

FieldRef ScriptLookup::componentField(const std::string* objectPath, const std::string& typeAndMember) {
    std::string typeName, fieldName;
    std::optional<int> index;
    splitMember(typeAndMember, typeName, fieldName, index);
    const eng::ComponentType& type = componentType(typeName);
    // A null objectPath stands for "no object given" and selects the first component of the type.
    eng::Component& c = objectPath ? componentOn(object(*objectPath), type) : firstComponent(type);
    return field(typeAndMember, &c, type, fieldName, index);
}

FieldRef ScriptLookup::staticField(const std::string& typeAndMember) {
    std::string typeName, fieldName;
    std::optional<int> index;
    splitMember(typeAndMember, typeName, fieldName, index);
    const eng::ComponentType& type = componentType(typeName);
    FieldRef f = field(typeAndMember, nullptr, type, fieldName, index);
    // The reference built here has no component, so it must not leave this method for an instance
    // field or for "enabled": get and set would use the null component.
    if (!f.info || !f.info->isStatic) throw ScriptError(typeAndMember + " is not a class-level field");
    return f;
}

json ScriptLookup::get(const FieldRef& f) {
    json v = f.info ? f.info->get(f.component) : json(f.component->enabled());
    if (!f.index) return v;
    if (!v.is_array()) throw ScriptError(f.name + ": the field is not a list");
    // The upper bound is enough, since splitMember has already refused negative indexes. With 3
    // elements, index 2 is the last one accepted.
    if (*f.index >= static_cast<int>(v.size()))
        throw ScriptError(f.name + ": the list has " + std::to_string(v.size()) + " elements");
    return v[static_cast<std::size_t>(*f.index)];
}

void ScriptLookup::set(const FieldRef& f, const json& v) {
    if (f.index) throw ScriptError(f.name + ": set the whole list, as [a, b, c]");
    // No info means the enabled flag. Only a JSON boolean will do; the number 1 is refused.
    if (!f.info) {
        if (!v.is_boolean()) throw ScriptError(f.name + " takes true or false");
        f.component->setEnabled(v.get<bool>());
        return;
    }
    // Relative paths in the value start from the object that holds the component. The resolver
    // lives on the stack, so it serves for this one call of set.
    Resolver resolver(*this, f.component ? &f.component->gameObject() : nullptr);
    try {
        // A FieldError gets the field's name in front. A ScriptError from the resolver, such as
        // one for an unknown object, is not a FieldError and is not caught here.
        f.info->set(f.component, v, resolver);
    } catch (const eng::FieldError& e) {
        throw ScriptError(f.name + ": " + e.what());
    }
}

}  // namespace app::script
