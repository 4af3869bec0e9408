/*
 * Plans one pass at a time around order_, a list of item indices. cull fills it, pickDetail
 * shrinks it, sortItems arranges it and pack copies it out as instances and runs; orderRuns then
 * moves only the runs, each of which still points at its own stretch of instances. The side arrays
 * meshOf_, variantOf_ and mirroredOf_ are indexed by item, not by place in order_, and hold
 * current values only for items still in it. For shadows, shadowViewOf feeds shadowCullOf, whose
 * result goes to planShadows.
 */
#include "platform/sdl/draw_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/lit_variant.h"

namespace eng::sdl {

namespace {

using Cuts = std::array<std::array<MeshData, kMeshPrimitiveCount>, kCutCount>;

// The first call pays for every shape in every cut; later calls return the same meshes, so
// references into them stay good until the program ends.
const Cuts& allCuts() {
    static const Cuts meshes = [] {
        Cuts all;
        for (int i = 0; i < kMeshPrimitiveCount; ++i) {
            const auto primitive = static_cast<MeshPrimitive>(i);
            all[kNear][i] = buildMesh(primitive);
            all[kFar][i] = buildFarMesh(primitive);
            all[kDistant][i] = buildDistantMesh(primitive);
        }
        return all;
    }();
    return meshes;
}

// Whether the mesh (cut * kMeshPrimitiveCount + shape) has any triangles.
bool hasMesh(int mesh) {
    // The division recovers the cut and the remainder the shape, undoing the sum made in
    // pickDetail.
    return !allCuts()[static_cast<std::size_t>(mesh / kMeshPrimitiveCount)]
                     [static_cast<std::size_t>(mesh % kMeshPrimitiveCount)].vertices.empty();
}

// Bounds are taken from the near cut even for items later drawn coarser, since culling runs before
// a cut is picked.
const MeshData& nearMesh(MeshPrimitive shape) { return cutMesh(shape, kNear); }

bool blended(const DrawItem& item) { return item.color.a < 0.999f; }

// Items that receive no shadow get 0 taps whatever the pass offers. Shine is judged on the sum:
// metallic 0.2 with shininess 0.2 makes 0.4 and counts as shiny, though neither passes 0.35 alone.
int litVariantOf(const DrawItem& item, const SceneLight& light, int shadowTaps) {
    const FogSettings& fog = light.fog;
    LitVariant v;
    v.pattern = static_cast<int>(item.pattern);
    v.shadowTaps = item.receivesShadow ? shadowTaps : 0;
    v.fogMode = !fog.enabled ? 0 : fog.mode == FogMode::Linear ? 1 : fog.mode == FogMode::Exponential ? 2 : 3;
    v.shiny = item.metallic + item.shininess > 0.35f;
    return v.code();
}

void copyColor(float* to, Color c) {
    to[0] = c.r;
    to[1] = c.g;
    to[2] = c.b;
    to[3] = c.a;
}

void fillInstance(const DrawItem& it, DrawInstance& inst) {
    std::memcpy(inst.model, &it.world[0][0], sizeof inst.model);
    // The inverse transpose keeps normals perpendicular to their surface when the item is scaled
    // unevenly; the model matrix itself would tilt them.
    const Mat3 normal = glm::inverseTranspose(Mat3(it.world));
    std::memcpy(inst.normal, &normal[0][0], sizeof inst.normal);
    copyColor(inst.color, it.color);
    inst.params[0] = static_cast<float>(static_cast<int>(it.pattern));
    inst.params[1] = it.patternScale;
    inst.params[2] = std::clamp(it.shininess, 0.0f, 1.0f);
    inst.params[3] = std::clamp(it.metallic, 0.0f, 1.0f);
    copyColor(inst.patternColor, it.patternColor);
    copyColor(inst.emission, it.emission);
    // This must follow copyColor, which has just written the emission colour's own alpha into this
    // slot.
    inst.emission[3] = it.receivesShadow ? 1.0f : 0.0f;
}

}  // namespace

const MeshData& cutMesh(MeshPrimitive shape, int cut) {
    return allCuts()[static_cast<std::size_t>(cut)][static_cast<std::size_t>(shape)];
}

// The frustum is worked out anew on each call, whereas planCamera does it once for a whole list.
bool visible(const CameraDesc& camera, const DrawItem& item) {
    const Frustum f = frustumOf(camera.projection * camera.view);
    const MeshData& mesh = nearMesh(item.shape);
    return intersects(f, item.world, mesh.boundsMin, mesh.boundsMax);
}

ShadowView shadowViewOf(const CameraDesc& main, Vec3 sunDirection, float shadowDistance, int mapSize) {
    ShadowView out;
    out.range = std::max(shadowDistance, 5.0f);
    // Half the side of the square: a range of 60 gives a radius of 30, and the centre below then
    // lies 18 ahead of the camera.
    const float radius = out.range * 0.5f;
    Vec3 sun = sunDirection;
    // A zero vector cannot be normalised, so a missing direction becomes light from straight
    // above.
    if (glm::length(sun) < 1e-4f) sun = {0, -1, 0};
    out.sun = glm::normalize(sun);
    // Centre the shadowed square a little ahead of the camera, where the player looks.
    Vec3 ahead = main.forward;
    // Dropping the height keeps the centre level with the camera when it looks up or down. A
    // camera looking straight down leaves almost nothing to normalise, so the centre then stays
    // practically at its position.
    ahead.y = 0;
    if (glm::length(ahead) > 1e-3f) ahead = glm::normalize(ahead);
    out.centre = main.position + ahead * (radius * 0.6f);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical sun takes z
    // instead of y.
    const Vec3 up = std::abs(out.sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The light's eye stands two ranges back and the far plane lies four ranges away, which puts
    // the centre midway in depth: for a range of 60, at 120 of 240.
    const float distance = out.range * 2.0f;
    Mat4 view = glm::lookAt(out.centre - out.sun * distance, out.centre, up);
    const float texel = 2 * radius / static_cast<float>(std::max(1, mapSize));
    Vec4 origin = view * Vec4(out.centre, 1);
    const Vec2 snapped{std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel};
    view = glm::translate(Mat4(1), Vec3(snapped.x - origin.x, snapped.y - origin.y, 0)) * view;
    const Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, distance * 2.0f);
    out.lightViewProjection = projection * view;
    return out;
}

ShadowCull shadowCullOf(const ShadowView& view, const CameraDesc& main) {
    ShadowCull cull;
    cull.light = frustumOf(view.lightViewProjection);
    cull.sun = view.sun;
    // What the main camera sees up to where the shadows end.
    cull.receivers = frustumOf(main.projection * main.view);
    const Vec3 forward = glm::length(main.forward) > 1e-4f ? glm::normalize(main.forward) : Vec3(0, 0, 1);
    // Replaces the far plane. A point's value here is the range minus its distance ahead of the
    // camera: with a range of 60, a point 50 ahead gives 10 and is inside, one 70 ahead gives -10
    // and is outside. forward must have unit length for this to hold.
    cull.receivers.planes[5] = Vec4(-forward, glm::dot(forward, main.position) + view.range);
    return cull;
}

// A set eye marks a camera pass: pickDetail then measures distances from it and make orders the
// runs. The pointer refers to the caller's camera, which is enough because the pass ends with this
// call.
void DrawPlanner::planCamera(const RenderList& list, const CameraDesc& camera, int shadowTaps, DrawPlan& plan) {
    Pass pass;
    pass.frustum = frustumOf(camera.projection * camera.view);
    pass.eye = &camera.position;
    pass.lowDetail = camera.lowDetail;
    pass.shadowTaps = shadowTaps;
    make(list, pass, plan);
}

// With eye left null, pickDetail takes far cuts throughout and make skips orderRuns; the set
// shadow pointer turns on the caster tests in cull and gives every item variant 0.
void DrawPlanner::planShadows(const RenderList& list, const ShadowCull& cull, DrawPlan& plan) {
    Pass pass;
    pass.frustum = cull.light;
    pass.shadow = &cull;
    make(list, pass, plan);
}

// Clearing keeps the vectors' storage, so a plan reused from frame to frame seldom allocates. The
// phases cannot be swapped: sorting keys on the mesh pickDetail chose, and pack relies on like
// items being neighbours.
void DrawPlanner::make(const RenderList& list, const Pass& pass, DrawPlan& plan) {
    plan.instances.clear();
    plan.runs.clear();
    plan.culled = 0;
    cull(list, pass, plan);
    pickDetail(list, pass);
    sortItems(list, pass);
    pack(list, plan);
    if (pass.eye && !plan.runs.empty()) orderRuns(list, *pass.eye, plan);
}

void DrawPlanner::cull(const RenderList& list, const Pass& pass, DrawPlan& plan) {
    // A low-detail view leaves out whatever is smaller than this in every direction.
    constexpr float kSmallPart = 0.5f;
    const ShadowCull* shadow = pass.shadow;
    order_.clear();
    const auto& items = list.items;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (shadow && (!item.castsShadow || blended(item))) continue;
        if (item.color.a <= 0.001f) continue;
        const MeshData& mesh = nearMesh(item.shape);
        Vec3 lo, hi;
        worldBounds(item.world, mesh.boundsMin, mesh.boundsMax, lo, hi);
        if (!intersects(pass.frustum, lo, hi)) {
            // Only items outside a camera's frustum are counted; invisible ones and small parts
            // are dropped without a trace in the plan.
            if (!shadow) ++plan.culled;
            continue;
        }
        if (pass.lowDetail) {
            const Vec3 extent = hi - lo;
            // The longest side of the world box decides: a part 0.4 in every direction goes, while
            // a pole 0.1 thick and 2 high stays.
            if (std::max({extent.x, extent.y, extent.z}) < kSmallPart) continue;
        }
        if (shadow) {
            // The shadow of a thing standing on the ground reaches its
            // height over the sun's steepness along the sunlight.
            const float height = hi.y - lo.y + 1.0f;
            // With the sun at (0.6, -0.8, 0) and a box 3 high, height is 4, the factor 5 and the
            // reach (3, -4, 0), so the box is swept down by its full height. The floor of 0.2
            // limits the sweep to five heights under a low or rising sun and avoids dividing by
            // zero.
            const Vec3 reach = shadow->sun * (height / std::max(-shadow->sun.y, 0.2f));
            if (!intersects(shadow->receivers, glm::min(lo, lo + reach), glm::max(hi, hi + reach))) continue;
        }
        // Indices go in by list order, which is what the stable sort later falls back on for ties.
        order_.push_back(i);
    }
}

