// Component descriptions: each component type declares once, by name, its
// designer fields (set from scene files and test scripts) and its public
// operations (bound to buttons, delayed calls and animation events).
//
//   EXPORT_COMPONENT(CanvasController, [](eng::TypeBuilder<CanvasController>& t) {
//       t.field("pauseMenu", &CanvasController::pauseMenu);
//       t.operation("OnPause", &CanvasController::OnPause);
//   });
//   CLASS_FIELD(CanvasController, isPaused, false);  // class-level fields: class_field.h
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_value.h"

namespace eng {

class Component;
class SceneObject;

struct FieldInfo {  // one designer field: how scene files and scripts set and read it
    std::string name;  // as scene files and scripts write it, case and all
    // Sets the field from a scene-file or script value; throws FieldError on a wrong type.
    std::function<void(Component*, const nlohmann::json&, ReferenceResolver&)> set;
    // Reads the field as JSON (objects and components as their path, or null).
    std::function<nlohmann::json(const Component*)> get;
    // For reference fields: the object referred to (element i of an array), else null.
    std::function<SceneObject*(const Component*, int index)> referenced;
    // For reference fields: sets to null whatever points into the dying set.
    std::function<void(Component*, const DyingSet&)> forget;
    bool isStatic = false;  // a class-level field: the component pointer is ignored
    // Reads what the value names outside the scene (a data file) once the
    // scene file that set it is read; throws FieldError when that cannot be used.
    std::function<void(Component&)> load;
};

struct OperationInfo {  // one public operation, callable by name
    std::string name;       // as button bindings, delayed calls and scripts name it
    bool takesInt = false;  // false: no argument
    std::function<void(Component&, int)> call;  // the int is ignored when takesInt is false
};

struct ComponentType {  // a component's description: its name, how to make one, its fields and operations
    std::string name;  // the class name, as a scene file's "type" gives it
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types, which scene files cannot place
    std::function<bool(const Component&)> isInstance;  // true for this type and types derived from it
    std::vector<FieldInfo> fields;  // in declaration order, inherited ones included
    std::vector<OperationInfo> operations;  // the same

    const FieldInfo* findField(std::string_view field) const;  // by exact name; null when unknown
    const OperationInfo* findOperation(std::string_view operation) const;  // by exact name; null when unknown
};

// All registered component types, by name. Types are described lazily, on
// the first lookup, so a type may inherit from one in another file whatever
// the order of static initialisation.
class ComponentRegistry {
public:
    using Describe = std::function<void(ComponentType&)>;  // fills a description when first asked for
    static ComponentRegistry& instance();  // the program's one registry, made on first use
    void add(std::string name, Describe describe);     // called by EXPORT_COMPONENT
    const ComponentType* find(std::string_view name);  // null when unknown
    std::vector<const ComponentType*> all();           // every type, by name

private:
    struct Entry {  // a registered name and its description, built lazily
        std::string name;                     // the class name
        Describe describe;                    // run once, on the first lookup
        std::unique_ptr<ComponentType> type;  // null until that lookup
        bool building = false;  // guards against a type that inherits from itself
    };
    std::vector<Entry> entries_;  // in registration order
};

// How scripts set and read a class-level field.
template <class M>
FieldInfo staticFieldInfo(std::string name, M* variable) {
    FieldInfo info;
    info.name = std::move(name);
    info.isStatic = true;
    info.set = [variable](Component*, const nlohmann::json& j, ReferenceResolver& r) {
        FieldValue<M>::read(*variable, j, r);
    };
    info.get = [variable](const Component*) { return FieldValue<M>::write(*variable); };
    return info;
}

// The class-level fields of T that CLASS_FIELD (class_field.h) exported,
// added after the fields T's describe function lists.
template <class T>
std::vector<FieldInfo>& classFieldsOf() {
    static std::vector<FieldInfo> fields;
    return fields;
}

template <class T>
class TypeBuilder {  // what EXPORT_COMPONENT's describe function uses to list fields and operations
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}  // fills this description

