// The player's settings: the master, effects and engine volumes, the
// graphics quality, the frame-rate cap and the key bindings, kept in the progress store under
// keys of their own (docs/store-keys.md lists them). The steering scheme is the
// steering chooser's own "SteerControl" (SteeringControlSelection); this
// model leaves it to the chooser.
//
// Read at start (load + apply), and written and applied again on every
// change. A key never written, or holding something this game did not
// write, gives that setting's default.
#pragma once

#include <optional>
#include <string>

#include "keys/store_keys.h"
#include "platform/device/input_bindings.h"

namespace eng {
class Engine;
class ProgressStore;
}  // namespace eng

class GameSettings {
public:
    static constexpr int kFullVolume = 100;   // volumes are percents
    static constexpr int kMaxFrameRateCap = 1000;

    int masterVolume = kFullVolume;           // 0..100
    int effectsVolume = kFullVolume;          // 0..100: every sound but the engines
    int engineVolume = kFullVolume;           // 0..100: the engine sounds
    std::optional<int> quality;               // 0..5; none: the machine decides (Device_Spec)
    std::optional<int> frameRateCap;          // 0..1000 frames a second, 0 uncapped; none: the window's default (60)
    eng::InputBindings bindings;              // starts on the defaults

    static GameSettings load(const eng::ProgressStore& store);
    void save(eng::ProgressStore& store) const;  // writes every key, then saves the store
    // Volumes into the audio mix, the quality (when chosen) into the
    // rendering and the API level the scenes' Device_Spec reads, the
    // frame-rate cap (when chosen) into the engine's time, the bindings
    // into the input.
    void apply(eng::Engine& engine) const;

    static std::string bindingKey(const std::string& action) { return keys::Bind(action); }  // "BindGas": a JSON list of the action's three slots
};
