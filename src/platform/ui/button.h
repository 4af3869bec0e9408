// A button widget: pressing it runs its click bindings (set in the scene)
// and its listeners (added by code), in that order.
//
// In scene files:
//   { "type": "Button", "onClick": [
//       { "target": "KatoCanvas", "call": "CanvasController.OnPause" },
//       { "target": "Panel/Chooser", "call": "LevelSelection.SelectLevel", "arg": 3 },
//       { "target": "Panel/Settings", "call": "GameObject.SetActive", "arg": 0 } ] }
// "call" names a component type and one of its operations; "arg" is given
// exactly when the operation takes an int. "GameObject.SetActive" (arg 0
// or 1) switches the target object itself. A wrong name is a load error:
// the names are resolved once, when the scene loads, and a press only calls.
//
// A press counts only while the button is interactable, enabled and its
// object active in the hierarchy. The pointer presses a button through
// dispatchPointerToButtons (ui_input.h), the keyboard through
// dispatchKeysToButtons (key_navigation.h); scripts call press() directly.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/field_value.h"
#include "platform/core/math.h"

namespace eng {

class SceneObject;

struct ComponentType;
struct OperationInfo;

// One click binding, resolved when the scene loads: a press looks nothing up.
struct ButtonBinding {
    SceneObject* target = nullptr;  // the object whose component is called; null once it is destroyed
    std::string call;                          // "ComponentType.Operation", as written
    bool hasArg = false;                       // "arg" was given
    int arg = 0;                               // the int the operation takes (0 or 1 for GameObject.SetActive)
    const ComponentType* type = nullptr;       // the component type called; null for GameObject.SetActive
    const OperationInfo* operation = nullptr;  // its operation; null for GameObject.SetActive
};

template <>
struct FieldValue<ButtonBinding, void> {  // scene files: {"target": "Path", "call": "Type.Operation", "arg": 1}
    static constexpr bool isReference = true;  // the target is an object path, resolved at the end of the load
    static void read(ButtonBinding& v, const nlohmann::json& j, ReferenceResolver& r);  // resolves the call's type and operation now; throws FieldError when unknown
    static nlohmann::json write(const ButtonBinding& v);  // the same shape as read takes
    static SceneObject* object(const ButtonBinding& v, int) { return v.target; }  // the target, for the walk over references
    static void forget(ButtonBinding& v, const DyingSet& dying) { FieldValue<SceneObject*>::forget(v.target, dying); }  // a freed target becomes null
};

// Pressed by a pointer released inside it, by the keyboard's selection or by an ActionButton's key; the Image
// on its object shows the tints.
class Button : public Component {
public:
    bool interactable = true;                        // takes presses
    std::vector<ButtonBinding> onClick;              // the scene's bindings, run in order
    // How the renderer tints the button's image: multiplied with the Image colour.
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // while it takes no presses

    // Runs the bindings, then the listeners; false when the button does not
    // take presses now. A binding whose target is gone logs an error.
    bool press();
    bool canPress() const;                           // interactable, enabled, active in the hierarchy
    void addListener(std::function<void()> listener);  // runs after the bindings on every press
    void removeAllListeners();                         // the code's listeners only; the bindings stay

    bool pressedLook = false;                        // the pointer is held down on it (drawn darker)
    bool selectedLook = false;                       // the keyboard's selection is on it (drawn with a ring)
    Color tint() const;                              // the tint to draw with now
    Rect screenRect() const;                         // bottom-left origin pixels

private:
    void run(const ButtonBinding& binding);          // one binding; failures are logged, never thrown
    std::vector<std::function<void()>> listeners_;    // added by code
};

}  // namespace eng
