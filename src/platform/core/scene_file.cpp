#include "platform/core/scene_file.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/field_value.h"
#include "platform/core/text_file.h"
#include "platform/core/json_file.h"

namespace eng {

// Sets flags while a scene is built, before any callback may run.
struct SceneFileAccess {
    static void setActiveFlag(SceneObject& o, bool on) { o.active_ = on; }
    static void setEnabledFlag(Component& c, bool on) { c.enabled_ = on; }
};

namespace {

using nlohmann::json;

// Limits on what a scene file may ask of the loader. The shipped scenes are
// far inside them (the largest file is about 33 KB, the deepest nesting 16
// levels, the longest chain of includes and prefabs 4 files).
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;  // one scene, prefab or included file
constexpr int kMaxNesting = kMaxJsonNesting;            // lists and objects inside each other in one file
constexpr std::size_t kMaxFileChain = 16;               // files open at once through includes and prefabs
constexpr std::size_t kMaxReadAhead = 8;                // files parsed ahead on worker threads at once

// Text in single quotes for a message (built in steps: g++ 12 warns wrongly
// about "'" + text + "'").
std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    out.append(text);
    out.push_back('\'');
    return out;
}

// Whether `path` (absolute, normalised) lies inside the folder `dir` (the same).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& dir) {
    auto p = path.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++p) {
        if (d->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *d) return false;
    }
    return true;
}

// An absolute, normalised form of a path whose links are followed as far as
// they exist; the plain absolute form when the system cannot tell.
std::filesystem::path settled(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path out = std::filesystem::weakly_canonical(path, ec);
    if (ec) out = std::filesystem::absolute(path, ec).lexically_normal();
    return out;
}

// An object a message may name: its path is worked out only for the message.
struct ObjectPath {
    const SceneObject* object;
    std::string text() const { return object ? objectPath(object) : std::string(); }
};

struct PendingReference {
    std::string path;
    SceneObject* from;
    std::function<void(SceneObject*)> assign;
    std::string where;  // "file: object 'X': field 'Type.f'" for errors
};

// A field whose value names a data file, read once the whole scene is (FieldInfo::load).
struct PendingLoad {
    Component* component;
    const FieldInfo* field;
    std::string where;  // the file and object that set the field last
};

class SceneReader : public ReferenceResolver {
public:
    SceneReader(Engine& engine, Scene& scene, std::filesystem::path root)
        : engine_(engine), scene_(scene), root_(std::move(root)) {
        // Includes and prefabs may reach the game's asset folder or stay in
        // the folder of the file being loaded (a test's fixtures).
        allowedRoots_.push_back(settled(root_.empty() ? std::filesystem::path(".") : root_));
        if (!engine_.assetDir().empty()) allowedRoots_.push_back(settled(engine_.assetDir()));
    }

    void readFile(const std::filesystem::path& file) {
        const std::filesystem::path where = settledOnce(file);
        chain_.push_back(where);
        const json& doc = parse(file, where);
        if (!doc.is_object()) fail(file, "", "the file must hold a JSON object");
        for (const auto& [key, value] : doc.items())
            if (key != "name" && key != "objects" && key != "comment")
                fail(file, "", "unknown key '" + excerpt(key) + "'");
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) fail(file, "", "'name' must be a string");
            if (scene_.name.empty()) scene_.name = doc["name"].get<std::string>();
        }
        if (doc.contains("objects")) readObjects(doc["objects"], nullptr, file);
        chain_.pop_back();
    }

    void resolveAll() {
        for (PendingReference& ref : pending_) {
            SceneObject* target = lookup(ref.path, ref.from);
            if (!target) throw SceneError(ref.where + ": no object at path '" + excerpt(ref.path) + "'");
            try {
                ref.assign(target);
            } catch (const FieldError& e) {
                throw SceneError(ref.where + ": " + e.what());
            }
        }
    }

    // After the references: an override may have changed the value, so each
    // field is loaded once, with its final value, naming the file that set it.
    void loadAll() {
        for (const PendingLoad& p : loads_) {
            try {
                p.field->load(*p.component);
            } catch (const FieldError& e) {
                throw SceneError(p.where + ": " + e.what());
            }
        }
    }

    void resolve(const std::string& path, std::function<void(SceneObject*)> assign) override {
        pending_.push_back({path, current_, std::move(assign), where()});
    }

