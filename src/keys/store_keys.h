// The progress store's keys: every name the game saves under, with the kind
// of value it holds and what it reads while absent. docs/store-keys.md says
// what each one means; a test holds that table and this list together.
//
//   store.setInt(keys::EarnedCoins, coins);
//   store.getInt(keys::BestTime(level));  // "BestTimeL3"
//
// The names are the game's own, odd spellings included ("Avialable").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace keys {

enum class KeyType { Int, String };

struct StoreKey {  // one key
    std::string_view name;    // as saved
    KeyType type;
    std::string_view absent;  // what it reads while never written: "0" or ""
    constexpr operator std::string_view() const { return name; }  // NOLINT: passed wherever the store takes a key
};

struct KeyFamily {  // keys named by a prefix, a number or word, and a suffix: "Truck" 3 "Avialable"
    std::string_view prefix;
    std::string_view part;  // what the middle stands for, as the table writes it: "<level>"
    std::string_view suffix;
    KeyType type;
    std::string_view absent;
    std::string operator()(int n) const { return (*this)(std::to_string(n)); }
    std::string operator()(std::string_view word) const {
        return std::string(prefix).append(word).append(suffix);
    }
};

constexpr KeyType Int = KeyType::Int;
constexpr KeyType String = KeyType::String;

// Progress
inline constexpr StoreKey EarnedCoins{"EarnedCoins", Int, "0"};
inline constexpr StoreKey EarnedItems{"EarnedItems", Int, "0"};
inline constexpr StoreKey UnlockedLevel{"UnlockedLevel", Int, "0"};
inline constexpr KeyFamily BestTime{"BestTimeL", "<level>", "", Int, "0"};
inline constexpr KeyFamily LevelStars{"LevelStars", "<level>", "", Int, "0"};
inline constexpr KeyFamily LevelBest{"LevelBest", "<level>", "", Int, "0"};
inline constexpr KeyFamily PaintOwned{"PaintOwned", "<n>", "", Int, "0"};
inline constexpr KeyFamily TruckAvialable{"Truck", "<n>", "Avialable", Int, "0"};
inline constexpr KeyFamily PlaneAvailable{"Plane", "<n>", "Available", String, ""};
inline constexpr StoreKey PlanesBought{"PlanesBought", Int, "0"};
// Choices
inline constexpr StoreKey level{"level", Int, "0"};
inline constexpr StoreKey VehicleType{"VehicleType", Int, "0"};
inline constexpr StoreKey PlaneType{"PlaneType", Int, "0"};
inline constexpr StoreKey CarDesign{"CarDesign", Int, "0"};
inline constexpr StoreKey SteerControl{"SteerControl", String, ""};
inline constexpr StoreKey sound{"sound", Int, "0"};
// Settings
inline constexpr StoreKey SettingsMasterVolume{"SettingsMasterVolume", String, ""};
inline constexpr StoreKey SettingsEffectsVolume{"SettingsEffectsVolume", String, ""};
inline constexpr StoreKey SettingsEngineVolume{"SettingsEngineVolume", String, ""};
inline constexpr StoreKey SettingsQuality{"SettingsQuality", String, ""};
inline constexpr StoreKey SettingsGuideLines{"SettingsGuideLines", String, ""};
inline constexpr StoreKey SettingsFrameRateCap{"SettingsFrameRateCap", String, ""};
inline constexpr StoreKey GhostHidden{"GhostHidden", Int, "0"};
inline constexpr KeyFamily Bind{"Bind", "<action>", "", String, ""};
// Signals between screens, ads and the level
inline constexpr StoreKey BuyCash{"BuyCash", Int, "0"};
inline constexpr StoreKey watchVideo{"watchVideo", Int, "0"};
inline constexpr StoreKey VehicleReset{"VehicleReset", Int, "0"};
inline constexpr StoreKey Removeads{"Removeads", Int, "0"};
inline constexpr StoreKey firsttime{"firsttime", Int, "0"};
inline constexpr StoreKey plumoclosed{"plumoclosed", Int, "0"};
inline constexpr StoreKey Plumo_Banner_Show{"Plumo_Banner_Show", String, ""};
// The vehicle package's
inline constexpr StoreKey carspeed{"carspeed", Int, "0"};

// Every key and family, in the table's order.
inline constexpr std::array kAll{EarnedCoins,   EarnedItems,          UnlockedLevel,         PlanesBought,
                                 level,         VehicleType,          PlaneType,             CarDesign,
                                 SteerControl,  sound,                SettingsMasterVolume,  SettingsEffectsVolume,
                                 SettingsEngineVolume, SettingsQuality, SettingsGuideLines,  SettingsFrameRateCap, GhostHidden, BuyCash,              watchVideo,
                                 VehicleReset,  Removeads,            firsttime,             plumoclosed,
                                 Plumo_Banner_Show, carspeed};
inline constexpr std::array kFamilies{BestTime, LevelStars, LevelBest, TruckAvialable, PaintOwned, PlaneAvailable, Bind};

}  // namespace keys
