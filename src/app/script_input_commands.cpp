// [SECTION] Operations and widgets
// [SECTION] Input
#include <algorithm>
#include <optional>
#include <vector>

#include "app/script_context.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace app::script {

namespace {

// Reads x and y from words i and i + 1, which must be the last two of the line. The count is
// checked first, so neither read can run past the tokens.
eng::Vec2 position(const Line& l, std::size_t i) {
    if (i + 2 != l.size()) throw UsageError();
    return {static_cast<float>(number(l[i], "x")), static_cast<float>(number(l[i + 1], "y"))};
}

}  // namespace

// [SECTION] Operations and widgets

void ScriptContext::cmdCall(const Line& l) {
    if (l.size() < 2 || l.size() > 4) throw UsageError();
    // The object is optional: "call Type.op 3" has the operation at word 1, because "3" is no
    // member name, and "call Object Type.op 3" has it at word 2. The argument, if given, follows
    // the operation.
    const bool hasObject = objectGiven(l, 1);
    const std::size_t memberAt = hasObject ? 2 : 1;
    if (memberAt >= l.size()) throw UsageError();
    std::string typeName, opName;
    std::optional<int> index;
    splitMember(l[memberAt], typeName, opName, index);
    if (index) throw ScriptError("an operation takes no index");
    const eng::ComponentType& type = lookup.componentType(typeName);
    // Without an object the operation runs on the first component of the type in the loaded
    // scenes.
    eng::Component& c = hasObject ? lookup.componentOn(lookup.object(l[1]), type) : lookup.firstComponent(type);
    const eng::OperationInfo* op = type.findOperation(opName);
    if (!op) throw ScriptError(type.name + " has no public operation '" + opName + "'");
    const bool argGiven = memberAt + 1 < l.size();
    // An argument must be given exactly when the operation takes one, so a forgotten number is
    // reported rather than passed as 0. The 0 below goes to operations that take none.
    if (op->takesInt && !argGiven) throw ScriptError(type.name + "." + opName + " takes an int argument");
    if (!op->takesInt && argGiven) throw ScriptError(type.name + "." + opName + " takes no argument");
    const int arg = argGiven ? integer(l[memberAt + 1], "the argument") : 0;
    // Exceptions derived from std::exception are turned into a ScriptError that names the
    // operation, so the script reports them like its other errors.
    try {
        op->call(c, arg);
    } catch (const std::exception& e) {
        throw ScriptError(type.name + "." + opName + " failed: " + e.what());
    }
}

void ScriptContext::cmdClick(const Line& l) {
    if (l.size() != 2) throw UsageError();
    eng::SceneObject& o = lookup.object(l[1]);
    auto* button = o.getComponent<eng::Button>();
    if (!button) throw ScriptError("the object '" + eng::objectPath(&o) + "' has no Button");
    // A refused press is reported with say and is not an error here; a missing object or Button
    // is.
    if (!button->press()) say(l, "the button does not take presses now; nothing happened");
}

// [SECTION] Input

void ScriptContext::cmdKey(const Line& l) {
    eng::Input& in = engine.input();
    // "back" is special as the sole word after the command. With "down" or "up" behind it, it goes
    // to keyDown or keyUp like another key name.
    if (l.size() == 2 && l[1] == "back") {
        in.pressBack();
    } else if (l.size() == 2) {
        in.keyDown(l[1]);
        // A tap sends the key down now and notes it in tappedKeys; unlike the "down" form, which
        // leaves no such note, it is not released in this method.
        tappedKeys.push_back(l[1]);
    } else if (l.size() == 3 && l[2] == "down") {
        in.keyDown(l[1]);
    } else if (l.size() == 3 && l[2] == "up") {
        in.keyUp(l[1]);
    } else {
        throw UsageError();
    }
}

void ScriptContext::cmdFocus(const Line& l) {
    if (l.size() != 2 || l[1] != "lost") throw UsageError();
    engine.input().loseFocus();  // as the window does when another window takes the focus
}

