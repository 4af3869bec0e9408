// What the X server shows in a window, for the window tests. Kept apart
// from them: Xlib's macros (None, Bool, ...) clash with Google Test's names.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

namespace eng::sdl::testing {

// The window's pixels as the X server has them, rows top first, RGB. False,
// with the reason, when the window is not an X11 one or cannot be read.
bool readWindowContents(SDL_Window* window, int width, int height, std::vector<unsigned char>& rgb, std::string& error);

}  // namespace eng::sdl::testing
