// Who the game is to the outside world: the store package name, the name
// shown to players and the Android API level the device reports. The one
// place these settings live; devices start from them.
#pragma once

namespace eng {

inline constexpr const char* kApplicationIdentifier = "com.kato.carparking";  // the store package name
inline constexpr const char* kProductName = "Car Parking";  // the name players see, also the window title
inline constexpr int kAndroidApiLevel = 28;  // a desktop counts as a recent phone: top quality

}  // namespace eng
