// Class-level fields in one statement each: the definition with its start
// value, its reset to that value at every program start (so tests can begin
// a fresh program in one process) and, for CLASS_FIELD, its export to
// scripts as Class.Name (`set static`, `expect static`).
//
//   CLASS_FIELD(GamePlayController, Chances, 3);
//   HIDDEN_CLASS_FIELD(AdsManager, _instance, nullptr);  // scripts cannot hold a pointer
//   PROGRAM_FIELD(gearType, kGearDrive);                 // a package's variable, in its namespace
//
// Write them in the .cpp beside the class's EXPORT_COMPONENT, inside the
// class's namespace, with the class's unqualified name. A class-level name
// that refers to a variable a lower room owns (a static reference member)
// is exported with TypeBuilder::staticField instead: the owner resets it.
#pragma once

#include <string>

#include "platform/core/component_type.h"
#include "platform/core/program_start.h"

namespace eng {

template <class T, class M>
bool exportClassField(std::string name, M* variable) {
    classFieldsOf<T>().push_back(staticFieldInfo(std::move(name), variable));
    return true;
}

}  // namespace eng

#define CLASS_FIELD_RESET(Target, ...) eng::addProgramStartReset([] { Target = {__VA_ARGS__}; })

#define HIDDEN_CLASS_FIELD(Class, Name, ...)                                                       \
    decltype(Class::Name) Class::Name{__VA_ARGS__};                                                \
    namespace {                                                                                    \
    [[maybe_unused]] const bool programStart_##Class##_##Name = CLASS_FIELD_RESET(Class::Name, __VA_ARGS__); \
    }                                                                                              \
    static_assert(true)

#define CLASS_FIELD(Class, Name, ...)                                                                 \
    HIDDEN_CLASS_FIELD(Class, Name, __VA_ARGS__);                                                     \
    namespace {                                                                                       \
    [[maybe_unused]] const bool classField_##Class##_##Name = eng::exportClassField<Class>(#Name, &Class::Name); \
    }                                                                                                 \
    static_assert(true)

#define PROGRAM_FIELD(Name, ...)                                                             \
    decltype(Name) Name{__VA_ARGS__};                                                        \
    namespace {                                                                              \
    [[maybe_unused]] const bool programStart_##Name = CLASS_FIELD_RESET(Name, __VA_ARGS__); \
    }                                                                                        \
    static_assert(true)
