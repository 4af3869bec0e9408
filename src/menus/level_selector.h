// The level selection (scene 2): two pages of twelve level buttons with
// their lock markers. The first visit unlocks level 1; every visit opens on
// the page that holds the newest unlocked level, whose button pulses every
// 0.3 s. Choosing an unlocked level stores it as "level", shows the
// objective panel while an interstitial is offered, and loads the gameplay
// scene 1.2 s later; locked levels are refused silently. Back (the key
// while the pages show, or the back button) returns to the showroom.
//
// A stored "UnlockedLevel" above the number of buttons unlocks every button
// and pulses the last one; the stored value itself is left as it is. One
// below 1 is read as a first run: 1 is written (with a warning when the
// value was negative, which only damage makes), so level 1 stays playable.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace eng {
class Button;
class SceneObject;
class Text;
}  // namespace eng

class LevelSelector : public eng::Component {
public:
    // Designer fields, in the order the designers see them.
    std::vector<eng::SceneObject*> Locks;     // entry i: the lock over level i + 1's button
    std::vector<eng::Button*> ButtonsAll;     // entry i: the button of level i + 1
    eng::SceneObject* Objective = nullptr;     // shown between the choice and the gameplay scene
    eng::SceneObject* LevelSelection = nullptr; // the panel holding the pages
    std::vector<eng::SceneObject*> Panels;    // the pages, page n at entry n - 1
    int CurrentPanel = 1;                     // the page shown, counted from 1
    static std::string abc;                   // the objective text
    eng::Text* AutoText = nullptr;            // where autostringfn types abc
    std::vector<std::string> LevelObjectives; // entry i: what is new on level i + 1, one short line
    eng::Text* NewInLevel = nullptr;          // the objective panel's line for the chosen level

    void Goto_Level_X(int Target_Level);  // level buttons: play that level, when unlocked
    void GoToPrevScene();                 // back button: the showroom (this index - 1)
    void NextPanel();                     // the next page, after the last the first
    void PrevPanel();                     // the previous page, before the first the last

    // Scheduled by name.
    void scale();          // the pulse of the newest level's button (repeating)
    void PlumoMedium();    // the medium rectangle, 3 s after the first frame
    void showIntertial();  // the interstitial, 0.5 s after a choice
    void HideIntertial();  // the medium rectangle and the interstitial go, 1 s after it
    void GameStart();      // the gameplay scene (this index + 1), 1.2 s after it

    void start() override;   // first-run unlock, the page, the unlock loop, pulse and banners
    void update() override;  // the Back key while the pages show

    eng::Routine autostringfn();  // types abc into AutoText, a character every 0.1 s

private:
    int unlockedButtons() const;  // "UnlockedLevel", never more than the buttons there are
    void showPage(int page);      // page `page` active, the others not
};
