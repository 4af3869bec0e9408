/*
 * Resolves click bindings from scene JSON and runs them when a button is pressed. read looks up
 * the component type and operation once and leaves the target to a callback of the reference
 * resolver. run relies on those stored pointers, but checks the target and its component again on
 * each press. press asks canPress once, then runs the bindings and after them the listeners. A
 * binding that fails with a std::exception is logged, and the next one still runs.
 */
#include "platform/ui/button.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene_object.h"

namespace eng {

namespace {
constexpr std::string_view kSetActive = "GameObject.SetActive";

// "Type.Operation" -> the type and the operation, or a FieldError (at load only).
std::pair<const ComponentType*, const OperationInfo*> lookupCall(const std::string& call) {
    // Splits at the last dot, so a type name may contain dots itself: "A.B.Run" gives "A.B" and
    // "Run". A dot at either end would leave one part empty and is rejected.
    const auto dot = call.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
        throw FieldError("'call' must be \"ComponentType.Operation\", got \"" + call + "\"");
    const ComponentType* type = ComponentRegistry::instance().find(std::string_view(call).substr(0, dot));
    if (!type) throw FieldError("unknown component type in \"" + call + "\"");
    const OperationInfo* op = type->findOperation(std::string_view(call).substr(dot + 1));
    if (!op) throw FieldError(type->name + " has no operation \"" + call.substr(dot + 1) + "\"");
    return {type, op};
}
}  // namespace

void FieldValue<ButtonBinding, void>::read(ButtonBinding& v, const nlohmann::json& j, ReferenceResolver& r) {
    if (!j.is_object()) fieldTypeError("a binding {\"target\": path, \"call\": \"Type.Operation\"}", j);
    // Rejecting unknown keys makes a misspelt "arg" fail the load instead of being dropped
    // unnoticed. "comment" is accepted but not stored, so write does not give it back.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "call" && key != "arg" && key != "comment")
            throw FieldError("unknown binding key '" + key + "'");
    if (!j.contains("target") || !j["target"].is_string()) throw FieldError("a binding needs a \"target\" object path");
    if (!j.contains("call") || !j["call"].is_string()) throw FieldError("a binding needs a \"call\"");
    v.call = j["call"].get<std::string>();
    v.hasArg = j.contains("arg");
    if (v.hasArg) {
        // A number written as 2.0 is a float in JSON and is refused here.
        if (!j["arg"].is_number_integer()) fieldTypeError("a whole number for \"arg\"", j["arg"]);
        v.arg = j["arg"].get<int>();
    }
    const ComponentType* type = nullptr;
    // SetActive acts on the object and not on a component, so it skips lookupCall. Its type stays
    // null, which also turns off the component check in the callback below.
    if (v.call == kSetActive) {
        if (!v.hasArg || (v.arg != 0 && v.arg != 1)) throw FieldError("GameObject.SetActive needs \"arg\" 0 or 1");
    } else {
        const auto [t, op] = lookupCall(v.call);
        type = t;
        v.type = t;
        v.operation = op;
        if (op->takesInt && !v.hasArg) throw FieldError("\"" + v.call + "\" needs an \"arg\"");
        if (!op->takesInt && v.hasArg) throw FieldError("\"" + v.call + "\" takes no \"arg\"");
    }
    const std::string call = v.call;
    // The callback holds v by reference, so the binding must keep its address until the resolver
    // has called it; the vector that holds it must not reallocate before then.
    r.resolve(j["target"].get<std::string>(), [&v, type, call](SceneObject* o) {
        v.target = o;
        if (o && type && !o->getComponent(*type))
            throw FieldError("the object '" + objectPath(o) + "' has no " + type->name + " for \"" + call + "\"");
    });
}

nlohmann::json FieldValue<ButtonBinding, void>::write(const ButtonBinding& v) {
    // A binding without a target is still written, with null in its place. "arg" appears only if
    // it was given, so the default 0 is not mistaken for a real argument.
    nlohmann::json j = {{"target", v.target ? nlohmann::json(objectPath(v.target)) : nlohmann::json(nullptr)},
                        {"call", v.call}};
    if (v.hasArg) j["arg"] = v.arg;
    return j;
}

bool Button::canPress() const { return interactable && isActiveAndEnabled(); }

// True means that the press was taken, not that each binding worked. A binding that disables the
// button does not stop the rest, because canPress is not asked again.
bool Button::press() {
    if (!canPress()) return false;
    // Copies: a binding may change this button (or destroy its object).
    const auto bindings = onClick;
    const auto listeners = listeners_;
    for (const ButtonBinding& b : bindings) run(b);
    for (const auto& listener : listeners) listener();
    return true;
}

void Button::run(const ButtonBinding& b) {
    Log& log = engine().log();
    // The object can be destroyed after the load, so a resolved target still needs this test.
    if (!b.target || b.target->destroyed()) {
        log.error("button " + objectPath(&gameObject()) + ": the target of \"" + b.call + "\" is gone");
        return;
    }
    if (b.call == kSetActive) {
        b.target->setActive(b.arg != 0);
        return;
    }
    // Only read fills in type and operation, so a binding built in code with just a target and a
    // call ends here.
    if (!b.type || !b.operation) {
        log.error("button " + objectPath(&gameObject()) + ": \"" + b.call + "\" was not resolved when the scene loaded");
        return;
    }
    // Only the component's type was stored at load, so the component itself is fetched now.
    Component* c = b.target->getComponent(*b.type);
    if (!c) {
        log.error("button " + objectPath(&gameObject()) + ": " + objectPath(b.target) + " has no " + b.type->name);
        return;
    }
    // The operation is the game's code: what it throws is caught and logged here.
    try {
        // b.arg is passed even if the operation takes no int.
        b.operation->call(*c, b.arg);
    } catch (const std::exception& e) {
        log.exception("button " + objectPath(&gameObject()) + ": \"" + b.call + "\": " + e.what(), b.target->name());
    }
}

void Button::addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

void Button::removeAllListeners() { listeners_.clear(); }

// Disabled is tested before pressed, so a button that stops taking presses while held down shows
// disabledTint at once. White leaves the image's colour unchanged, since the tint is multiplied
// with it.
Color Button::tint() const {
    if (!canPress()) return disabledTint;
    if (pressedLook) return pressedTint;
    return {1, 1, 1, 1};
}

// The eng:: is needed: inside the class the plain name would find this method and not the free
// function.
Rect Button::screenRect() const { return eng::screenRect(gameObject()); }

}  // namespace eng

using eng::Button;

EXPORT_COMPONENT(Button, [](eng::TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("pressedTint", &Button::pressedTint);
    t.field("disabledTint", &Button::disabledTint);
    t.field("selectedLook", &Button::selectedLook);  // scripts read where the keyboard is
});
