/*
 * Shows the stored settings on the panel's widgets and writes changes back as they are made. The
 * setters share one path: load GameSettings, change a value, save, apply it to the engine, and
 * hand the same object to show, which repaints the widgets. Between calls the panel remembers only
 * the slider being dragged and the auto quality version its text describes. update deals with the
 * Back key first, giving it to the bindings screen while that is up, then with a changed auto
 * quality level, and last with slider drags.
 */
#include "menus/settings_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/ads_manager.h"
#include "menus/game_settings.h"
#include "menus/rebind_menu.h"
#include "platform/core/class_field.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/input.h"
#include "platform/render/rendering.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

CLASS_FIELD(SettingsMenu, open, false);

namespace {

// What a quality level spends, in the player's words, from its settings:
// "Medium: full resolution, shadows, fog".
std::string qualityMeaning(int level) {
    // A level outside the table gives an empty string, which show then displays as a blank text.
    if (level < 0 || level >= eng::kQualityLevelCount) return {};
    const eng::QualityLevel& q = eng::kQualityLevels[static_cast<std::size_t>(level)];
    char resolution[32];
    // A scale of 0.75 reads "75% resolution"; 1 and above read "full resolution".
    if (q.resolutionScale >= 1) std::snprintf(resolution, sizeof resolution, "full resolution");
    else std::snprintf(resolution, sizeof resolution, "%d%% resolution", static_cast<int>(std::lround(q.resolutionScale * 100)));
    const char* shadows = !q.shadows ? "no shadows" : q.shadowFilter >= 9 ? "soft shadows" : "shadows";
    // Starts empty so that a level without anti-aliasing adds nothing to the line, not even a
    // comma.
    char smoothing[32] = "";
    if (q.antiAliasing > 0) std::snprintf(smoothing, sizeof smoothing, ", %dx smoothing", q.antiAliasing);
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s, %s%s%s", q.name, resolution, shadows, q.fog ? ", fog" : ", no fog", smoothing);
    return line;
}

// "Auto (Medium): full resolution, shadows, fog", with the share of the
// level's resolution auto quality took off: "Auto (Low at 85%): ...".
std::string autoMeaning(const eng::Rendering& look) {
    // qualityMeaning begins with the level's name, and cutting name.size() characters leaves the
    // rest: "Medium: full resolution" loses 6 and becomes ": full resolution". This holds only
    // while qualityName gives the same name as the table and the level is in range, since substr
    // throws when the start lies past the end.
    const std::string meaning = qualityMeaning(look.qualityLevel());
    const std::string name = eng::Rendering::qualityName(look.qualityLevel());
    std::string chosen = name;
    if (look.resolutionFactor() < 1)
        chosen += " at " + std::to_string(static_cast<int>(std::lround(look.resolutionFactor() * 100))) + "%";
    return "Auto (" + chosen + ")" + meaning.substr(name.size());
}

}  // namespace

// Returns a reference into s, so assigning to it changes the settings object. Any index other than
// 0 and 1 lands on the engine volume, which is why the callers check the range first.
int& SettingsMenu::volumeOf(GameSettings& s, int which) {
    return which == 0 ? s.masterVolume : which == 1 ? s.effectsVolume : s.engineVolume;
}

void SettingsMenu::onEnable() {
    open = true;
    // The medium rectangle (bottom left, up over the menu and the pause
    // menu alike) would cover the panel's labels: it goes while the panel is open.
    AdsManager::Instance().hideBanner_Medium();
    navigation_.set(engine(), true);
    show(GameSettings::load(engine().store()));
}

void SettingsMenu::onDisable() {
    open = false;
    // A drag cut short by closing the panel must not go on when it opens again.
    dragging_ = -1;
    navigation_.restore();
    AdsManager::Instance().showBanner_Medium();
}

// Widgets that are not set and lists that are too short are skipped, so a panel may leave some of
// them out.
void SettingsMenu::show(const GameSettings& s) {
    const int volumes[] = {s.masterVolume, s.effectsVolume, s.engineVolume};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < volumeSliders.size() && volumeSliders[i]) volumeSliders[i]->setValue(static_cast<float>(volumes[i]));
        if (i < volumeTexts.size() && volumeTexts[i]) volumeTexts[i]->text = std::to_string(volumes[i]) + "%";
    }
    // With no choice stored, the level the machine runs at is the one lit;
    // with auto quality on, "Auto" is, and the text names the level it chose.
    const eng::Rendering& look = engine().rendering();
    // !s.quality asks whether a level is stored, not whether it is zero: a stored level 0 is a
    // choice and keeps "Auto" unlit.
    const bool automatic = look.autoQuality() && !s.quality;
    const int quality = s.quality.value_or(look.qualityLevel());
    for (std::size_t i = 0; i < qualityButtons.size(); ++i)
        if (qualityButtons[i])
            qualityButtons[i]->color = !automatic && static_cast<int>(i) == quality ? chosenColor : normalColor;
    if (autoButton) autoButton->color = automatic ? chosenColor : normalColor;
    if (qualityText) qualityText->text = automatic ? autoMeaning(look) : qualityMeaning(quality);
    // Remembers which version the text describes, so update can tell when auto quality has moved
    // on; 0 switches that check off.
    shownAuto_ = automatic ? look.qualityVersion() : 0;
    // A stored 0 means uncapped and is kept by value_or as a real choice. A cap that no button
    // offers, such as 90 beside 30, 60, 120 and 0, lights none of them.
    const int cap = s.frameRateCap.value_or(engine().time().frameRateCap());
    for (std::size_t i = 0; i < frameRateButtons.size() && i < frameRates.size(); ++i)
        if (frameRateButtons[i]) frameRateButtons[i]->color = frameRates[i] == cap ? chosenColor : normalColor;
}

