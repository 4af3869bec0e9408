// A small component with no part in the game, for trying out automation
// scripts and testing the script runner: it counts calls, holds references
// for path look-ups, and records what it saw of the input each frame.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace app {

class ScriptProbe : public eng::Component {
public:
    // Designer fields.
    std::string label = "probe";              // named in its log lines
    int count = 0;                            // raised by Increment and Add
    eng::SceneObject* target = nullptr;       // any object, for "@ScriptProbe.target"
    std::vector<eng::SceneObject*> targets;   // for "@ScriptProbe.targets[i]"
    eng::Text* display = nullptr;             // when set, shows "count N" after every change
    std::string watchKey = "space";           // the key counted in keyFrames

    static int total;                         // increments of every probe since the program started

    // What the probe saw in its last per-frame tick.
    int frames = 0;                           // per-frame ticks so far
    int backPresses = 0;                      // frames in which the Back key went up
    int focusLosses = 0;                      // frames in which the window lost the focus
    int keyFrames = 0;                        // frames in which watchKey was held
    bool pointerHeld = false;
    eng::Vec2 pointerPosition{0, 0};          // bottom-left origin pixels
    int touchCount = 0;
    int firstTouchPhase = -1;                 // eng::TouchPhase of the first touch, -1 with none
    eng::Vec2 firstTouchPosition{0, 0};
    float gas = 0;                            // the scripted drive input, 0 when none
    float steer = 0;
    int screenWidth = 0;                      // the screen size it saw
    int screenHeight = 0;

    void Increment();                         // count + 1, total + 1, and a log line
    void Add(int amount);                     // count + amount, and a log line
    void Fail();                              // throws, as a broken operation would
    void Quit();                              // asks the program to end, as an exit button does

    void update() override;

private:
    void changed(const char* what);
};

}  // namespace app