void ScriptContext::cmdPointer(const Line& l) {
    if (l.size() < 2) throw UsageError();
    eng::Input& in = engine.input();
    // The coordinates are read before the action word is looked at, so a wrong word count or a bad
    // number fails before the input is touched.
    const eng::Vec2 p = position(l, 2);
    if (l[1] == "down") in.pointerDown(0, p);
    else if (l[1] == "move") in.pointerMove(p);
    else if (l[1] == "up") in.pointerUp(0, p);
    else throw UsageError();
}

void ScriptContext::cmdTouch(const Line& l) {
    if (l.size() != 5) throw UsageError();
    const int id = integer(l[1], "the touch id", 0, 99);
    const eng::Vec2 p = position(l, 3);
    // The edits are made on a local list that setTouches hands back whole at the end. An error on
    // the way therefore leaves the engine's touches as they were.
    std::vector<eng::Touch> touches = engine.input().touches();
    auto it = std::find_if(touches.begin(), touches.end(), [id](const eng::Touch& t) { return t.fingerId == id; });
    const std::string& phase = l[2];
    if (phase == "began") {
        // An id may begin again once its touch has ended or been cancelled. The old entry is
        // erased first, so that the new one does not share its id with it.
        if (it != touches.end() && it->phase != eng::TouchPhase::Ended && it->phase != eng::TouchPhase::Canceled)
            throw ScriptError("touch " + l[1] + " is already down");
        if (it != touches.end()) touches.erase(it);
        touches.push_back({id, eng::TouchPhase::Began, p, {0, 0}});
    } else if (phase == "moved" || phase == "stationary" || phase == "ended" || phase == "canceled") {
        if (it == touches.end()) throw ScriptError("touch " + l[1] + " is not down");
        // The delta must be taken before the position is overwritten: from (10, 20) to (15, 18) it
        // is (5, -2). This holds for the ending phases too, which also carry a position.
        it->deltaPosition = p - it->position;
        it->position = p;
        it->phase = phase == "moved" ? eng::TouchPhase::Moved
                  : phase == "stationary" ? eng::TouchPhase::Stationary
                  : phase == "ended" ? eng::TouchPhase::Ended
                                     : eng::TouchPhase::Canceled;
    } else {
        throw UsageError();
    }
    engine.input().setTouches(std::move(touches));
}

void ScriptContext::cmdDrive(const Line& l) {
    if (l.size() == 2 && l[1] == "off") {
        // The held values are cleared along with the release, so a later drive line does not bring
        // back old ones.
        drive = {};
        vehicle::releaseDrive(engine);
        return;
    }
    // The command and its name-value pairs make an odd number of words; an even count means that a
    // name lacks its value.
    if (l.size() < 3 || l.size() % 2 == 0) throw UsageError();
    // Starting from the held values keeps the controls that this line does not name: after "drive
    // gas 1", "drive steer 0.5" still has gas at 1. Working on a copy means that a bad pair later
    // in the line changes nothing.
    vehicle::DriveInput d = drive;
    for (std::size_t i = 1; i + 1 < l.size(); i += 2) {
        const float v = static_cast<float>(number(l[i + 1], l[i].c_str()));
        const bool isSteer = l[i] == "steer";
        if ((isSteer && (v < -1 || v > 1)) || (!isSteer && (v < 0 || v > 1)))
            throw ScriptError(l[i] + (isSteer ? " goes from -1 to 1" : " goes from 0 to 1"));
        if (l[i] == "gas") d.gas = v;
        else if (l[i] == "brake") d.brake = v;
        else if (l[i] == "handbrake") d.handbrake = v;
        else if (isSteer) d.steer = v;
        else throw ScriptError("unknown control '" + l[i] + "': use gas, brake, handbrake or steer");
    }
    drive = d;
    vehicle::holdDrive(engine, drive);
}

}  // namespace app::script
