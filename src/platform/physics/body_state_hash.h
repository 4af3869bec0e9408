// A body's exact state folded into a hash, bit for bit: two runs whose
// bodies hash alike after the same steps stood and moved alike. Replays use
// it to show a run and its playback reached the same world.
#pragma once

#include <cstdint>

namespace eng {

class Rigidbody;

// FNV-1a over the body's position, rotation (x, y, z, w), linear and
// angular velocity, as floats; a body not yet in the world adds nothing.
std::uint64_t hashBodyState(const Rigidbody& body, std::uint64_t hash);

}  // namespace eng
