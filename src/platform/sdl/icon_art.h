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

// One per declared name (see iconNamed below).
enum class Icon { Heart, Star, Lock, Gear, SteeringWheel, Circle, Ring, Arrow, GearShift, Check, Coin, Rounded };
inline constexpr int kIconCount = 12;  // Icon's count, kept by hand: raise it with every new icon, as iconNamed walks 0..kIconCount

// Square RGBA pixels, rows top first, straight (not premultiplied) alpha.
std::vector<std::uint8_t> drawIcon(Icon icon, int size);
// The mip chain of a square RGBA image (a power-of-two size): the image
// itself, then each level half the last (each pixel the rounded mean of
// four) down to 1x1. Made here rather than by glGenerateMipmap, which a
// software GL driver answers by compiling a blit shader (about a quarter
// of a second at start-up).
std::vector<std::vector<std::uint8_t>> mipLevels(std::vector<std::uint8_t> rgba, int size);
// The icon a scene names in an Image's "sprite", a TouchControl's
// "texture" or an overlay texture: exactly one of the declared names
// ("heart", "star", "lock", "gear", "steering_wheel", "circle", "ring",
// "arrow", "gear_shift", "check", "coin", "rounded"). Nothing is guessed
// from other names: they name no icon.
std::optional<Icon> iconNamed(std::string_view name);
const char* iconName(Icon icon);  // the declared name, as scenes write it

}  // namespace eng::sdl
