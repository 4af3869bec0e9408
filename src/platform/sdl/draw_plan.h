// The draw planner: what a pass draws, worked out on the CPU without GL.
// From the frame's render list and one pass (a camera, or the sun's shadow
// map) it makes the plan the GL renderer uploads and draws: every item's
// per-instance data, in runs of one mesh and look that each take one
// instanced draw.
//
// A plan is made in phases, in this order:
//   cull        drop what the pass cannot show (outside the frustum, see-through
//               or not casting in the shadow pass, invisible, small parts of a
//               low-detail view, casters whose shadow falls where nobody looks);
//   pickDetail  each item's mesh cut by its distance, rims left out far away;
//   sortItems   by see-through, program variant, mesh, mirroring, material;
//   pack        the instance data, and runs of consecutive items alike;
//   orderRuns   a camera pass's opaque runs as they cover: things with height
//               nearest first, then the flat plates, highest first, then
//               every see-through run in sorted order.
// Equal inputs give equal plans: the sorts are stable, so ties keep the
// scene's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/camera_view.h"
#include "platform/sdl/primitive_mesh.h"
#include "platform/sdl/render_list.h"

namespace eng::sdl {

// The cuts of the shapes, finest first: the far cut (round shapes, car
// parts), then the distant one (car parts); a shape without one falls back
// to the finer.
enum MeshCut { kNear, kFar, kDistant, kCutCount };

// Every shape's mesh in each cut, built once on first use; empty where the
// shape has no such cut.
const MeshData& cutMesh(MeshPrimitive shape, int cut);
// The frustum test the passes use: may the camera see the item?
bool visible(const CameraDesc& camera, const DrawItem& item);

struct DrawInstance {  // one item's per-instance data, as the lit programs read it
    float model[16];         // object to world, column-major
    float normal[9];         // the inverse transpose of its upper 3 x 3, for normals
    float color[4];          // base colour; alpha below 1 draws blended
    float params[4];         // pattern, pattern scale, shininess, metallic
    float patternColor[4];   // the pattern's paint; alpha: how much of it shows
    float emission[4];       // alpha: 1 receives shadows
};

struct DrawRun {  // consecutive instances drawn with one call
    int mesh;          // cut * kMeshPrimitiveCount + shape
    bool mirrored;     // the world matrix mirrors: the front faces wind the other way
    bool blended;      // see-through: drawn after the opaque runs, without depth writes
    int variant;       // the lit program's (see LitVariant); 0 in the shadow pass
    std::size_t first, count;  // the run's instances in DrawPlan::instances
};

struct DrawPlan {  // one pass's draws
    std::vector<DrawInstance> instances;  // in run order
    std::vector<DrawRun> runs;  // in drawing order; a camera pass's blended runs come last
    int culled = 0;  // items outside a camera's frustum (the shadow pass counts none)
};

// The sun's view for the shadow map: a square around a point a little ahead
// of the main camera, its sides the quality's shadow distance (5 m at
// least), snapped to whole texels of the map so that shadows do not crawl
// as the camera moves.
struct ShadowView {
    Mat4 lightViewProjection{1};  // world to the map's clip space
    Vec3 centre{0, 0, 0};         // the middle of the shadowed square
    Vec3 sun{0, -1, 0};           // the sunlight's way, unit length
    float range = 0;              // how far ahead of the main camera shadows reach
};
ShadowView shadowViewOf(const CameraDesc& main, Vec3 sunDirection, float shadowDistance, int mapSize);

// What the shadow pass keeps: casters inside the sun's view whose shadow may
// fall where the main camera looks.
struct ShadowCull {
    Frustum light;      // the shadow map's view
    Frustum receivers;  // the main camera's view, cut off where the shadows end
    Vec3 sun{0, -1, 0};  // the sunlight's way, unit length
};
ShadowCull shadowCullOf(const ShadowView& view, const CameraDesc& main);

class DrawPlanner {
public:
    // A camera's pass. shadowTaps: the filter the lit programs read the sun's
    // shadow map with (1, 4 or 9), 0 when this frame has none to read.
    void planCamera(const RenderList& list, const CameraDesc& camera, int shadowTaps, DrawPlan& plan);
    // The sun's shadow map: opaque casters, far cuts, no variants, no ordering.
    void planShadows(const RenderList& list, const ShadowCull& cull, DrawPlan& plan);

private:
    struct Pass {
        Frustum frustum;
        const Vec3* eye = nullptr;  // the camera's position; null in the shadow pass
        bool lowDetail = false;     // far cuts, no small parts
        const ShadowCull* shadow = nullptr;  // the shadow pass's sweep; null in a camera pass
        int shadowTaps = 0;  // see planCamera
    };
    struct RunOrder {  // what decides where an opaque run goes in a camera pass
        bool flat;        // every instance is a flat plate (DrawItem::flat)
        float top;        // the highest instance's top
        float distance;   // the nearest instance's squared distance from the eye
    };

    void make(const RenderList& list, const Pass& pass, DrawPlan& plan);  // the phases in order
    void cull(const RenderList& list, const Pass& pass, DrawPlan& plan);
    void pickDetail(const RenderList& list, const Pass& pass);
    void sortItems(const RenderList& list, const Pass& pass);
    void pack(const RenderList& list, DrawPlan& plan) const;
    void orderRuns(const RenderList& list, const Vec3& eye, DrawPlan& plan);

    std::vector<std::uint32_t> order_;  // item indices of the pass, culled and sorted into runs
    std::vector<int> meshOf_;           // per item of the list: the mesh the pass draws it with
    std::vector<int> variantOf_;        // per item: its lit program variant
    std::vector<char> mirroredOf_;      // per item: its world matrix mirrors
    std::vector<RunOrder> runOrder_;    // per run of the plan being ordered
    std::vector<std::size_t> runIndex_;  // the runs' new order
    std::vector<DrawRun> sortedRuns_;       // the runs in that order
};

}  // namespace eng::sdl
