// The game's icons, drawn in code at start-up: no image files ship.
//
// Icons are light grey on transparent with a dark rim, so a widget's colour
// tints them (a red heart is a heart image with a red colour).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace eng::sdl {

enum class Icon { Heart, Star, Lock, Gear, SteeringWheel, Circle, Ring, Arrow, GearShift, Check, Coin, Rounded };
inline constexpr int kIconCount = 12;

// Square RGBA pixels, rows top first, straight (not premultiplied) alpha.
std::vector<std::uint8_t> drawIcon(Icon icon, int size);
// The icon a texture or sprite name asks for: the exact names ("heart",
// "steering_wheel", "gear_shift" ...) or a name containing one ("UI/HeartFull").
std::optional<Icon> iconForName(std::string_view spriteName);
const char* iconName(Icon icon);

}  // namespace eng::sdl