void DrawPlanner::pickDetail(const RenderList& list, const Pass& pass) {
    // Past this distance (and in the shadow map) the car parts take their far
    // cut, and rims, a few pixels inside their tyres, are left out; past the
    // second, where a car is a few dozen pixels long, their distant cut.
    constexpr float kFarFrom = 16.0f, kDistantFrom = 40.0f;
    // The round shapes take theirs past this many times their radius, where
    // they span a few dozen pixels.
    constexpr float kFarRadii = 40.0f;
    const auto& items = list.items;
    // Sized to the whole list because it is indexed by item; entries of dropped items may be left
    // from an earlier pass.
    meshOf_.resize(items.size());
    std::size_t kept = 0;
    for (std::uint32_t i : order_) {
        const DrawItem& it = items[i];
        const int shape = static_cast<int>(it.shape);
        // Rests on the enum's order: every shape from CarCompact onwards is treated as a car part
        // and takes the fixed distances.
        const bool carPart = shape >= static_cast<int>(MeshPrimitive::CarCompact);
        bool far = !pass.eye || pass.lowDetail, distant = false;
        if (pass.eye) {
            const Vec3 d = Vec3(it.world[3]) - *pass.eye;
            float reach = kFarFrom;
            if (!carPart) {
                const MeshData& mesh = nearMesh(it.shape);
                const Vec3 extent = mesh.boundsMax - mesh.boundsMin;
                // The length of a matrix column is the scale along that axis, so this is half the
                // largest scaled extent. A ball 2 across has radius 1 and turns far beyond 40.
                const float radius = 0.5f * std::max({glm::length(Vec3(it.world[0])) * extent.x,
                                                      glm::length(Vec3(it.world[1])) * extent.y,
                                                      glm::length(Vec3(it.world[2])) * extent.z});
                reach = kFarRadii * radius;
            }
            // Distances are compared squared, which spares a root: the 16 for car parts becomes
            // 256.
            far = far || glm::dot(d, d) > reach * reach;
            distant = carPart && glm::dot(d, d) > kDistantFrom * kDistantFrom;
        }
        if (far && it.shape == MeshPrimitive::Rim) continue;
        const int cut = distant ? kDistant : far ? kFar : kNear;
        // Each step back of kMeshPrimitiveCount is the same shape one cut finer. A shape with only
        // a near mesh thus falls from distant through far to near, where the loop stops without a
        // test.
        int mesh = shape + cut * kMeshPrimitiveCount;
        while (mesh >= kMeshPrimitiveCount && !hasMesh(mesh)) mesh -= kMeshPrimitiveCount;
        meshOf_[i] = mesh;
        // Compacts order_ in place; kept never overtakes the reading position, so no unread index
        // is overwritten.
        order_[kept++] = i;
    }
    order_.resize(kept);
}

