#include "platform/core/scene_file.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/field_value.h"

namespace eng {

// Sets flags while a scene is built, before any callback may run.
struct SceneFileAccess {
    static void setActiveFlag(SceneObject& o, bool on) { o.active_ = on; }
    static void setEnabledFlag(Component& c, bool on) { c.enabled_ = on; }
};

namespace {

using nlohmann::json;

struct PendingReference {
    std::string path;
    SceneObject* from;
    std::function<void(SceneObject*)> assign;
    std::string where;  // "file: object 'X': field 'Type.f'" for errors
};

class SceneReader : public ReferenceResolver {
public:
    SceneReader(Engine& engine, Scene& scene, std::filesystem::path root)
        : engine_(engine), scene_(scene), root_(std::move(root)) {}

    void readFile(const std::filesystem::path& file) {
        const json doc = parse(file);
        if (!doc.is_object()) fail(file, "", "the file must hold a JSON object");
        for (const auto& [key, value] : doc.items())
            if (key != "name" && key != "objects" && key != "comment")
                fail(file, "", "unknown key '" + key + "'");
        if (doc.contains("name") && scene_.name.empty()) scene_.name = doc["name"].get<std::string>();
        if (doc.contains("objects")) readObjects(doc["objects"], nullptr, file);
    }

    void resolveAll() {
        for (PendingReference& ref : pending_) {
            SceneObject* target = lookup(ref.path, ref.from);
            if (!target) throw SceneError(ref.where + ": no object at path '" + ref.path + "'");
            try {
                ref.assign(target);
            } catch (const FieldError& e) {
                throw SceneError(ref.where + ": " + e.what());
            }
        }
    }

    void resolve(const std::string& path, std::function<void(SceneObject*)> assign) override {
        pending_.push_back({path, current_, std::move(assign), where_});
    }

private:
    [[noreturn]] static void fail(const std::filesystem::path& file, const std::string& object, const std::string& what) {
        std::string msg = file.string();
        if (!object.empty()) msg += ": object '" + object + "'";
        throw SceneError(msg + ": " + what);
    }

    json parse(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (!in) throw SceneError(file.string() + ": cannot open the file");
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        try {
            return json::parse(text);
        } catch (const json::parse_error& e) {
            const std::size_t upTo = std::min<std::size_t>(e.byte, text.size());
            const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upTo), '\n');
            throw SceneError(file.string() + ":" + std::to_string(line) + ": JSON syntax error: " + e.what());
        }
    }

    void readObjects(const json& list, SceneObject* parent, const std::filesystem::path& file) {
        if (!list.is_array()) fail(file, parent ? objectPath(parent) : "", "'objects' and 'children' must be lists");
        for (const json& entry : list) readObject(entry, parent, file);
    }

