/*
 * Runs the level choice from the stored UnlockedLevel: start repairs the value, opens the matching
 * page and frees that many buttons, and a repeating call pulses the newest one. Goto_Level_X
 * stores the chosen level, swaps the selection for the objective panel and queues the calls that
 * show an ad, hide it and load the next scene. Levels and pages count from 1, while the lists
 * behind them count from 0.
 */
#include "menus/level_selector.h"

#include <algorithm>

#include "ads/ads_manager.h"
#include "keys/store_keys.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/device/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

constexpr const char* kObjectiveText =
    "Complete the level by parking the vehicle. Make sure park your car in reverse mode. don't hit in to any "
    "obstacles and objects.";
constexpr int kLevelsPerPage = 12;   // a stored level above this opens the second page
// scale compares the button's size with this exact float, so the value set and the value tested
// must stay the same constant.
constexpr float kPulseScale = 1.1f;

// A designer may leave an entry unassigned; the screen then goes on without it.
void show(eng::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

// Gives null for an index outside the list as well as for an unassigned entry, so callers need one
// null test, even for the index -1.
template <class T>
T* entry(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

}  // namespace

CLASS_FIELD(LevelSelector, abc, kObjectiveText);

void LevelSelector::start() {
    show(Objective, false);
    eng::ProgressStore& store = engine().store();
    // 0 is a first run; a value below it can only be damage, and is read the same way, so that level 1
    // is always playable (the level flow only ever raises the key).
    if (const int stored = store.getInt(keys::UnlockedLevel); stored < 1) {
        if (stored < 0) engine().log().warning("LevelSelector: \"UnlockedLevel\" " + std::to_string(stored) + " is below 1; read as 1");
        store.setInt(keys::UnlockedLevel, 1);
    }
    store.save();

    // Level 12 still opens the first page and 13 the second. Only the chosen page is switched on
    // here; the others keep the state the scene gave them.
    if (store.getInt(keys::UnlockedLevel) > kLevelsPerPage) {
        show(entry(Panels, 1), true);
        CurrentPanel = 2;
    } else {
        show(entry(Panels, 0), true);
        CurrentPanel = 1;
    }
    // The loop stops at the last button: a stored value past the buttons
    // unlocks them all and nothing more.
    for (int i = 0; i < unlockedButtons(); ++i) {
        // Lock i and button i both belong to level i + 1, so the two lists must be in the same
        // order.
        show(entry(Locks, i), false);
        if (eng::Button* button = entry(ButtonsAll, i)) button->interactable = true;
    }
    // Each call flips the size once, so a full grow and shrink takes 0.6 seconds.
    invokeRepeating("scale", 0.1f, 0.3f);
    AdsManager::Instance().hideBanner();
    AdsManager::Instance().showBanner();
    invoke("PlumoMedium", 3);
}

void LevelSelector::update() {
    // Back works only while the selection is showing; once Goto_Level_X has hidden it, the queued
    // start can't be interrupted this way.
    if (engine().input().backReleased() && LevelSelection && LevelSelection->activeSelf())
        engine().loadScene(engine().activeSceneIndex() - 1);
}

void LevelSelector::scale() {
    // With 5 levels unlocked this is entry 4; with no buttons the index is -1 and nothing pulses.
    eng::Button* newest = entry(ButtonsAll, unlockedButtons() - 1);
    if (!newest) return;
    eng::Transform& t = newest->transform();
    const float x = t.localScale().x;
    // A button whose x scale is neither 1 nor kPulseScale is left alone, so one that the scene
    // sizes differently never pulses.
    if (x == 1.0f) t.setLocalScale({kPulseScale, kPulseScale, kPulseScale});
    else if (x == kPulseScale) t.setLocalScale({1, 1, 1});
}

void LevelSelector::NextPanel() {
    const int pages = static_cast<int>(Panels.size());
    // Wraps past the end: with two pages, 1 goes to 2 and 2 back to 1.
    CurrentPanel = CurrentPanel < pages ? CurrentPanel + 1 : 1;
    showPage(CurrentPanel);
}

void LevelSelector::PrevPanel() {
    const int pages = static_cast<int>(Panels.size());
    // Wraps the other way: from page 1 to the last.
    CurrentPanel = CurrentPanel >= 2 ? CurrentPanel - 1 : pages;
    showPage(CurrentPanel);
}

void LevelSelector::Goto_Level_X(int Target_Level) {
    eng::ProgressStore& store = engine().store();
    // A locked level is refused before anything is stored or hidden.
    if (store.getInt(keys::UnlockedLevel) < Target_Level) return;
    store.setInt(keys::level, Target_Level);
    store.save();
    show(LevelSelection, false);
    // The panel tells what the chosen level brings; a level without a line shows none.
    if (NewInLevel) {
        const int i = Target_Level - 1;
        NewInLevel->text = i >= 0 && i < static_cast<int>(LevelObjectives.size()) ? LevelObjectives[i] : std::string();
    }
    show(Objective, true);
    // The delays set the order: the ad shows at 0.5 seconds, is hidden at 1, and the scene changes
    // at 1.2, so the objective panel stays up for that long.
    invoke("showIntertial", 0.5f);
    invoke("HideIntertial", 1);
    invoke("GameStart", 1.2f);
}

void LevelSelector::GoToPrevScene() { engine().loadScene(engine().activeSceneIndex() - 1); }

void LevelSelector::PlumoMedium() { AdsManager::Instance().showBanner_Medium(); }

void LevelSelector::showIntertial() { AdsManager::Instance().ShowInterstitial(); }

// Also takes down the medium banner that start queued, ahead of the scene change.
void LevelSelector::HideIntertial() {
    AdsManager::Instance().hideBanner_Medium();
    AdsManager::Instance().HidePlumoInterstitial();
}

void LevelSelector::GameStart() { engine().loadScene(engine().activeSceneIndex() + 1); }

// Types the text at one character per 0.1 seconds, adding to whatever AutoText already holds.
// AutoText is tested again for each character.
eng::Routine LevelSelector::autostringfn() {
    const std::string text = abc;  // the characters as they were when typing began
    for (char c : text) {
        if (AutoText) AutoText->text += c;
        co_await eng::WaitForSeconds{0.1f};
    }
}

int LevelSelector::unlockedButtons() const {
    // A stored 15 with 10 buttons gives 10, which keeps start's loop and scale's index within
    // ButtonsAll.
    return std::clamp(engine().store().getInt(keys::UnlockedLevel), 0, static_cast<int>(ButtonsAll.size()));
}

void LevelSelector::showPage(int page) {
    // Switches every other page off, so at most one is showing; a page number outside the list
    // hides them all.
    for (int i = 0; i < static_cast<int>(Panels.size()); ++i) show(Panels[i], i == page - 1);
}

EXPORT_COMPONENT(LevelSelector, [](eng::TypeBuilder<LevelSelector>& t) {
    t.field("Locks", &LevelSelector::Locks);
    t.field("ButtonsAll", &LevelSelector::ButtonsAll);
    t.field("Objective", &LevelSelector::Objective);
    t.field("LevelSelection", &LevelSelector::LevelSelection);
    t.field("Panels", &LevelSelector::Panels);
    t.field("CurrentPanel", &LevelSelector::CurrentPanel);
    t.field("AutoText", &LevelSelector::AutoText);
    t.field("LevelObjectives", &LevelSelector::LevelObjectives);
    t.field("NewInLevel", &LevelSelector::NewInLevel);
    // The names passed to invoke and invokeRepeating are strings that match these entries, so
    // renaming a method means changing both places.
    t.operation("Goto_Level_X", &LevelSelector::Goto_Level_X);
    t.operation("GoToPrevScene", &LevelSelector::GoToPrevScene);
    t.operation("NextPanel", &LevelSelector::NextPanel);
    t.operation("PrevPanel", &LevelSelector::PrevPanel);
    t.operation("scale", &LevelSelector::scale);
    t.operation("PlumoMedium", &LevelSelector::PlumoMedium);
    t.operation("showIntertial", &LevelSelector::showIntertial);
    t.operation("HideIntertial", &LevelSelector::HideIntertial);
    t.operation("GameStart", &LevelSelector::GameStart);
});
