// The chase view on a screen held upright: a landscape view squeezed into
// a narrow screen shows little of the road beside and ahead of the car, so
// the vertical view widens until the screen spans what a 16:9 screen spans
// across, up to a limit past which the picture bends too much.
#pragma once

namespace vehicle {

inline constexpr float kLandscapeAspect = 16.0f / 9.0f;  // the shape the designers set the view for
inline constexpr float kMaxPortraitFieldOfView = 100;     // degrees, vertical

// The vertical field of view (degrees) for a screen of this width / height;
// landscape screens keep the designer's.
float portraitFieldOfView(float landscapeFieldOfView, float aspect);

}  // namespace vehicle
