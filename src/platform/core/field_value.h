// How designer fields convert from and to JSON values, one FieldValue<T>
// per field type. References to objects and components are paths, resolved
// once the whole scene exists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Component;
class SceneObject;

// A value of the wrong kind for its field.
struct FieldError : std::runtime_error {  // the message says what was expected and quotes an excerpt of what came
    using std::runtime_error::runtime_error;  // a message only
};

// Resolves object paths for reference fields. The scene loader defers them
// to the end of the load; the script runner resolves them at once.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;  // the scene reader and the script runner implement it
    // Calls assign with the object at path (relative to the component's object
    // when it starts with "."), or reports a dangling reference.
    virtual void resolve(const std::string& path, std::function<void(SceneObject*)> assign) = 0;
};

std::string objectPath(const SceneObject* object);  // "Root/Child/Leaf", or "" for null

// What is being freed at the end of a frame: reference fields that point at
// it are set to null, so no component is left holding a dangling pointer.
struct DyingSet {
    virtual ~DyingSet() = default;  // the engine builds one per frame end
    virtual bool contains(const void* objectOrComponent) const = 0;  // true when that object or component is being freed
};

// Helpers for the conversions.
[[noreturn]] void fieldTypeError(const char* expected, const nlohmann::json& got);
float jsonNumber(const nlohmann::json& j);                                    // a number within float's range
std::int64_t jsonInteger(const nlohmann::json& j, std::int64_t min, std::int64_t max);  // a whole number in [min, max]
std::vector<float> jsonNumbers(const nlohmann::json& j, std::size_t count);  // a list of exactly count numbers within float's range
Component* findComponentOf(SceneObject* object, bool (*matches)(Component*));  // the first component on the object that matches

// How a designer field of type T is read from and written to JSON. Every
// conversion has the same members: isReference (the value names objects,
// resolved at the end of a load and cleared when they are destroyed), read
// (throws FieldError on a value of the wrong kind), write (the form read
// takes back) and, for references, object and forget.
template <class T, class Enable = void>
struct FieldValue;  // no conversion for this type: add one here

template <>
struct FieldValue<bool> {  // true or false only: 0 and 1 are refused
    static constexpr bool isReference = false;  // a plain value
    static void read(bool& v, const nlohmann::json& j, ReferenceResolver&) {  // 0 and 1 are refused: FieldError
        if (!j.is_boolean()) fieldTypeError("true or false", j);
        v = j.get<bool>();
    }
    static nlohmann::json write(bool v) { return v; }  // true or false
};

template <class T>
struct FieldValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {  // whole numbers within T's range
    static constexpr bool isReference = false;  // a plain value
    static void read(T& v, const nlohmann::json& j, ReferenceResolver&) {  // a fraction, or a number out of T's range, throws
        v = static_cast<T>(jsonInteger(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                                       static_cast<std::int64_t>(std::min<std::uint64_t>(std::numeric_limits<T>::max(), INT64_MAX))));
    }
    static nlohmann::json write(T v) { return v; }  // the number
};

// The numbers an enum field read as a number may hold, declared before the
// component that has the field is registered: a scene file's value outside
// them is refused at load rather than reaching the code's switches and tables.
template <class T>
struct EnumFieldRange;  // specialise with static constexpr std::int64_t first, last

template <class T>
struct FieldValue<T, std::enable_if_t<std::is_enum_v<T>>> {  // enums without a conversion of their own: a number in EnumFieldRange<T>
    static constexpr bool isReference = false;  // a plain value
    static void read(T& v, const nlohmann::json& j, ReferenceResolver&) {  // a number outside the enum's range is refused
        v = static_cast<T>(jsonInteger(j, EnumFieldRange<T>::first, EnumFieldRange<T>::last));
    }
    static nlohmann::json write(T v) { return static_cast<int>(v); }  // the enumerator's number
};

template <class T>
struct FieldValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {  // any number within float's range
    static constexpr bool isReference = false;  // a plain value
    // A number beyond float's range throws.
    static void read(T& v, const nlohmann::json& j, ReferenceResolver&) { v = static_cast<T>(jsonNumber(j)); }
    static nlohmann::json write(T v) { return v; }  // the number
};

template <>
struct FieldValue<std::string> {  // strings only: numbers are not converted
    static constexpr bool isReference = false;  // a plain value
    static void read(std::string& v, const nlohmann::json& j, ReferenceResolver&) {  // a number or anything else but a string throws
        if (!j.is_string()) fieldTypeError("a string", j);
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }  // the text
};

template <>
struct FieldValue<Vec2> {  // [x, y]
    static constexpr bool isReference = false;  // a plain value
    static void read(Vec2& v, const nlohmann::json& j, ReferenceResolver&) {  // exactly two numbers
        auto n = jsonNumbers(j, 2);
        v = {n[0], n[1]};
    }
    static nlohmann::json write(Vec2 v) { return {v.x, v.y}; }  // [x, y]
};

template <>
struct FieldValue<Vec3> {  // [x, y, z]
    static constexpr bool isReference = false;  // a plain value
    static void read(Vec3& v, const nlohmann::json& j, ReferenceResolver&) {  // exactly three numbers
        auto n = jsonNumbers(j, 3);
        v = {n[0], n[1], n[2]};
    }
    static nlohmann::json write(Vec3 v) { return {v.x, v.y, v.z}; }  // [x, y, z]
};

