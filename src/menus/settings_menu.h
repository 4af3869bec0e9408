// The settings panel, opened from the main menu and the pause menu: three
// volume sliders (master, effects, engine; dragged with the pointer, or
// stepped by their - and + buttons), the six graphics quality levels, the
// steering chooser (SteeringControlSelection on its own row), the frame-rate
// cap of the window (30, 60, 120 or none), a button to
// the key bindings screen and BACK. Every change is saved and applied at
// once (GameSettings). While the panel is open the keyboard moves between
// its buttons, in the gameplay scene too, and Escape (the Back key) closes
// the bindings screen, then the panel (on the main menu the same press
// opens the exit box, as Back does everywhere there). The medium rectangle ad, which
// both menus show at the bottom left, is hidden while the panel is open.
#pragma once

#include <cstdint>
#include <vector>

#include "menus/navigation_switch.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace eng

class GameSettings;

class SettingsMenu : public eng::Component {
public:
    std::vector<eng::Slider*> volumeSliders;   // master, effects, engine; 0..100
    std::vector<eng::Text*> volumeTexts;       // the percent beside each
    std::vector<eng::Image*> qualityButtons;   // Very Low .. Ultra, in order
    eng::Text* qualityText = nullptr;          // what the lit level means
    std::vector<eng::Image*> frameRateButtons; // the frame-rate caps, as in frameRates
    std::vector<int> frameRates{30, 60, 120, 0};  // each button's cap in frames a second; 0 uncapped
    eng::Image* autoButton = nullptr;          // "Auto": the game chooses the level from its frame times
    eng::SceneObject* keysScreen = nullptr;    // the key bindings screen (RebindMenu)
    eng::Color normalColor{0.169f, 0.227f, 0.302f, 1}; // a quality button not chosen
    eng::Color chosenColor{0.122f, 0.435f, 0.82f, 1}; // the quality in use
    int volumeStep = 10;                        // what - and + move, in percent
    static bool open;                           // a settings panel is shown

    void VolumeDown(int which);  // 0 master, 1 effects, 2 engine
    void VolumeUp(int which);
    void SetQuality(int level);  // 0..5; -1: Auto, no level stored
    void SetFrameRateCap(int fps);  // frames a second where the display does not pace them; 0 uncapped
    void OpenKeys();             // the key bindings screen, over the panel
    void Back();                 // closes the panel

    void onEnable() override;    // shows the stored settings; the keyboard navigates
    void onDisable() override;
    void update() override;      // slider drags and the Back key

private:
    void setVolume(int which, int percent);   // saves, applies, shows
    void show(const GameSettings& settings);  // the widgets as the settings say
    static int& volumeOf(GameSettings& settings, int which);

    int dragging_ = -1;                         // the slider the pointer holds
    std::uint64_t shownAuto_ = 0;               // the quality version the panel last showed under "Auto"; 0: not showing it
    NavigationSwitch navigation_;
};
