/*
 * Checks JSON values and converts them to the numbers and colours that fields hold, and turns
 * scene objects into path strings. The FieldValue conversions call these helpers. Every refusal
 * goes through fieldTypeError, which throws FieldError, so code after a failed check never runs
 * and a caller's field keeps its old value.
 */
#include "platform/core/field_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/json_file.h"
#include "platform/core/scene_object.h"
#include "platform/core/text_file.h"

namespace eng {

std::string objectPath(const SceneObject* object) {
    if (!object) return "";
    std::string path = object->name();
    // Each ancestor is put in front, so Leaf becomes Child/Leaf, then Root/Child/Leaf.
    for (const SceneObject* p = object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

void fieldTypeError(const char* expected, const nlohmann::json& got) {
    // A short quote: the value may be a whole file's worth of nested lists.
    throw FieldError(std::string("expected ") + expected + ", got " + jsonExcerpt(got));
}

float jsonNumber(const nlohmann::json& j) {
    if (!j.is_number()) fieldTypeError("a number", j);
    const double d = j.get<double>();
    // Beyond float's range the conversion has no defined result.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        fieldTypeError("a number within float range", j);
    // NaN never gets here: it fails every comparison, and the negated test above refuses it.
    return static_cast<float>(d);
}

std::int64_t jsonInteger(const nlohmann::json& j, std::int64_t min, std::int64_t max) {
    // Goes by the stored kind, not the value: 3.0 is held as a float and refused.
    if (!j.is_number_integer()) fieldTypeError("a whole number", j);
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                             : j.get<std::int64_t>() >= min && j.get<std::int64_t>() <= max;
    if (!fits) {
        // A named string keeps the c_str() pointer valid during the call.
        const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        fieldTypeError(range.c_str(), j);
    }
    return j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
}

std::vector<float> jsonNumbers(const nlohmann::json& j, std::size_t count) {
    if (!j.is_array() || j.size() != count)
        fieldTypeError(count == 2 ? "[x, y]" : count == 3 ? "[x, y, z]" : "a list of 4 numbers", j);
    std::vector<float> out;
    for (const auto& e : j) out.push_back(jsonNumber(e));
    return out;
}

Component* findComponentOf(SceneObject* object, bool (*matches)(Component*)) {
    // With several matches the earliest in the object's list wins. The object must not be null.
    for (const auto& c : object->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

void FieldValue<Color>::read(Color& v, const nlohmann::json& j, ReferenceResolver&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool ok = s.size() >= 7 && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!ok) fieldTypeError("a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
        // Pair i starts at character 1 + 2i: in "#ff8000", byte(1) reads "80", 128 / 255, about
        // 0.502. The digit check above keeps stoi from throwing.
        auto byte = [&s](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.0f; };
        v = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fieldTypeError("a colour [r, g, b] or [r, g, b, a]", j);
    // List values are not clamped to 0..1; a missing alpha means opaque.
    v = {jsonNumber(j[0]), jsonNumber(j[1]), jsonNumber(j[2]), j.size() == 4 ? jsonNumber(j[3]) : 1.0f};
}

}  // namespace eng
