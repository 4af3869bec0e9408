// The eight planes of the plane showroom, in the order of their stored
// flags "Plane1Available" ... "Plane8Available": their names (as the
// showroom's label shows them, line breaks included) and prices in items.
#pragma once

#include <array>
#include <string>

#include "keys/store_keys.h"

namespace plane_catalogue {

inline constexpr int kPlaneCount = 8;

inline const std::array<std::string, kPlaneCount> kNames = {
    "C-130", "Dassault\nFalcon 10", "Passenger\nPlane", "Bf 110", "Dornier\nDo7", "Corsair", "WorldWar \n D-47", "Hercules"};

inline constexpr std::array<int, kPlaneCount> kPrices = {0, 100, 200, 250, 300, 350, 400, 500};

// "Plane<n>Available" for plane index 0..7.
inline std::string availableKey(int index) { return keys::PlaneAvailable(index + 1); }

}  // namespace plane_catalogue
