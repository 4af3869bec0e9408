// A surface's look: colour, an optional painted pattern, how metallic and
// shiny it is, and a glow. Loaded from assets/materials/<path>.json:
//
//   { "color": "#c01818", "metallic": 0.6, "shininess": 0.8,
//     "pattern": "", "emission": "#000000" }
//
// A colour with alpha below 1 is drawn see-through (glass).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/field_value.h"
#include "platform/core/math.h"
#include "platform/render/resource.h"

namespace eng {

class Material : public Resource {  // a surface look from materials/*.json, shared by every renderer that names it
public:
    std::string name;              // the file's name, e.g. "car_body 1"
    Color color{1, 1, 1, 1};  // the base colour, lit by the sun and the ambient light
    // A pattern painted over the colour, drawn by the renderer: "" (none),
    // "stripes" (road markings), "checker", "chevron", "grid", "dots",
    // "slabs" (paving), "shadow" (a soft dark patch fading to its rim).
    std::string pattern;
    Color patternColor{1, 1, 1, 1};  // the pattern's paint
    float patternScale = 1;        // repeats per unit
    float metallic = 0;            // 0..1
    float shininess = 0.3f;        // 0 (matte) .. 1 (mirror-like highlights)
    Color emission{0, 0, 0, 1};    // light of its own, added to the lit colour

    // Fills the material from its JSON; throws FieldError naming the bad key.
    void readJson(const nlohmann::json& j);
};

// Scene files name materials by resource path: "material": "Materials/Cone".
// A path that does not load is a load error of the scene.
template <>
struct FieldValue<Material*, void> {
    static constexpr bool isReference = false;  // a resource, not a scene object
    static void read(Material*& v, const nlohmann::json& j, ReferenceResolver&);  // loads it now; a path that does not load throws FieldError
    static nlohmann::json write(const Material* v) { return v ? nlohmann::json(v->path) : nlohmann::json(nullptr); }  // its path; null for none
};

}  // namespace eng
