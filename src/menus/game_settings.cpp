#include "menus/game_settings.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/text_file.h"
#include "platform/device/log.h"
#include "platform/device/input.h"
#include "platform/render/rendering.h"
#include "platform/sdk/desktop_api_level.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"

namespace {

// A whole number written by save(), within [low, high]; none for anything else.
std::optional<int> storedNumber(const eng::ProgressStore& store, std::string_view key, int low, int high) {
    const std::string s = store.getString(key);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return std::nullopt;
    return v;
}

// The three slots of one action as save() wrote them: two keys, then a pad control. Each is empty, a
// control the input knows and the player may bind, or the slot's own default (the Pause key's Escape).
bool readSlots(const std::string& text, const eng::StandardBinding& action, std::array<std::string, eng::kBindingSlots>& slots) {
    nlohmann::json j;
    std::string error;
    if (!eng::parseJsonText(text, j, error, 2) || !j.is_array() || j.size() != eng::kBindingSlots) return false;
    const char* defaults[] = {action.key1, action.key2, action.pad};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!j[i].is_string()) return false;
        const std::string control = j[i].get<std::string>();
        // A key in a key slot and a pad control in the pad slot, or nothing.
        const bool padSlot = static_cast<int>(i) == eng::kPadSlot;
        const bool usable = control.empty() || control == defaults[i] ||
                            (eng::InputBindings::isKnownControl(control) && !eng::InputBindings::isReservedControl(control) &&
                             eng::InputBindings::isPadControl(control) == padSlot);
        if (!usable) return false;
        slots[i] = control;
    }
    return true;
}

}  // namespace

GameSettings GameSettings::load(const eng::ProgressStore& store) {
    GameSettings s;
    s.masterVolume = storedNumber(store, keys::SettingsMasterVolume, 0, kFullVolume).value_or(kFullVolume);
    s.effectsVolume = storedNumber(store, keys::SettingsEffectsVolume, 0, kFullVolume).value_or(kFullVolume);
    s.engineVolume = storedNumber(store, keys::SettingsEngineVolume, 0, kFullVolume).value_or(kFullVolume);
    s.quality = storedNumber(store, keys::SettingsQuality, 0, eng::kQualityLevelCount - 1);
    s.frameRateCap = storedNumber(store, keys::SettingsFrameRateCap, 0, kMaxFrameRateCap);
    std::string refused;  // the actions whose stored controls could not be used
    for (const eng::StandardBinding& a : eng::kStandardBindings) {
        const std::string stored = store.getString(bindingKey(a.name));
        if (stored.empty()) continue;  // never rebound
        std::array<std::string, eng::kBindingSlots> slots;
        if (!readSlots(stored, a, slots)) {  // the default stays
            refused += (refused.empty() ? "" : ", ") + std::string(a.name) + " (" + eng::excerpt(stored, 40) + ")";
            continue;
        }
        for (int i = 0; i < eng::kBindingSlots; ++i) s.bindings.bind(a.name, i, slots[static_cast<std::size_t>(i)]);
    }
    if (!refused.empty() && eng::Engine::exists())
        eng::Engine::current().log().warning("stored key bindings with an unknown, reserved or misplaced control are back to "
                                             "their defaults: " + refused);
    return s;
}

void GameSettings::save(eng::ProgressStore& store) const {
    store.setString(keys::SettingsMasterVolume, std::to_string(masterVolume));
    store.setString(keys::SettingsEffectsVolume, std::to_string(effectsVolume));
    store.setString(keys::SettingsEngineVolume, std::to_string(engineVolume));
    store.setString(keys::SettingsQuality, quality ? std::to_string(*quality) : "");
    store.setString(keys::SettingsFrameRateCap, frameRateCap ? std::to_string(*frameRateCap) : "");
    for (const eng::BoundAction& a : bindings.actions()) {
        nlohmann::json slots = nlohmann::json::array();
        for (const std::string& control : a.controls) slots.push_back(control);
        store.setString(bindingKey(a.name), slots.dump());
    }
    store.save();
}

void GameSettings::apply(eng::Engine& engine) const {
    auto unit = [](int percent) { return static_cast<float>(std::clamp(percent, 0, kFullVolume)) / kFullVolume; };
    eng::AudioSystem& audio = engine.audio();
    audio.setMasterVolume(unit(masterVolume));
    audio.setGroupVolume(eng::kEffectsGroup, unit(effectsVolume));
    audio.setGroupVolume(eng::kEngineGroup, unit(engineVolume));
    if (quality) {
        engine.rendering().setAutoQuality(false);  // the player's own choice
        engine.rendering().setQualityLevel(*quality, true);
        // Each scene's Device_Spec sets the quality from the API level: the stand-in reports the one that keeps this choice.
        engine.outside().desktopAndroid().setChosenQuality(*quality);
    }
    if (frameRateCap) engine.time().setFrameRateCap(*frameRateCap);
    engine.input().bindings() = bindings;
}
