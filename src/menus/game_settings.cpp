#include "menus/game_settings.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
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

// The three slots of one action as save() wrote them: two keys, then a pad control.
bool readSlots(const std::string& text, std::array<std::string, eng::kBindingSlots>& slots) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array() || j.size() != eng::kBindingSlots) return false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!j[i].is_string()) return false;
        const std::string control = j[i].get<std::string>();
        // A key in a key slot and a pad control in the pad slot, or nothing.
        const bool padSlot = static_cast<int>(i) == eng::kPadSlot;
        if (!control.empty() && eng::InputBindings::isPadControl(control) != padSlot) return false;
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
    for (const eng::StandardBinding& a : eng::kStandardBindings) {
        std::array<std::string, eng::kBindingSlots> slots;
        if (!readSlots(store.getString(bindingKey(a.name)), slots)) continue;  // the default stays
        for (int i = 0; i < eng::kBindingSlots; ++i) s.bindings.bind(a.name, i, slots[static_cast<std::size_t>(i)]);
    }
    return s;
}

void GameSettings::save(eng::ProgressStore& store) const {
    store.setString(keys::SettingsMasterVolume, std::to_string(masterVolume));
    store.setString(keys::SettingsEffectsVolume, std::to_string(effectsVolume));
    store.setString(keys::SettingsEngineVolume, std::to_string(engineVolume));
    store.setString(keys::SettingsQuality, quality ? std::to_string(*quality) : "");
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
    engine.input().bindings() = bindings;
}