    // A designer field: a member (of T or a base of T) whose type has a FieldValue conversion.
    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the component or a base of it");
        FieldInfo info;
        info.name = std::move(name);
        info.set = [member](Component* c, const nlohmann::json& j, ReferenceResolver& r) {
            FieldValue<M>::read(static_cast<T*>(c)->*member, j, r);
        };
        info.get = [member](const Component* c) { return FieldValue<M>::write(static_cast<const T*>(c)->*member); };
        if constexpr (FieldValue<M>::isReference) {
            info.referenced = [member](const Component* c, int index) {
                return FieldValue<M>::object(static_cast<const T*>(c)->*member, index);
            };
            info.forget = [member](Component* c, const DyingSet& dying) {
                FieldValue<M>::forget(static_cast<T*>(c)->*member, dying);
            };
        }
        type_.fields.push_back(std::move(info));
        return *this;
    }

    // Gives the field declared last a load step (FieldInfo::load): a scene
    // file that sets the field fails to load, naming it, when the step throws.
    template <class Owner>
    TypeBuilder& loadWith(void (Owner::*step)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the step must belong to the component or a base of it");
        if (type_.fields.empty() || type_.fields.back().isStatic)
            throw std::logic_error("loadWith follows the instance field it loads for");
        type_.fields.back().load = [step](Component& c) { (static_cast<T&>(c).*step)(); };
        return *this;
    }

    // A class-level field, shared by all instances, that another room owns
    // (a static reference member); the class's own ones are CLASS_FIELDs.
    template <class M>
    TypeBuilder& staticField(std::string name, M* variable) {
        type_.fields.push_back(staticFieldInfo(std::move(name), variable));
        return *this;
    }

    // A public operation (of T or a base of T) without arguments, or with one int argument.
    template <class Owner>
    TypeBuilder& operation(std::string name, void (Owner::*op)()) {
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the component or a base of it");
        type_.operations.push_back({std::move(name), false, [op](Component& c, int) { (static_cast<T&>(c).*op)(); }});
        return *this;
    }
    template <class Owner>
    TypeBuilder& operation(std::string name, void (Owner::*op)(int)) {  // the same with one int argument
        static_assert(std::is_base_of_v<Owner, T>, "the operation must belong to the component or a base of it");
        type_.operations.push_back({std::move(name), true, [op](Component& c, int v) { (static_cast<T&>(c).*op)(v); }});
        return *this;
    }

    // Takes over the fields and operations of a base component type (already registered).
    TypeBuilder& inherit(std::string_view baseName);

private:
    ComponentType& type_;  // the description being filled
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::inherit(std::string_view baseName) {
    const ComponentType* base = ComponentRegistry::instance().find(baseName);
    if (!base) throw std::logic_error("component base type not registered yet: " + std::string(baseName));
    type_.fields.insert(type_.fields.end(), base->fields.begin(), base->fields.end());
    type_.operations.insert(type_.operations.end(), base->operations.begin(), base->operations.end());
    return *this;
}

// Registers a component type; the describe function receives a TypeBuilder<T>&.
template <class T, class Describe>
bool registerComponent(std::string name, Describe describe) {
    ComponentRegistry::instance().add(std::move(name), [describe](ComponentType& type) {
        if constexpr (std::is_default_constructible_v<T>) type.create = [] { return std::make_unique<T>(); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(type);
        describe(builder);
        const std::vector<FieldInfo>& own = classFieldsOf<T>();
        type.fields.insert(type.fields.end(), own.begin(), own.end());
    });
    return true;
}

// The registered description of T (T must have been exported).
template <class T>
const ComponentType& typeOf();

}  // namespace eng

// Exports a component type under its class name. Put it in the component's .cpp.
#define EXPORT_COMPONENT(Type, ...)                                                    \
    template <>                                                                        \
    const eng::ComponentType& eng::typeOf<Type>() {                                    \
        static const eng::ComponentType* type = eng::ComponentRegistry::instance().find(#Type); \
        return *type;                                                                  \
    }                                                                                  \
    namespace {                                                                        \
    [[maybe_unused]] const bool registered_##Type = eng::registerComponent<Type>(#Type, __VA_ARGS__); \
    }
