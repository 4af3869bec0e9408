// The line the window shows while the player's progress is not being saved
// (the progress store's savingNotice()): a log line alone goes unseen.
#pragma once

#include <imgui.h>

namespace eng {
class Engine;
}

namespace eng::sdl {

class UiPainter;

// Draws the notice, if the store has one, along the bottom of a window of
// the given size, above everything else.
void drawSavingNotice(Engine& engine, UiPainter& painter, ImDrawList& list, int width, int height);

}  // namespace eng::sdl