void DrawPlanner::sortItems(const RenderList& list, const Pass& pass) {
    const auto& items = list.items;
    variantOf_.resize(items.size());
    mirroredOf_.resize(items.size());
    for (std::uint32_t i : order_) {
        // A low-detail view keeps the variants of the others (each new one costs a compile).
        variantOf_[i] = pass.shadow ? 0 : litVariantOf(items[i], list.light, pass.shadowTaps);
        // A negative determinant means the matrix flips the winding of triangles, so such items
        // cannot share a run with unmirrored ones.
        mirroredOf_[i] = glm::determinant(Mat3(items[i].world)) < 0;
    }
    auto key = [&](std::uint32_t i) {
        // false sorts before true, so opaque items come ahead of see-through ones.
        return std::make_tuple(blended(items[i]), variantOf_[i], meshOf_[i], mirroredOf_[i], items[i].materialKey);
    };
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

void DrawPlanner::pack(const RenderList& list, DrawPlan& plan) const {
    const auto& items = list.items;
    auto& runs = plan.runs;
    plan.instances.resize(order_.size());
    for (std::size_t n = 0; n < order_.size(); ++n) {
        const std::uint32_t i = order_[n];
        const DrawItem& it = items[i];
        fillInstance(it, plan.instances[n]);
        const bool see = blended(it), mir = mirroredOf_[i] != 0;
        const int v = variantOf_[i], mesh = meshOf_[i];
        // Compares the same five properties as the sort key, so each distinct key makes exactly
        // one run. Meshes 4, 4, 7, otherwise alike, give a run from 0 with count 2 and one from 2
        // with count 1. The material is looked up through the run's first item, as the run does
        // not store it.
        if (runs.empty() || runs.back().mesh != mesh || runs.back().mirrored != mir || runs.back().blended != see ||
            runs.back().variant != v || items[order_[runs.back().first]].materialKey != it.materialKey) {
            runs.push_back({mesh, mir, see, v, n, 0});
        }
        ++runs.back().count;
    }
}

void DrawPlanner::orderRuns(const RenderList& list, const Vec3& eye, DrawPlan& plan) {
    // Whatever covers first: a software rasteriser then skips shading the
    // pixels that things drawn later would have painted over. Things with
    // some height go nearest first (a run's distance is its nearest
    // instance's); then the flat plates they stand on, the highest first:
    // markings before the road, the road before the ground.
    auto& runs = plan.runs;
    runOrder_.assign(runs.size(), {});
    for (std::size_t k = 0; k < runs.size(); ++k) {
        RunOrder& o = runOrder_[k];
        // Starting values that any instance replaces: one item with height clears flat, and the
        // first top and distance beat the extremes.
        o = {true, -1e30f, 1e30f};
        for (std::size_t n = runs[k].first; n < runs[k].first + runs[k].count; ++n) {
            const DrawItem& it = list.items[order_[n]];
            const Vec3 d = Vec3(it.world[3]) - eye;
            o.distance = std::min(o.distance, glm::dot(d, d));
            o.flat = o.flat && it.flat;
            o.top = std::max(o.top, it.top);
        }
    }
    auto before = [](const RunOrder& a, const RunOrder& b) {
        if (a.flat != b.flat) return !a.flat;
        // Plates of equal top fall through to the distance, nearest first.
        if (a.flat && a.top != b.top) return a.top > b.top;
        return a.distance < b.distance;
    };
    // Indices are sorted rather than the runs, because runOrder_ is matched to the runs by their
    // old positions.
    runIndex_.resize(runs.size());
    for (std::size_t k = 0; k < runIndex_.size(); ++k) runIndex_[k] = k;
    std::stable_sort(runIndex_.begin(), runIndex_.end(), [&](std::size_t a, std::size_t b) {
        if (runs[a].blended != runs[b].blended) return !runs[a].blended;
        // Two see-through runs compare as equal, so the stable sort leaves them in the order pack
        // made.
        return !runs[a].blended && before(runOrder_[a], runOrder_[b]);
    });
    sortedRuns_.clear();
    for (std::size_t k : runIndex_) sortedRuns_.push_back(runs[k]);
    runs.swap(sortedRuns_);
}

}  // namespace eng::sdl
