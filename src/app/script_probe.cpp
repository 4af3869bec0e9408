/*
 * Makes operation calls and input visible to whatever reads the component's fields and the log.
 * Increment and Add alter the counter and end in changed, which writes the log line and refreshes
 * the optional display; Fail and Quit touch no field. Once per tick, update overwrites the
 * snapshot fields and adds to the running counters. The export block at the end ties names to
 * members, which is how a script's "ScriptProbe.count" or a call by name finds them.
 */
#include "app/script_probe.h"

#include <stdexcept>

#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/ui/text.h"
#include "vehicle/drive_input.h"

namespace app {

// Add leaves this alone, so it counts Increment calls, not the sum of the counts: one Increment
// and Add(5) on a new probe give count 6 but raise total by 1.
CLASS_FIELD(ScriptProbe, total, 0);

void ScriptProbe::Increment() {
    ++count;
    ++total;
    changed("Increment");
}

void ScriptProbe::Add(int amount) {
    count += amount;
    changed("Add");
}

// ScriptRunner's call command catches this and puts the message into the line's error.
void ScriptProbe::Fail() { throw std::runtime_error("ScriptProbe " + label + " was asked to fail"); }

void ScriptProbe::Quit() {
    engine().log().info("ScriptProbe " + label + " Quit");
    engine().requestQuit(0);
}

void ScriptProbe::changed(const char* what) {
    engine().log().info("ScriptProbe " + label + " " + what + ": count " + std::to_string(count));
    if (display) display->text = "count " + std::to_string(count);
}

void ScriptProbe::update() {
    const eng::Input& in = engine().input();
    ++frames;
    if (in.backReleased()) ++backPresses;
    if (in.focusLost()) ++focusLosses;
    if (in.keyHeld(watchKey)) ++keyFrames;
    pointerHeld = in.pointerHeld(0);
    pointerPosition = in.pointerPosition();
    touchCount = in.touchCount();
    // The count is tested first because front() on an empty list is undefined.
    firstTouchPhase = touchCount > 0 ? static_cast<int>(in.touches().front().phase) : -1;
    firstTouchPosition = touchCount > 0 ? in.touches().front().position : eng::Vec2{0, 0};
    const vehicle::DriveInput* drive = vehicle::heldDrive(engine());
    // No held drive gives a null pointer, read here as both controls at 0.
    gas = drive ? drive->gas : 0;
    steer = drive ? drive->steer : 0;
    screenWidth = engine().screenWidth();
    screenHeight = engine().screenHeight();
}

}  // namespace app

using app::ScriptProbe;
EXPORT_COMPONENT(ScriptProbe, [](eng::TypeBuilder<ScriptProbe>& t) {
    t.field("label", &ScriptProbe::label);
    t.field("count", &ScriptProbe::count);
    t.field("target", &ScriptProbe::target);
    t.field("targets", &ScriptProbe::targets);
    t.field("display", &ScriptProbe::display);
    t.field("watchKey", &ScriptProbe::watchKey);
    t.field("frames", &ScriptProbe::frames);
    t.field("backPresses", &ScriptProbe::backPresses);
    t.field("focusLosses", &ScriptProbe::focusLosses);
    t.field("keyFrames", &ScriptProbe::keyFrames);
    t.field("pointerHeld", &ScriptProbe::pointerHeld);
    t.field("pointerPosition", &ScriptProbe::pointerPosition);
    t.field("touchCount", &ScriptProbe::touchCount);
    t.field("firstTouchPhase", &ScriptProbe::firstTouchPhase);
    t.field("firstTouchPosition", &ScriptProbe::firstTouchPosition);
    t.field("gas", &ScriptProbe::gas);
    t.field("steer", &ScriptProbe::steer);
    t.field("screenWidth", &ScriptProbe::screenWidth);
    t.field("screenHeight", &ScriptProbe::screenHeight);
    t.operation("Increment", &ScriptProbe::Increment);
    t.operation("Add", &ScriptProbe::Add);
    t.operation("Fail", &ScriptProbe::Fail);
    t.operation("Quit", &ScriptProbe::Quit);
});
