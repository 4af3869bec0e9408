/*
 * Reads materials from JSON at two levels: readJson fills one material's look from its own object,
 * and the FieldValue reader turns a path in a scene field into a loaded Material. Bad input ends
 * in an error that names the key or the path.
 */
#include "platform/render/material.h"

#include "platform/core/engine.h"
#include "platform/render/resources.h"

namespace eng {

namespace {
// The shared field readers ask for a resolver; this one refuses, as a material has no scene
// objects to point to.
class NoReferences : public ReferenceResolver {
public:
    void resolve(const std::string& path, std::function<void(SceneObject*)>) override {
        throw FieldError("a material cannot refer to the object '" + path + "'");
    }
};
}  // namespace

void Material::readJson(const nlohmann::json& j) {
    if (!j.is_object()) fieldTypeError("a material {\"color\": ...}", j);
    NoReferences none;
    // Keys that are absent leave their fields as they were, and keys read before a bad one stay
    // applied.
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "color") FieldValue<Color>::read(color, value, none);
            else if (key == "pattern") FieldValue<std::string>::read(pattern, value, none);
            else if (key == "patternColor") FieldValue<Color>::read(patternColor, value, none);
            else if (key == "patternScale") FieldValue<float>::read(patternScale, value, none);
            else if (key == "metallic") FieldValue<float>::read(metallic, value, none);
            else if (key == "shininess") FieldValue<float>::read(shininess, value, none);
            else if (key == "emission") FieldValue<Color>::read(emission, value, none);
            else if (key == "comment") continue;
            else throw FieldError("unknown key");
        } catch (const FieldError& e) {
            throw FieldError("'" + key + "': " + e.what());
        }
    }
}

void FieldValue<Material*, void>::read(Material*& v, const nlohmann::json& j, ReferenceResolver&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) fieldTypeError("a material path or null", j);
    // Without a running engine there is nothing to load from, so any path ends in the error below
    // and v keeps its value.
    Material* m = Engine::exists() ? Engine::current().resources().loadMaterial(j.get<std::string>()) : nullptr;
    if (!m) throw FieldError("no material at '" + j.get<std::string>() + "'");
    v = m;
}

}  // namespace eng
