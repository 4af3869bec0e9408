// One frame's worth of things to draw, gathered from the scenes: the items
// (a primitive under a world matrix with its material's look), the cameras
// in depth order and the scene's light. The GL renderer draws only this, so
// it never walks scene objects itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/camera.h"
#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering.h"

namespace eng::sdl {

// Patterns painted over a colour, by the material's names ("slabs" is also
// the ground's default); Shadow draws a soft dark patch instead of a surface.
enum class SurfacePattern : int { None = 0, Stripes, Checker, Chevron, Grid, Dots, Slabs, Shadow };
SurfacePattern surfacePatternFromName(const std::string& name);  // None when unknown

struct DrawItem {  // one primitive to draw, with its look, gathered from a Renderer
    MeshPrimitive shape = MeshPrimitive::Box;  // which generated mesh
    Mat4 world{1};                   // the primitive's world matrix
    Color color;                     // alpha < 1 draws blended
    std::uintptr_t materialKey = 0;  // items of one material batch together
    SurfacePattern pattern = SurfacePattern::None;  // painted over color
    Color patternColor{1, 1, 1, 1};  // the pattern's paint
    float patternScale = 1;          // repeats per world unit
    float shininess = 0.3f;          // 0..1: size and strength of the highlight
    float metallic = 0;              // 0..1: the highlight takes the surface colour
    Color emission{0, 0, 0, 1};      // added to the lit colour
    bool castsShadow = true;  // drawn into the sun's shadow map
    bool receivesShadow = true;  // darkened where the shadow map says so
    // A plate under 5 cm tall (the ground, a road surface, a marking): the
    // cameras draw these after everything else, the highest first.
    bool flat = false;
    float top = 0;  // the world height of its box's top
};

struct CameraDesc {  // one camera's view, gathered from a Camera
    Mat4 view{1};                    // world to eye space: the camera's own matrices,
    Mat4 projection{1};              // so pixels agree with worldToScreenPoint
    Vec3 position{0, 0, 0};  // world, for distance sorting and fog
    Vec3 forward{0, 0, 1};  // world, for the shadow area ahead of the main camera
    Rect viewport{0, 0, 1, 1};       // fractions of the screen, bottom-left origin
    CameraClear clear = CameraClear::Sky;  // what the viewport shows before the items
    Color background{0.19f, 0.30f, 0.47f, 1};  // for SolidColor
    bool main = false;               // the shadows follow this one
    bool lowDetail = false;          // coarse meshes, no small parts
    int refreshInterval = 1;         // drawn every this many frames (see GlRenderer)
    std::uintptr_t key = 0;          // the same camera from frame to frame keeps its key
    bool mirrored = false;           // flipped left to right: every face winds the other way
};

struct SceneLight {  // the scene's light, fog and sky, gathered from Rendering
    Vec3 sunDirection{-0.35f, -0.8f, 0.5f};  // the way the sunlight travels
    Color sunColor{1, 0.96f, 0.88f, 1};      // intensity included
    Color ambient{0.45f, 0.47f, 0.52f, 1};   // intensity included
    FogSettings fog;                         // enabled only when the quality level draws fog
    Color skyTop{0.52f, 0.72f, 0.92f, 1};  // the sky straight up
    Color skyHorizon{0.82f, 0.87f, 0.92f, 1};  // the sky at the horizon (fog colour when fog is on)
};

struct RenderList {  // everything one frame draws: gathered from the scene (scene_gather), drawn by GlRenderer
    std::vector<DrawItem> items;  // in scene order; the renderer sorts them
    std::vector<CameraDesc> cameras;  // in drawing order
    SceneLight light;  // one for every camera
    std::uint64_t world = 0;  // Engine::sceneUnloads() when gathered: another value is another world
};

}  // namespace eng::sdl