void SettingsMenu::setVolume(int which, int percent) {
    if (which < 0 || which > 2) return;
    GameSettings s = GameSettings::load(engine().store());
    int& v = volumeOf(s, which);
    // Steps may overshoot the ends: 4 stepped down by 10 arrives as -6 and is stored as 0.
    const int clamped = std::clamp(percent, 0, GameSettings::kFullVolume);
    // update calls this every frame of a drag, so saving only on a change keeps a pointer held
    // still from writing the store each frame.
    if (v != clamped) {
        v = clamped;
        s.save(engine().store());
        s.apply(engine());
    }
    show(s);
}

void SettingsMenu::VolumeDown(int which) {
    GameSettings s = GameSettings::load(engine().store());
    // The step starts from the stored volume, not from the slider's position. The range test comes
    // first because volumeOf would take a wrong index for the engine volume.
    if (which >= 0 && which <= 2) setVolume(which, volumeOf(s, which) - volumeStep);
}

void SettingsMenu::VolumeUp(int which) {
    GameSettings s = GameSettings::load(engine().store());
    if (which >= 0 && which <= 2) setVolume(which, volumeOf(s, which) + volumeStep);
}

void SettingsMenu::SetQuality(int level) {
    if (level < -1 || level >= eng::kQualityLevelCount) return;
    GameSettings s = GameSettings::load(engine().store());
    if (level >= 0) s.quality = level;
    else s.quality.reset();
    s.save(engine().store());
    s.apply(engine());
    // Must come before show, which reads autoQuality() to decide whether "Auto" is lit.
    if (level < 0) engine().rendering().setAutoQuality(true);
    show(s);
}

void SettingsMenu::SetFrameRateCap(int fps) {
    // A value out of range is refused rather than clamped, and the stored cap stays as it was.
    if (fps < 0 || fps > GameSettings::kMaxFrameRateCap) return;
    GameSettings s = GameSettings::load(engine().store());
    s.frameRateCap = fps;
    s.save(engine().store());
    s.apply(engine());
    show(s);
}

void SettingsMenu::OpenKeys() {
    if (keysScreen) keysScreen->setActive(true);
}

void SettingsMenu::Back() {
    // Closed along with the panel: left active, the bindings screen would take the Back key and
    // block the sliders the next time the panel opens.
    if (keysScreen) keysScreen->setActive(false);
    gameObject().setActive(false);
}

void SettingsMenu::update() {
    const eng::Input& in = engine().input();
    RebindMenu* keys = keysScreen && keysScreen->activeInHierarchy() ? keysScreen->getComponent<RebindMenu>() : nullptr;
    if (in.backReleased()) {
        // One release does one step: the bindings screen ends its wait or closes itself, and the
        // panel closes only when that screen was not up.
        if (keys) keys->backKey();
        else Back();
        return;
    }
    if (keys) return;  // the bindings screen covers the sliders
    // Auto quality may step while the panel is open: the text follows it.
    if (shownAuto_ != 0 && shownAuto_ != engine().rendering().qualityVersion()) show(GameSettings::load(engine().store()));
    // A press on a slider's bar grabs it; the value follows the pointer until the release.
    if (in.pointerPressed(0))
        for (std::size_t i = 0; i < volumeSliders.size(); ++i)
            if (volumeSliders[i] && volumeSliders[i]->screenRect().contains(in.pointerPosition())) dragging_ = static_cast<int>(i);
    if (dragging_ < 0) return;
    // dragging_ is set only from an entry that is not null, so the slider can be used untested as
    // long as the list is not changed during a drag.
    eng::Slider& bar = *volumeSliders[static_cast<std::size_t>(dragging_)];
    const eng::Rect r = bar.screenRect();
    // A bar starting at x 200 and 400 wide with the pointer at 300 gives 0.25, a quarter of full
    // volume. Beyond either end the value stays at that end, and a bar of no width gives 0 instead
    // of a division by zero.
    const float t = r.width > 0 ? std::clamp((in.pointerPosition().x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
    setVolume(dragging_, static_cast<int>(std::lround(t * GameSettings::kFullVolume)));
    // Tested after the volume is set, so the pointer's position in the release frame still counts,
    // as does a press and release within one frame.
    if (!in.pointerHeld(0)) dragging_ = -1;
}

EXPORT_COMPONENT(SettingsMenu, [](eng::TypeBuilder<SettingsMenu>& t) {
    t.field("volumeSliders", &SettingsMenu::volumeSliders);
    t.field("volumeTexts", &SettingsMenu::volumeTexts);
    t.field("qualityButtons", &SettingsMenu::qualityButtons);
    t.field("qualityText", &SettingsMenu::qualityText);
    t.field("frameRateButtons", &SettingsMenu::frameRateButtons);
    t.field("frameRates", &SettingsMenu::frameRates);
    t.field("autoButton", &SettingsMenu::autoButton);
    t.field("keysScreen", &SettingsMenu::keysScreen);
    t.field("normalColor", &SettingsMenu::normalColor);
    t.field("chosenColor", &SettingsMenu::chosenColor);
    t.field("volumeStep", &SettingsMenu::volumeStep);
    t.operation("VolumeDown", &SettingsMenu::VolumeDown);
    t.operation("VolumeUp", &SettingsMenu::VolumeUp);
    t.operation("SetQuality", &SettingsMenu::SetQuality);
    t.operation("SetFrameRateCap", &SettingsMenu::SetFrameRateCap);
    t.operation("OpenKeys", &SettingsMenu::OpenKeys);
    t.operation("Back", &SettingsMenu::Back);
});