// Four plain numbers, [x, y, z, w]: raw quaternion components, for
// example, where they are amounts rather than a rotation.
template <>
struct FieldValue<Vec4> {  // [x, y, z, w]
    static constexpr bool isReference = false;  // a plain value
    static void read(Vec4& v, const nlohmann::json& j, ReferenceResolver&) {  // exactly four numbers
        auto n = jsonNumbers(j, 4);
        v = {n[0], n[1], n[2], n[3]};
    }
    static nlohmann::json write(Vec4 v) { return {v.x, v.y, v.z, v.w}; }  // [x, y, z, w]
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldValue<Quat> {  // [x, y, z] Euler degrees
    static constexpr bool isReference = false;  // a plain value
    static void read(Quat& v, const nlohmann::json& j, ReferenceResolver&) {  // three Euler angles in degrees, made a rotation
        auto n = jsonNumbers(j, 3);
        v = fromEuler({n[0], n[1], n[2]});
    }
    static nlohmann::json write(Quat v) {  // Euler degrees again: the same rotation, perhaps other angles
        Vec3 e = toEuler(v);
        return {e.x, e.y, e.z};
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldValue<Color> {  // see above
    static constexpr bool isReference = false;  // a plain value
    static void read(Color& v, const nlohmann::json& j, ReferenceResolver&);  // either form; a bad string or list throws
    static nlohmann::json write(Color v) { return {v.r, v.g, v.b, v.a}; }  // always [r, g, b, a]
};

template <>
struct FieldValue<Rect> {  // [x, y, width, height]
    static constexpr bool isReference = false;  // a plain value
    static void read(Rect& v, const nlohmann::json& j, ReferenceResolver&) {  // exactly four numbers
        auto n = jsonNumbers(j, 4);
        v = {n[0], n[1], n[2], n[3]};
    }
    static nlohmann::json write(Rect v) { return {v.x, v.y, v.width, v.height}; }  // [x, y, width, height]
};

template <>
struct FieldValue<SceneObject*> {  // an object path, or null
    static constexpr bool isReference = true;  // resolved at the end of a load, cleared when the object dies
    static void read(SceneObject*& v, const nlohmann::json& j, ReferenceResolver& r) {  // a path or null; the object is found once the scene exists
        if (j.is_null()) { v = nullptr; return; }
        if (!j.is_string()) fieldTypeError("an object path or null", j);
        r.resolve(j.get<std::string>(), [&v](SceneObject* o) { v = o; });
    }
    static nlohmann::json write(const SceneObject* v) {  // the path from its root, or null
        if (!v) return nullptr;
        return objectPath(v);
    }
    static SceneObject* object(SceneObject* v, int) { return v; }  // the object itself
    static void forget(SceneObject*& v, const DyingSet& dying) {  // null when the object is being freed
        if (v && dying.contains(v)) v = nullptr;
    }
};

// A component reference names the object; the field takes the first
// component of the field's type on it.
template <class T>
struct FieldValue<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {  // an object path, or null
    static constexpr bool isReference = true;  // the same as an object reference
    static void read(T*& v, const nlohmann::json& j, ReferenceResolver& r) {  // the path's object must carry a T, else FieldError
        if (j.is_null()) { v = nullptr; return; }
        if (!j.is_string()) fieldTypeError("an object path or null", j);
        const std::string path = j.get<std::string>();
        r.resolve(path, [&v, path](SceneObject* o) {
            v = o ? static_cast<T*>(findComponentOf(o, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }))
                  : nullptr;
            if (o && !v) throw FieldError("the object '" + path + "' has no component of the field's type");
        });
    }
    static nlohmann::json write(const T* v) {  // the path of the component's object, or null
        if (!v) return nullptr;
        return objectPath(&v->gameObject());
    }
    static SceneObject* object(T* v, int) { return v ? &v->gameObject() : nullptr; }  // the component's object
    static void forget(T*& v, const DyingSet& dying) {  // null when the component is being freed
        if (v && dying.contains(static_cast<const Component*>(v))) v = nullptr;
    }
};

template <class T>
struct FieldValue<std::vector<T>> {  // a JSON list of T; references in it resolve like single ones
    static constexpr bool isReference = FieldValue<T>::isReference;  // as its elements are
    static void read(std::vector<T>& v, const nlohmann::json& j, ReferenceResolver& r) {  // a list; each element is read in place
        if (!j.is_array()) fieldTypeError("a list", j);
        v.clear();
        v.resize(j.size());
        // Elements are assigned in place: deferred references keep pointing at them.
        for (std::size_t i = 0; i < j.size(); ++i) FieldValue<T>::read(v[i], j[i], r);
    }
    static nlohmann::json write(const std::vector<T>& v) {  // a list of the elements as they write
        nlohmann::json out = nlohmann::json::array();
        for (const T& e : v) out.push_back(FieldValue<T>::write(e));
        return out;
    }
    static void forget(std::vector<T>& v, const DyingSet& dying) {  // each element, when they are references
        if constexpr (isReference)
            for (T& e : v) FieldValue<T>::forget(e, dying);
    }
    static SceneObject* object(const std::vector<T>& v, int index) {  // element index's object; null out of range
        if constexpr (isReference) {
            if (index < 0 || index >= static_cast<int>(v.size())) return nullptr;
            return FieldValue<T>::object(v[index], 0);
        }
        return nullptr;
    }
};

}  // namespace eng
