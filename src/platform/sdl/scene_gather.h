// Gathers a frame's RenderList from the engine: every enabled Renderer on
// an active object of the loaded scenes, every enabled camera in depth
// order, and the scene's light and fog from Rendering.
#pragma once

#include "platform/core/math.h"
#include "platform/sdl/render_list.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

// shake: a world offset added to every camera's position this frame (the
// device's vibration shows as a small shake).
void gatherRenderList(Engine& engine, RenderList& out, Vec3 shake = {0, 0, 0});

}  // namespace eng::sdl
