// [SECTION] The store
// [SECTION] Test set-up
// [SECTION] The stand-in ad networks and the log
#include <map>
#include <string>

#include "app/script_context.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"

namespace app::script {

using nlohmann::json;

// [SECTION] The store

void ScriptContext::cmdStore(const Line& l) {
    eng::ProgressStore& store = engine.store();
    // Saving is a command of its own: the set branch below changes the store without calling
    // save().
    if (l.size() == 2 && l[1] == "save") {
        store.save();
        return;
    }
    // Both remaining forms need the type word and a key, which is why l[3] can be read before it
    // is known whether this is a set or a get.
    if (l.size() < 4 || (l[2] != "int" && l[2] != "string")) throw UsageError();
    const bool isInt = l[2] == "int";
    const std::string& key = l[3];
    if (l[1] == "set") {
        if (l.size() < 5) throw UsageError();
        if (isInt) {
            // An int value is exactly one word, as in `store set int coins 5`. A string may take
            // more words, so text() gets the line from word 4 on.
            if (l.size() != 5) throw UsageError();
            store.setInt(key, integer(l[4], "an int value"));
        } else {
            store.setString(key, text(l, 4));
        }
    } else if (l[1] == "get" && l.size() == 4) {
        // dump() puts the string in quotes and escapes it, so an empty value still shows as "" and
        // a line break cannot split the result.
        say(l, key + " = " + (isInt ? std::to_string(store.getInt(key)) : json(store.getString(key)).dump()));
    } else {
        throw UsageError();
    }
}

// [SECTION] Test set-up

void ScriptContext::cmdTeleport(const Line& l) {
    if (l.size() < 3) throw UsageError();
    eng::SceneObject& o = lookup.object(l[1]);
    eng::Vec3 p;
    // Index where the optional yaw would stand. `teleport Car to Gate 90` has five words, so word
    // 4 is the yaw; without the 90 the size is 4 and the check below finds none.
    std::size_t yawAt;
    if (l[2] == "to") {
        if (l.size() != 4 && l.size() != 5) throw UsageError();
        // Only the position is taken from the target object, not its rotation.
        p = lookup.object(l[3]).transform().position();
        yawAt = 4;
    } else {
        if (l.size() != 5 && l.size() != 6) throw UsageError();
        p = {static_cast<float>(number(l[2], "x")), static_cast<float>(number(l[3], "y")),
             static_cast<float>(number(l[4], "z"))};
        yawAt = 5;
    }
    // A given yaw replaces the whole rotation, with the other two angles set to 0. Without one the
    // object keeps the rotation it had.
    if (yawAt < l.size())
        o.transform().setPositionAndRotation(p, eng::fromEuler({0, static_cast<float>(number(l[yawAt], "the yaw")), 0}));
    else
        o.transform().setPosition(p);
    // A teleported body arrives at rest.
    if (auto* body = o.getComponent<eng::Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

// The main camera leaves whatever drives it (the chase camera and its
// helpers are switched off) and looks from a fixed pose: a view from
// above for pictures of a whole course.
void ScriptContext::cmdCamera(const Line& l) {
    if (l.size() != 6) throw UsageError();
    eng::Camera* camera = eng::Camera::mainCamera(engine);
    if (!camera) throw ScriptError("no main camera (an active object tagged MainCamera with a Camera)");
    // This reaches only components on the camera's own object, and nothing in this command enables
    // them again. The pointer comparison keeps the Camera itself on.
    for (const auto& c : camera->gameObject().components())
        if (c.get() != camera) c->setEnabled(false);
    const eng::Vec3 p{static_cast<float>(number(l[1], "x")), static_cast<float>(number(l[2], "y")),
                      static_cast<float>(number(l[3], "z"))};
    const float pitch = static_cast<float>(number(l[4], "the pitch"));
    const float yaw = static_cast<float>(number(l[5], "the yaw"));
    camera->transform().setPositionAndRotation(p, eng::fromEuler({pitch, yaw, 0}));
}

// Writes a static field or a component's field through lookup. The value starts right after the
// member name, so its position depends on whether an object was named.
void ScriptContext::cmdSet(const Line& l) {
    if (l.size() < 4) throw UsageError();
    if (l[1] == "static") {
        lookup.set(lookup.staticField(l[2]), value(l, 3));
    } else if (l[1] == "field") {
        // The object is optional. In `set field Car Motor.speed 5` the member is word 3 and the
        // value starts at word 4; without an object both move one to the left and componentField()
        // gets null.
        const bool hasObject = objectGiven(l, 2);
        const std::size_t memberAt = hasObject ? 3 : 2;
        // The size check at the top is not enough when an object is named: `set field Car
        // Motor.speed` has four words but no value, and 3 + 1 >= 4 rejects it here.
        if (memberAt + 1 >= l.size()) throw UsageError();
        lookup.set(lookup.componentField(hasObject ? &l[2] : nullptr, l[memberAt]), value(l, memberAt + 1));
    } else {
        throw UsageError();
    }
}

// [SECTION] The stand-in ad networks and the log

void ScriptContext::cmdAds(const Line& l) {
    eng::sdk::OutsideServices& services = engine.outside();
    if (l.size() == 3 && (l[1] == "fill" || l[1] == "errors" || l[1] == "autoclose")) {
        if (l[2] != "on" && l[2] != "off") throw UsageError();
        const bool on = l[2] == "on";
        if (l[1] == "fill") services.setFill(on);
        else if (l[1] == "errors") services.setRaiseErrors(on);
        else services.setCloseAtOnce(on);
        return;
    }
    if (l.size() == 3 && l[1] == "cap") {
        const double seconds = number(l[2], "the cap");
        if (seconds < 0) throw ScriptError("the cap is 0 (off) or more seconds, not " + l[2]);
        services.setCapSeconds(seconds);
        return;
    }
    static const std::map<std::string, eng::sdk::AdAction> kActions{{"finish", eng::sdk::AdAction::Finish},
                                                                     {"skip", eng::sdk::AdAction::Skip},
                                                                     {"fail", eng::sdk::AdAction::Fail},
                                                                     {"close", eng::sdk::AdAction::Close}};
    // A line that is not two words long gets end() too, so the one check below rejects both an
    // unknown action and a wrong word count, such as `ads finish now`.
    const auto action = l.size() == 2 ? kActions.find(l[1]) : kActions.end();
    if (action == kActions.end()) throw UsageError();
    // The network answers on its own thread: the ad's end reaches the game in the next frame.
    if (!services.act(action->second)) throw ScriptError("no advertisement covers the screen");
}

// Remembers the current place in the log under a name, using the same kind of serial that cmdScene
// passes to linesSince(). Marking a name again replaces its earlier place.
void ScriptContext::cmdMark(const Line& l) {
    if (l.size() != 2) throw UsageError();
    logMarks[l[1]] = engine.log().nextSerial();
}

}  // namespace app::script
