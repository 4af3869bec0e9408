// Draws the canvases' widgets (images, texts, buttons, sliders) into a
// Dear ImGui draw list, canvas by canvas in drawing order, each tree parents
// first, later siblings on top. Widgets turn about their pivots by their
// screen angle.
//
// A Button tints the Image on its own object (pressed and disabled looks);
// a Button with no Image draws a plain rounded plate in its rectangle.
#pragma once

struct ImDrawList;

namespace eng {
class Engine;
}

namespace eng::sdl {

class UiPainter;

// The canvases' widgets into the list, in the order above.
void paintWidgets(Engine& engine, UiPainter& painter, ImDrawList& list);

}  // namespace eng::sdl
