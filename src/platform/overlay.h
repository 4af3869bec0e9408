// The immediate-mode drawing overlay that components use from onGUI.
// (Placeholder; filled in with the widgets work.)
#pragma once

namespace eng {

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void beginFrame(int screenWidth, int screenHeight) = 0;
    virtual void endFrame() = 0;
};

class RecordingOverlay : public Overlay {
public:
    void beginFrame(int, int) override {}
    void endFrame() override {}
};

}  // namespace eng
