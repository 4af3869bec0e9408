/*
 * Stores component descriptions by name and builds each on its first lookup. Registration keeps
 * just the name and a describe function; find() runs that function, which may call find() again
 * for a base type. Finished descriptions live on the heap, so pointers to them stay valid while
 * the entry list grows.
 */
#include "platform/core/component_type.h"

#include <algorithm>

namespace eng {

const FieldInfo* ComponentType::findField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::findOperation(std::string_view operation) const {
    for (const OperationInfo& o : operations)
        if (o.name == operation) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    // Being made on the first call, the registry is ready for registrations that run during static
    // initialisation of other files.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(std::string name, Describe describe) {
    entries_.push_back({std::move(name), std::move(describe), nullptr, false});
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name != name) continue;
        if (!entries_[i].type) {
            // A set flag without a finished type means the describe function has come back to its
            // own name, directly or through a base; without the throw the recursion would not end.
            if (entries_[i].building) throw std::logic_error("component type inherits from itself: " + entries_[i].name);
            entries_[i].building = true;
            auto type = std::make_unique<ComponentType>();
            type->name = entries_[i].name;
            entries_[i].describe(*type);  // may look up a base type, so index again below
            entries_[i].type = std::move(type);
            entries_[i].building = false;
        }
        return entries_[i].type.get();
    }
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::all() {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    std::vector<const ComponentType*> out;
    // Going through find() builds the descriptions nobody has asked for yet.
    for (const std::string& n : names) out.push_back(find(n));
    return out;
}

}  // namespace eng