    void readObject(const json& j, SceneObject* parent, const std::filesystem::path& file) {
        const std::string parentPath = parent ? objectPath(parent) : "";
        if (!j.is_object()) fail(file, parentPath, "an object entry must be a JSON object");
        if (j.contains("include")) {
            if (j.size() != 1) fail(file, parentPath, "an include entry holds only 'include'");
            const auto included = root_ / j["include"].get<std::string>();
            const json doc = parse(included);
            if (!doc.is_object() || !doc.contains("objects")) fail(included, "", "an included file holds {\"objects\": [...]}");
            readObjects(doc["objects"], parent, included);
            return;
        }
        SceneObject* object;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) fail(file, parentPath, "'prefab' must be a file path");
            const auto prefabFile = root_ / j["prefab"].get<std::string>();
            if (++prefabDepth_ > 16) fail(prefabFile, "", "prefabs nest too deeply (a prefab includes itself?)");
            json prefab = parse(prefabFile);
            if (prefab.contains("object")) prefab = prefab["object"];
            object = build(prefab, parent, prefabFile);
            --prefabDepth_;
            apply(j, *object, file, /*isPrefabInstance=*/true);
        } else {
            object = build(j, parent, file);
        }
    }

    // Creates an object with its components and children from a description.
    SceneObject* build(const json& j, SceneObject* parent, const std::filesystem::path& file) {
        if (!j.is_object()) fail(file, "", "an object entry must be a JSON object");
        if (j.contains("prefab") || j.contains("include")) {
            // A prefab made of another prefab.
            readObject(j, parent, file);
            return parent ? parent->children().back() : scene_.roots.back().get();
        }
        if (!j.contains("name") || !j["name"].is_string()) fail(file, parent ? objectPath(parent) : "", "every object needs a \"name\"");
        SceneObject& object = engine_.createObject(j["name"].get<std::string>(), parent);
        apply(j, object, file, false);
        return &object;
    }

    // Sets what a description says on an object: name, tag, flags, pose,
    // components, children and (for prefab instances) overrides.
    void apply(const json& j, SceneObject& object, const std::filesystem::path& file, bool isPrefabInstance) {
        // A fixed order (JSON objects have none): an object's own components
        // come before its children's, as a designer reads the file.
        static const char* const order[] = {"name", "tag", "active", "position", "rotation", "scale",
                                            "components", "children", "overrides"};
        for (const auto& [key, value] : j.items()) {
            const bool known = std::find_if(std::begin(order), std::end(order), [&](const char* k) { return key == k; }) != std::end(order);
            const bool allowed = (known && (key != "overrides" || isPrefabInstance)) || key == "comment" ||
                                 (key == "prefab" && isPrefabInstance);
            if (!allowed) fail(file, objectPath(&object), "unknown key '" + key + "'");
        }
        for (const char* key : order) {
            if (!j.contains(key)) continue;
            const json& value = j[key];
            const std::string path = objectPath(&object);
            const std::string_view k = key;
            try {
                if (k == "name") {
                    if (!value.is_string()) fail(file, path, "'name' must be a string");
                    object.setName(value.get<std::string>());
                } else if (k == "tag") {
                    if (!value.is_string()) fail(file, path, "'tag' must be a string");
                    object.setTag(value.get<std::string>());
                } else if (k == "active") {
                    if (!value.is_boolean()) fail(file, path, "'active' must be true or false");
                    SceneFileAccess::setActiveFlag(object, value.get<bool>());
                } else if (k == "position") {
                    object.transform().setLocalPosition(readValue<Vec3>(value));
                } else if (k == "rotation") {
                    object.transform().setLocalRotation(readValue<Quat>(value));
                } else if (k == "scale") {
                    object.transform().setLocalScale(readValue<Vec3>(value));
                } else if (k == "components") {
                    if (!value.is_array()) fail(file, path, "'components' must be a list");
                    for (const json& c : value) readComponent(c, object, file);
                } else if (k == "children") {
                    readObjects(value, &object, file);
                } else if (k == "overrides") {
                    readOverrides(value, object, file);
                }
            } catch (const FieldError& e) {
                fail(file, path, "'" + std::string(k) + "': " + e.what());
            }
        }
    }

    void readOverrides(const json& overrides, SceneObject& root, const std::filesystem::path& file) {
        if (!overrides.is_object()) fail(file, objectPath(&root), "'overrides' maps child paths to changes");
        for (const auto& [childPath, change] : overrides.items()) {
            SceneObject* target = childPath.empty() ? &root : root.findChild(childPath);
            if (!target) fail(file, objectPath(&root), "override of a missing child '" + childPath + "'");
            if (!change.is_object()) fail(file, objectPath(target), "an override must be a JSON object");
            json plain;
            for (const auto& [key, value] : change.items()) {
                if (const ComponentType* type = ComponentRegistry::instance().find(key)) {
                    Component* c = target->getComponent(*type);
                    if (!c) fail(file, objectPath(target), "override of a missing component " + key);
                    setFields(value, *c, *type, file);
                } else {
                    plain[key] = value;
                }
            }
            if (!plain.is_null()) apply(plain, *target, file, false);
        }
    }

    void readComponent(const json& j, SceneObject& object, const std::filesystem::path& file) {
        const std::string path = objectPath(&object);
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(file, path, "a component needs a \"type\"");
        const std::string typeName = j["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) fail(file, path, "unknown component type '" + typeName + "'");
        if (!type->create) fail(file, path, "component type '" + typeName + "' cannot be placed in a scene");
        Component& c = object.addComponent(*type);
        json fields = j;
        fields.erase("type");
        setFields(fields, c, *type, file);
    }

    void setFields(const json& fields, Component& c, const ComponentType& type, const std::filesystem::path& file) {
        const std::string path = objectPath(&c.gameObject());
        if (!fields.is_object()) fail(file, path, type.name + ": fields must be a JSON object");
        for (const auto& [name, value] : fields.items()) {
            if (name == "enabled") {
                if (!value.is_boolean()) fail(file, path, "'" + type.name + ".enabled' must be true or false");
                SceneFileAccess::setEnabledFlag(c, value.get<bool>());
                continue;
            }
            if (name == "comment") continue;
            const FieldInfo* field = type.findField(name);
            if (!field || field->isStatic) fail(file, path, "unknown field '" + type.name + "." + name + "'");
            current_ = &c.gameObject();
            where_ = file.string() + ": object '" + path + "': field '" + type.name + "." + name + "'";
            try {
                field->set(&c, value, *this);
            } catch (const FieldError& e) {
                throw SceneError(where_ + ": " + e.what());
            }
        }
    }

    template <class T>
    T readValue(const json& j) {
        T v{};
        FieldValue<T>::read(v, j, *this);
        return v;
    }

    SceneObject* lookup(const std::string& path, SceneObject* from) {
        if (!path.empty() && path[0] == '.') {
            SceneObject* at = from;
            std::string_view rest = path;
            while (at && !rest.empty()) {
                if (rest.starts_with("../")) { at = at->parent(); rest.remove_prefix(3); }
                else if (rest == "..") { at = at->parent(); rest = {}; }
                else if (rest.starts_with("./")) { rest.remove_prefix(2); }
                else if (rest == ".") { rest = {}; }
                else return at->findChild(rest);
            }
            return at;
        }
        // From the roots of the scene being loaded, then of the surviving objects.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (Scene* s : {&scene_, &engine_.persistentScene()})
            for (auto& root : s->roots)
                if (root->name() == first) {
                    if (slash == std::string::npos) return root.get();
                    if (SceneObject* hit = root->findChild(path.substr(slash + 1))) return hit;
                }
        return nullptr;
    }

    Engine& engine_;
    Scene& scene_;
    std::filesystem::path root_;
    std::vector<PendingReference> pending_;
    SceneObject* current_ = nullptr;
    std::string where_;
    int prefabDepth_ = 0;
};

}  // namespace

void readSceneFile(Engine& engine, Scene& scene, const std::filesystem::path& file) {
    SceneReader reader(engine, scene, file.parent_path());
    reader.readFile(file);
    reader.resolveAll();
}

}  // namespace eng
