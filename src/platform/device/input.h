// Input as the game reads it, one frame at a time: touches, the primary
// pointer, pointer motion, the scroll wheel, the Back key, the
// accelerometer, the keyboard, the gamepad, the window's focus and the
// key bindings. A backend (the window, or the script runner) fills it
// before each frame; edges last exactly one frame.
//
// Controls are named: keys by their lower-case names ("up", "w", "space",
// "escape"), gamepad buttons as keys named "pad a", "pad b", "pad x",
// "pad y", "pad back", "pad start", "pad left shoulder", "pad dpad left",
// "pad left stick" (pressed in), ... and the
// gamepad's analog halves as values 0..1: "pad left trigger",
// "pad right trigger", "pad left stick left|right|up|down" (and the right
// stick's). An analog control counts as held from half way.
//
// Positions are pixels with the origin at the bottom left, y upward.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"
#include "platform/device/input_bindings.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };  // a finger's state this frame

struct Touch {  // one finger on the screen this frame
    int fingerId = 0;  // stays the same while the finger is down
    TouchPhase phase = TouchPhase::Began;  // what the finger did this frame
    Vec2 position{0, 0};  // pixels, bottom-left origin
    Vec2 deltaPosition{0, 0};  // pixels moved since the last frame
};

class Input {  // the player's input for the current frame: touches, pointer, keys and tilt
public:
    // Reading, by the game.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }  // the touches down this frame
    bool pointerHeld(int button = 0) const { return button >= 0 && button < 3 && held_[button]; }        // held now
    bool pointerPressed(int button = 0) const { return button >= 0 && button < 3 && pressed_[button]; }  // went down this frame
    bool pointerReleased(int button = 0) const { return button >= 0 && button < 3 && released_[button]; }// went up this frame
    Vec2 pointerPosition() const { return pointer_; }  // pixels, origin at the bottom left
    // "Mouse X", "Mouse Y" (pointer motion), "Mouse ScrollWheel"; "Horizontal"
    // (steer right minus steer left) and "Vertical" (gas minus brake) through the bindings.
    float axis(std::string_view name) const;
    bool backReleased() const { return back_; }   // the Back key (Escape) went up this frame
    Vec3 acceleration() const { return acceleration_; }  // device tilt in g; (0, 0, -1) when lying flat, face up
    bool keyHeld(std::string_view key) const;     // "up", "down", "left", "right", "w", "a", "s", "d", "space", ...
    bool keyPressed(std::string_view key) const;  // went down this frame
    bool keyReleased(std::string_view key) const; // went up this frame
    float control(std::string_view name) const;   // 0..1: an analog control's value, else 1 while the key is held
    bool controlPressed(std::string_view name) const;   // went down (an analog one: past half way) this frame
    bool controlReleased(std::string_view name) const;  // went up this frame
    std::vector<std::string> pressedControls() const;   // every control that went down this frame
    bool focusLost() const { return focusLost_; } // the window lost the focus this frame

    // The bindings, and the actions through them (input_bindings.h).
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }  // the same, to read
    float action(std::string_view name) const { return bindings_.value(*this, name); }           // 0..1
    bool actionPressed(std::string_view name) const { return bindings_.pressed(*this, name); }    // one of its controls went down this frame
    bool actionReleased(std::string_view name) const { return bindings_.released(*this, name); }  // one of them went up this frame

    // Feeding, by a backend. Call between frames.
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void pointerDown(int button, Vec2 position);  // buttons 0..2; a press edge only when it was up
    void pointerUp(int button, Vec2 position);  // a release edge only when it was held
    void pointerMove(Vec2 position);              // also feeds the motion axes
    void scroll(float amount) { scroll_ += amount; }  // adds to this frame's "Mouse ScrollWheel" axis
    void pressBack() { back_ = true; }  // the Back key went up: backReleased() this frame
    void setAcceleration(Vec3 a) { acceleration_ = a; }  // the tilt in g, held until changed
    void keyDown(const std::string& key);  // a press edge only when it was up
    void keyUp(const std::string& key);  // a release edge only when it was held
    void setControlValue(const std::string& name, float value);  // an analog control, 0..1, held until changed
    void loseFocus();                             // the window lost the focus: every key and control lets go
    void setAxisOverride(const std::string& name, float value);  // holds an axis at a value (scripts, gamepads)
    void endFrame();                              // clears this frame's edges and motion

    static constexpr float kPointerAxisScale = 0.1f;  // motion axes per pixel moved
    static constexpr float kAnalogHeld = 0.5f;        // an analog control is held from here

private:
    std::vector<Touch> touches_;  // as the backend last set them
    bool held_[3]{}, pressed_[3]{}, released_[3]{};  // per pointer button: state and this frame's edges
    Vec2 pointer_{0, 0};  // pixels, bottom-left origin
    Vec2 motion_{0, 0};  // pixels moved this frame, for the motion axes
    float scroll_ = 0;  // the "Mouse ScrollWheel" axis this frame (the backend scales the wheel's notches)
    bool back_ = false;  // see backReleased()
    Vec3 acceleration_{0, 0, -1};  // see acceleration()
    std::unordered_set<std::string> keysHeld_, keysPressed_, keysReleased_;  // held now; went down, went up this frame
    struct Analog {  // one analog control: a trigger or a stick half
        std::string name;  // as the backend names it: "pad right trigger"
        float value = 0, previous = 0;  // now, and at the end of the last frame
    };
    std::vector<Analog> analog_;  // every analog control ever set, in the order they came
    const Analog* findAnalog(std::string_view name) const;  // null for a control never set
    bool focusLost_ = false;  // see focusLost()
    InputBindings bindings_;  // see bindings()
    std::vector<std::pair<std::string, float>> axisOverrides_;  // axes held at a value, by name
};

}  // namespace eng