private:
    [[noreturn]] static void fail(const std::filesystem::path& file, const std::string& object, const std::string& what) {
        std::string msg = printablePath(file);
        if (!object.empty()) msg += ": object '" + excerpt(object) + "'";
        throw SceneError(msg + ": " + what);
    }
    [[noreturn]] static void fail(const std::filesystem::path& file, ObjectPath object, const std::string& what) {
        fail(file, object.text(), what);
    }

    // The file's document, read and parsed once per load however many
    // prefab instances name it (where: its settled path, the cache's key).
    // A file read ahead is taken from its worker: a bad one fails here, in
    // reading order, as if it had been read now.
    const json& parse(const std::filesystem::path& file, const std::filesystem::path& where) {
        auto cached = parsed_.find(where);
        if (cached != parsed_.end()) return cached->second;
        json doc;
        if (auto ahead = readingAhead_.find(file); ahead != readingAhead_.end()) {
            std::future<json> pending = std::move(ahead->second);
            readingAhead_.erase(ahead);
            doc = pending.get();
        } else {
            doc = parseText(file);
        }
        const json& stored = parsed_.emplace(where, std::move(doc)).first->second;
        readAhead(stored);
        return stored;
    }

    // Notes the files that the document's include and prefab entries name
    // (only those the folder rule of linkedFile lets through), in the order
    // the reader meets them, and starts reading and parsing the first of
    // them on worker threads, at most kMaxReadAhead at a time, so that the
    // reader finds them parsed when it gets to them.
    void readAhead(const json& doc) {
        std::vector<const json*> stack{&doc};
        while (!stack.empty()) {
            const json& value = *stack.back();
            stack.pop_back();
            if (value.is_object())
                for (const char* key : {"include", "prefab"})
                    if (const auto named = value.find(key); named != value.end() && named->is_string())
                        wantAhead(named->get_ref<const std::string&>());
            if (!value.is_structured()) continue;
            const std::size_t first = stack.size();
            for (const json& item : value)
                if (item.is_structured()) stack.push_back(&item);
            std::reverse(stack.begin() + static_cast<long>(first), stack.end());  // the first item is looked at first
        }
        while (readingAhead_.size() < kMaxReadAhead && !wantedAhead_.empty()) {
            std::filesystem::path target = std::move(wantedAhead_.front());
            wantedAhead_.pop_front();
            if (parsed_.count(settledOnce(target))) continue;
#ifdef PARKING_SINGLE_THREAD
            constexpr auto kReadAhead = std::launch::deferred;  // one thread: read when first wanted
#else
            constexpr auto kReadAhead = std::launch::async;
#endif
            auto reading = std::async(kReadAhead, [target] { return parseText(target); });
            readingAhead_.emplace(std::move(target), std::move(reading));
        }
    }

    void wantAhead(const std::string& name) {
        if (name.empty() || name.find('\0') != std::string::npos) return;
        std::filesystem::path target = root_ / std::filesystem::path(name);
        if (readingAhead_.count(target) || !askedAhead_.insert(target).second) return;
        const std::filesystem::path& where = settledOnce(target);
        if (parsed_.count(where)) return;
        if (std::none_of(allowedRoots_.begin(), allowedRoots_.end(), [&](const auto& dir) { return isInside(where, dir); }))
            return;
        wantedAhead_.push_back(std::move(target));
    }

    static json parseText(const std::filesystem::path& file) {
        std::string text, error;
        if (!readTextFile(file, kMaxFileBytes, text, error)) throw SceneError(printablePath(file) + ": " + error);
        if (const long line = lineBeyondNesting(text, kMaxNesting))
            throw SceneError(printablePath(file) + ":" + std::to_string(line) + ": lists and objects nest deeper than " +
                             std::to_string(kMaxNesting) + " levels");
        try {
            return json::parse(text);
        } catch (const json::parse_error& e) {
            const std::size_t upTo = std::min<std::size_t>(e.byte, text.size());
            const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upTo), '\n');
            throw SceneError(printablePath(file) + ":" + std::to_string(line) + ": JSON syntax error: " + excerpt(e.what(), 160));
        } catch (const json::exception& e) {
            // Not a syntax error but still no value: a number beyond a double's range.
            throw SceneError(printablePath(file) + ": unusable JSON: " + excerpt(e.what(), 160));
        }
    }

    // A path's settled form, found once per load (each prefab is named many times).
    const std::filesystem::path& settledOnce(const std::filesystem::path& path) {
        auto it = settledPaths_.find(path);
        if (it == settledPaths_.end()) it = settledPaths_.emplace(path, settled(path)).first;
        return it->second;
    }

    struct LinkedFile {
        std::filesystem::path path;     // as named, below the scene's folder
        std::filesystem::path settled;  // absolute, links followed
    };

    // The file an 'include' or 'prefab' entry names: a path relative to the
    // folder of the scene being loaded that, with links followed, stays
    // inside that folder or the game's asset folder. Refused before anything
    // is opened.
    LinkedFile linkedFile(const json& value, const char* key, const std::filesystem::path& file, ObjectPath objectPath) {
        const std::string what = inQuotes(key);
        if (!value.is_string()) fail(file, objectPath, what + " must be a file path (a string)");
        const std::string name = value.get<std::string>();
        const std::filesystem::path relative(name);
        const std::string shown = inQuotes(printablePath(relative));
        if (name.empty()) fail(file, objectPath, what + " names no file");
        if (name.find('\0') != std::string::npos) fail(file, objectPath, what + " path " + shown + " holds a NUL character");
        // An absolute path (a test's generated scene) is held to the same folders.
        std::filesystem::path target = root_ / relative;
        const std::filesystem::path where = settledOnce(target);
        if (std::none_of(allowedRoots_.begin(), allowedRoots_.end(), [&](const auto& dir) { return isInside(where, dir); }))
            fail(file, objectPath, what + " path " + shown + " leaves the asset folder");
        // One depth limit and one cycle check for includes and prefabs alike.
        if (const auto again = std::find(chain_.begin(), chain_.end(), where); again != chain_.end()) {
            std::string cycle;
            for (auto f = again; f != chain_.end(); ++f) cycle += printablePath(f->filename()) + " -> ";
            fail(file, objectPath, what + " makes a cycle: " + cycle + printablePath(where.filename()));
        }
        if (chain_.size() >= kMaxFileChain)
            fail(file, objectPath, what + " " + shown + ": includes and prefabs nest deeper than " +
                                       std::to_string(kMaxFileChain) + " files");
        std::error_code ec;
        if (!std::filesystem::exists(where, ec))
            fail(file, objectPath, what + " path " + shown + " names a file that is missing (" + printablePath(target) + ")");
        return {std::move(target), where};
    }

    void readObjects(const json& list, SceneObject* parent, const std::filesystem::path& file) {
        if (!list.is_array()) fail(file, parent ? objectPath(parent) : "", "'objects' and 'children' must be lists");
        for (const json& entry : list) readObject(entry, parent, file);
    }

    void readObject(const json& j, SceneObject* parent, const std::filesystem::path& file) {
        const ObjectPath parentPath{parent};
        if (!j.is_object()) fail(file, parentPath, "an object entry must be a JSON object");
        if (j.contains("include")) {
            if (j.size() != 1) fail(file, parentPath, "an include entry holds only 'include'");
            const LinkedFile included = linkedFile(j["include"], "include", file, parentPath);
            // The same objects twice side by side would run every trigger and reward twice.
            const auto [first, isNew] = includedUnder_.try_emplace({parent, included.settled}, file);
            if (!isNew)
                fail(file, parentPath, "'include' " + inQuotes(printablePath(included.path.filename())) +
                                           " is included a second time under the same parent (first by " +
                                           printablePath(first->second) + ")");
            chain_.push_back(included.settled);
            const json& doc = parse(included.path, included.settled);
            if (!doc.is_object() || !doc.contains("objects"))
                fail(included.path, "", "an included file holds {\"objects\": [...]}");
            readObjects(doc["objects"], parent, included.path);
            chain_.pop_back();
            return;
        }
        SceneObject* object;
        if (j.contains("prefab")) {
            const LinkedFile prefabFile = linkedFile(j["prefab"], "prefab", file, parentPath);
            chain_.push_back(prefabFile.settled);
            const json& doc = parse(prefabFile.path, prefabFile.settled);
            const json& prefab = doc.is_object() && doc.contains("object") ? doc["object"] : doc;
            object = build(prefab, parent, prefabFile.path);
            chain_.pop_back();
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
            const bool known =
                std::find_if(std::begin(order), std::end(order), [&name = key](const char* k) { return name == k; }) != std::end(order);
            const bool allowed = (known && (key != "overrides" || isPrefabInstance)) || key == "comment" ||
                                 (key == "prefab" && isPrefabInstance);
            if (!allowed) fail(file, objectPath(&object), "unknown key '" + excerpt(key) + "'");
        }
        for (const char* key : order) {
            const auto found = j.find(key);
            if (found == j.end()) continue;
            const json& value = *found;
            const std::string_view k = key;
            const ObjectPath path{&object};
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
            } catch (const json::exception& e) {
                fail(file, path, "'" + std::string(k) + "': " + excerpt(e.what(), 160));
            }
        }
    }

    void readOverrides(const json& overrides, SceneObject& root, const std::filesystem::path& file) {
        if (!overrides.is_object()) fail(file, objectPath(&root), "'overrides' maps child paths to changes");
        for (const auto& [childPath, change] : overrides.items()) {
            SceneObject* target = childPath.empty() ? &root : root.findChild(childPath);
            if (!target) fail(file, objectPath(&root), "override of a missing child '" + excerpt(childPath) + "'");
            if (!change.is_object()) fail(file, objectPath(target), "an override must be a JSON object");
            json plain;
            for (const auto& [key, value] : change.items()) {
                if (const ComponentType* type = ComponentRegistry::instance().find(key)) {
                    Component* c = target->getComponent(*type);
                    if (!c) fail(file, objectPath(target), "override of a missing component " + excerpt(key));
                    setFields(value, *c, *type, file);
                } else {
                    plain[key] = value;
                }
            }
            if (!plain.is_null()) apply(plain, *target, file, false);
        }
    }

    void readComponent(const json& j, SceneObject& object, const std::filesystem::path& file) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            fail(file, objectPath(&object), "a component needs a \"type\"");
        const std::string& typeName = j["type"].get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        if (!type) fail(file, objectPath(&object), "unknown component type '" + excerpt(typeName) + "'");
        if (!type->create) fail(file, objectPath(&object), "component type '" + typeName + "' cannot be placed in a scene");
        Component& c = object.addComponent(*type);
        setFields(j, c, *type, file, /*skipType=*/true);
    }

    // A component's fields from a JSON object (skipType: the "type" key of
    // a component entry is not a field).
    void setFields(const json& fields, Component& c, const ComponentType& type, const std::filesystem::path& file,
                   bool skipType = false) {
        const ObjectPath path{&c.gameObject()};
        if (!fields.is_object()) fail(file, path, type.name + ": fields must be a JSON object");
        for (const auto& [name, value] : fields.items()) {
            if (name == "enabled") {
                if (!value.is_boolean()) fail(file, path, "'" + type.name + ".enabled' must be true or false");
                SceneFileAccess::setEnabledFlag(c, value.get<bool>());
                continue;
            }
            if (name == "comment" || (skipType && name == "type")) continue;
            const FieldInfo* field = type.findField(name);
            if (!field || field->isStatic) fail(file, path, "unknown field '" + type.name + "." + excerpt(name) + "'");
            current_ = &c.gameObject();
            whereFile_ = &file;
            whereType_ = &type;
            whereField_ = name;
            try {
                field->set(&c, value, *this);
            } catch (const FieldError& e) {
                throw SceneError(where() + ": " + e.what());
            } catch (const json::exception& e) {
                throw SceneError(where() + ": " + excerpt(e.what(), 160));
            }
            if (field->load) {
                auto same = [&](const PendingLoad& p) { return p.component == &c && p.field == field; };
                std::erase_if(loads_, same);
                loads_.push_back({&c, field, where()});
            }
            whereFile_ = nullptr;  // the file may be gone before the next field
        }
    }

    // "file: object 'X': field 'Type.f'" for the field being set, built
    // only when a message or a later step needs it.
    std::string where() const {
        return (whereFile_ ? printablePath(*whereFile_) : std::string("scene")) + ": object '" + excerpt(objectPath(current_)) + "': field '" + whereType_->name +
               "." + whereField_ + "'";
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
    std::vector<PendingLoad> loads_;
    SceneObject* current_ = nullptr;                         // the object of the field being set
    const std::filesystem::path* whereFile_ = nullptr;       // the file setting it
    const ComponentType* whereType_ = nullptr;               // its component type
    std::string whereField_;                                 // its name
    std::map<std::filesystem::path, json> parsed_;           // documents by settled path, parsed once
    std::map<std::filesystem::path, std::future<json>> readingAhead_;  // files being parsed ahead, by the path as named
    std::deque<std::filesystem::path> wantedAhead_;          // files to parse ahead next, in reading order
    std::set<std::filesystem::path> askedAhead_;             // every path ever wanted ahead (each is wanted once)
    std::map<std::filesystem::path, std::filesystem::path> settledPaths_;  // settled() of each path asked
    std::vector<std::filesystem::path> allowedRoots_;  // settled folders includes and prefabs may reach
    std::vector<std::filesystem::path> chain_;         // settled files being read, the outermost first
    std::map<std::pair<const SceneObject*, std::filesystem::path>, std::filesystem::path> includedUnder_;  // (parent, settled include) -> the file that included it first
};

}  // namespace

void readSceneFile(Engine& engine, Scene& scene, const std::filesystem::path& file) {
    SceneReader reader(engine, scene, file.parent_path());
    try {
        reader.readFile(file);
        reader.resolveAll();
        reader.loadAll();
    } catch (const nlohmann::json::exception& e) {
        // A JSON error the reader did not place more exactly.
        throw SceneError(printablePath(file) + ": " + excerpt(e.what(), 160));
    }
}

}  // namespace eng
