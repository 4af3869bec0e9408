// The draw planner on its own, without GL: what each pass keeps, which
// mesh cut each item takes, how items pack into runs and in which order the
// runs are drawn; and, on a frame gathered from a real scene, that a plan
// holds together and comes out the same every time.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/sdl/draw_plan.h"
#include "platform/sdl/lit_variant.h"
#include "platform/sdl/scene_gather.h"

namespace {

using eng::MeshPrimitive;
using eng::Vec3;
using eng::sdl::DrawItem;
using eng::sdl::DrawPlan;
using eng::sdl::DrawPlanner;
using eng::sdl::RenderList;
using eng::sdl::DrawRun;

// A camera at `eye` looking along +z, as the engine's cameras build their matrices.
eng::sdl::CameraDesc cameraAt(Vec3 eye, bool lowDetail = false) {
    eng::sdl::CameraDesc c;
    c.position = eye;
    c.forward = {0, 0, 1};
    // The camera never turns, so shifting the world by minus the eye is the whole view matrix, and
    // world +z stays depth into the screen, as the left-handed projection expects.
    c.view = glm::translate(eng::Mat4(1), -eye);
    // The tests' positions depend on this frustum: at depth 10 it reaches about 5.8 up and down
    // (10 * tan 30°) and 10.3 to each side, and nothing past 500 is in view.
    c.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    c.main = true;
    c.lowDetail = lowDetail;
    return c;
}

// Items share material 1 unless a test asks otherwise, so by default the material does not split a
// run.
DrawItem item(MeshPrimitive shape, Vec3 at, float scale = 1, std::uintptr_t material = 1) {
    DrawItem d;
    d.shape = shape;
    // The scale acts first and the translation after it, so `at` lands unscaled in the matrix's
    // last column, where positionOf reads it back.
    d.world = glm::scale(glm::translate(eng::Mat4(1), at), Vec3(scale));
    d.materialKey = material;
    // Half the scale is the half height of a unit shape: a 0.3 box at height 1 has its top at
    // 1.15.
    d.top = at.y + 0.5f * scale;
    return d;
}

// The item an instance was made from, by its position.
Vec3 positionOf(const eng::sdl::DrawInstance& instance) {
    // The matrix is stored column by column, so elements 12 to 14 are its translation. An item can
    // be told apart this way only if no other in the test shares its position.
    return {instance.model[12], instance.model[13], instance.model[14]};
}

DrawPlan planFor(const RenderList& list, const eng::sdl::CameraDesc& camera, int shadowTaps = 0) {
    // A new planner for each call, so the result cannot depend on an earlier pass.
    // EqualFramesGiveEqualPlans uses such a plan as its reference.
    DrawPlanner planner;
    DrawPlan plan;
    planner.planCamera(list, camera, shadowTaps, plan);
    return plan;
}

TEST(DrawPlan, CullingDropsWhatTheCameraCannotSee) {
    RenderList list;
    list.items = {item(MeshPrimitive::Box, {0, 1, 10}),      // ahead: kept
                  item(MeshPrimitive::Box, {0, 1, -10}),     // behind
                  item(MeshPrimitive::Box, {60, 1, 10}),     // far off to the side
                  item(MeshPrimitive::Box, {0, 1, 600}),     // past the far plane
                  item(MeshPrimitive::Box, {1, 1, 12})};     // ahead, but invisible
    list.items[4].color.a = 0;
    const DrawPlan plan = planFor(list, cameraAt({0, 2, 0}));
    ASSERT_EQ(plan.instances.size(), 1u);
    EXPECT_EQ(positionOf(plan.instances[0]), Vec3(0, 1, 10));
    // The five items add up as one instance, three culled and one invisible, which is counted in
    // neither.
    EXPECT_EQ(plan.culled, 3) << "the invisible item is left out, not culled";
}

TEST(DrawPlan, DetailFollowsDistance) {
    using eng::sdl::kDistant;
    using eng::sdl::kFar;
    using eng::sdl::kNear;
    struct Case {
        const char* what;
        MeshPrimitive shape;
        float distance;
        bool lowDetail;
        int cut;  // -1: left out
    };
    // The distances fall on both sides of each limit: a car body at 10, 20 and 45 m lies before 16
    // m, between 16 and 40 m, and past 40 m.
    const Case cases[] = {
        {"a ball close by", MeshPrimitive::Sphere, 10, false, kNear},
        {"a ball past 40 radii", MeshPrimitive::Sphere, 25, false, kFar},
        {"a box has no coarser cut", MeshPrimitive::Box, 200, false, kNear},
        {"a car body close by", MeshPrimitive::CarCompact, 10, false, kNear},
        {"a car body past 16 m", MeshPrimitive::CarCompact, 20, false, kFar},
        {"a car body past 40 m", MeshPrimitive::CarCompact, 45, false, kDistant},
        {"a rim close by", MeshPrimitive::Rim, 10, false, kNear},
        {"a rim past 16 m", MeshPrimitive::Rim, 20, false, -1},
        {"a low-detail view takes the far cut", MeshPrimitive::Sphere, 10, true, kFar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderList list;
        // The item is at the eye's own height and straight ahead, so its z is its full distance
        // from the camera.
        list.items = {item(c.shape, {0, 2, c.distance})};
        const DrawPlan plan = planFor(list, cameraAt({0, 2, 0}, c.lowDetail));
        // An item left out has no run to look at, and -1 must not reach the mesh sum below.
        if (c.cut < 0) {
            EXPECT_TRUE(plan.runs.empty());
            continue;
        }
        ASSERT_EQ(plan.runs.size(), 1u);
        // Mesh numbers come in blocks of kMeshPrimitiveCount, one block for each cut, with the
        // shape as the place inside the block. One number thus names both shape and cut.
        EXPECT_EQ(plan.runs[0].mesh, static_cast<int>(c.shape) + c.cut * eng::kMeshPrimitiveCount);
    }
}

TEST(DrawPlan, ALowDetailViewLeavesOutSmallParts) {
    RenderList list;
    list.items = {item(MeshPrimitive::Box, {0, 1, 10}, 0.3f), item(MeshPrimitive::Box, {2, 1, 10}, 2)};
    // The full-detail view comes first to show that both boxes are in sight, so the one missing
    // below is missing for its size alone.
    EXPECT_EQ(planFor(list, cameraAt({0, 2, 0})).instances.size(), 2u);
    const DrawPlan low = planFor(list, cameraAt({0, 2, 0}, true));
    ASSERT_EQ(low.instances.size(), 1u);
    EXPECT_EQ(positionOf(low.instances[0]), Vec3(2, 1, 10));
}

TEST(DrawPlan, OpaqueNearestFirstThenFlatPlatesHighestFirstThenSeeThrough) {
    RenderList list;
    const auto add = [&](Vec3 at, std::uintptr_t material, bool flat = false, float alpha = 1) {
        DrawItem d = item(MeshPrimitive::Box, at, 1, material);
        d.flat = flat;
        // Replaces the top that item() worked out from the scale, so the plates are ranked by
        // exactly the heights given here: 0.05 for the marking, 0 for the ground.
        d.top = at.y;
        d.color.a = alpha;
        list.items.push_back(d);
    };
    add({0, 0.5f, 30}, 1);
    add({0, 0.0f, 20}, 2, true);   // the ground
    add({1, 1.0f, 12}, 3, false, 0.5f);
    add({0, 0.5f, 10}, 4);
    add({0, 0.05f, 25}, 5, true);  // a marking on the road
    add({0, 0.5f, 20}, 6);
    const DrawPlan plan = planFor(list, cameraAt({0, 2, 0}));
    // Every item has its own material, so none can share a run and the order of the runs is the
    // order of the items.
    ASSERT_EQ(plan.runs.size(), 6u);
    std::vector<float> drawn;
    for (const DrawRun& run : plan.runs) drawn.push_back(positionOf(plan.instances[run.first]).z);
    // By material this is 4, 6, 1, then the plates 5 and 2, then 3. The marking at 25 comes before
    // the ground at 20 although it is farther away, so height decides among plates; the
    // see-through box at 12 comes last although only one item is nearer.
    EXPECT_EQ(drawn, (std::vector<float>{10, 20, 30, 25, 20, 12}));
    EXPECT_TRUE(plan.runs.back().blended);
    for (std::size_t k = 0; k + 1 < plan.runs.size(); ++k) EXPECT_FALSE(plan.runs[k].blended);
}

TEST(DrawPlan, RunsHoldOneMeshMaterialVariantAndWinding) {
    RenderList list;
    for (int i = 0; i < 3; ++i) list.items.push_back(item(MeshPrimitive::Box, {float(i), 1, 10}, 1, 7));
    list.items.push_back(item(MeshPrimitive::Box, {4, 1, 10}, 1, 8));       // another material
    list.items.push_back(item(MeshPrimitive::Cylinder, {5, 1, 10}, 1, 7));  // another mesh
    DrawItem mirrored = item(MeshPrimitive::Box, {-1, 1, 10}, 1, 7);
    // A negative scale on one axis turns the triangles' winding round, so this box cannot be drawn
    // with the others under one front-face setting. Its position does not change, as the scale
    // acts before the translation.
    mirrored.world = glm::scale(mirrored.world, Vec3(-1, 1, 1));
    list.items.push_back(mirrored);
    DrawItem shiny = item(MeshPrimitive::Box, {-2, 1, 10}, 1, 7);
    // Mesh and material match the plain boxes; only the shader variant differs.
    shiny.metallic = 1;
    list.items.push_back(shiny);
    list.items.push_back(item(MeshPrimitive::Box, {3, 1, 10}, 1, 7));  // joins the first three
    const DrawPlan plan = planFor(list, cameraAt({0, 2, -5}));
    // Eight items in five runs: four plain boxes together, and the other material, the cylinder,
    // the mirrored box and the shiny box alone. The fourth plain box was added last, so items need
    // not be neighbours in the list to share a run.
    ASSERT_EQ(plan.runs.size(), 5u);
    std::size_t total = 0;
    for (const DrawRun& run : plan.runs) total += run.count;
    // Nothing was culled or drawn twice, so the run counts can be compared with the list.
    EXPECT_EQ(total, list.items.size());
    const auto& big = *std::max_element(plan.runs.begin(), plan.runs.end(),
                                        [](const DrawRun& a, const DrawRun& b) { return a.count < b.count; });
    EXPECT_EQ(big.count, 4u);
    EXPECT_FALSE(big.mirrored);
    const int mirroredRuns = static_cast<int>(
        std::count_if(plan.runs.begin(), plan.runs.end(), [](const DrawRun& r) { return r.mirrored; }));
    EXPECT_EQ(mirroredRuns, 1);
}

TEST(DrawPlan, VariantsFollowShadowsFogAndShine) {
    RenderList list;
    list.items = {item(MeshPrimitive::Box, {0, 1, 10})};
    list.items[0].pattern = eng::sdl::SurfacePattern::Stripes;
    list.light.fog.enabled = true;
    list.light.fog.mode = eng::FogMode::Exponential;
    // The variant is a packed number; LitVariant::of takes it apart so that each setting can be
    // checked by itself.
    const eng::sdl::LitVariant withShadows = eng::sdl::LitVariant::of(planFor(list, cameraAt({0, 2, 0}), 4).runs[0].variant);
    EXPECT_EQ(withShadows.pattern, static_cast<int>(eng::sdl::SurfacePattern::Stripes));
    EXPECT_EQ(withShadows.shadowTaps, 4);
    EXPECT_EQ(withShadows.fogMode, 2);
    EXPECT_FALSE(withShadows.shiny);
    list.items[0].receivesShadow = false;
    // The pass still asks for 4 taps, but the item's own flag wins and its variant has none.
    EXPECT_EQ(eng::sdl::LitVariant::of(planFor(list, cameraAt({0, 2, 0}), 4).runs[0].variant).shadowTaps, 0);
}

TEST(DrawPlan, TheShadowPassKeepsOpaqueCastersWhoseShadowMayBeSeen) {
    RenderList list;
    list.items = {item(MeshPrimitive::Sphere, {0, 1, 10}),  // in view
                  item(MeshPrimitive::Box, {2, 1, 12}),    // in view, casts no shadow
                  item(MeshPrimitive::Box, {-2, 1, 12}),   // in view, see-through
                  item(MeshPrimitive::Box, {0, 1, -12})};  // behind the camera, the sun behind it too
    list.items[1].castsShadow = false;
    list.items[2].color.a = 0.5f;
    const eng::sdl::CameraDesc main = cameraAt({0, 2, 0});
    // The light falls towards +z, moving 0.3 along z for each unit down. The box at z = -12 has
    // its top at 1.5, so its shadow on the ground shifts by only 0.45 and stays far behind the
    // camera.
    const eng::sdl::ShadowView view = eng::sdl::shadowViewOf(main, {0.2f, -1, 0.3f}, 40, 1024);
    DrawPlanner planner;
    DrawPlan plan;
    planner.planShadows(list, eng::sdl::shadowCullOf(view, main), plan);
    ASSERT_EQ(plan.instances.size(), 1u);
    EXPECT_EQ(positionOf(plan.instances[0]), Vec3(0, 1, 10));
    // Three of the four items are left out, yet the count stays 0: what this pass skips is not
    // reported as culled.
    EXPECT_EQ(plan.culled, 0);
    EXPECT_EQ(plan.runs[0].variant, 0);
    // The camera pass gives a sphere at this same distance of 10 its near cut, as
    // DetailFollowsDistance shows.
    EXPECT_EQ(plan.runs[0].mesh, static_cast<int>(MeshPrimitive::Sphere) + eng::sdl::kFar * eng::kMeshPrimitiveCount)
        << "the shadow map takes the far cuts, near or far";
}

// A frame of the windowed test's scene: paved ground, a road, cones, crates, a car, a minimap.
class DrawPlanOfAScene : public ::testing::Test {
protected:
    // config() is static because it runs before any member exists. The scene must be loaded before
    // the list is gathered from it.
    DrawPlanOfAScene() : engine_(config()) {
        engine_.log().setConsole(false);
        engine_.loadSceneFile(fixtures() / "window_scene.json");
        eng::sdl::gatherRenderList(engine_, list_);
    }
    static std::filesystem::path fixtures() { return std::filesystem::path(PARKING_TEST_DIR) / "fixtures" / "sdl"; }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.assetDir = fixtures() / "assets";
        return c;
    }
    static bool same(const DrawPlan& a, const DrawPlan& b) {
        // The sizes must match first: the loop and the memcmp below read as many elements from b
        // as a holds.
        if (a.culled != b.culled || a.runs.size() != b.runs.size() || a.instances.size() != b.instances.size()) return false;
        for (std::size_t k = 0; k < a.runs.size(); ++k) {
            const DrawRun &x = a.runs[k], &y = b.runs[k];
            // Runs are compared field by field, since padding beside the bools could differ
            // between equal runs.
            if (x.mesh != y.mesh || x.mirrored != y.mirrored || x.blended != y.blended || x.variant != y.variant ||
                x.first != y.first || x.count != y.count)
                return false;
        }
        // Instances are compared byte for byte, which is stricter than comparing floats: 0.0 and
        // -0.0 would count as different.
        return std::memcmp(a.instances.data(), b.instances.data(), a.instances.size() * sizeof(a.instances[0])) == 0;
    }
    eng::Engine engine_;
    RenderList list_;
};

TEST_F(DrawPlanOfAScene, EveryCameraGetsAWholePlan) {
    // Without these two checks an empty scene would pass, as the loop below would have nothing to
    // test.
    ASSERT_GE(list_.cameras.size(), 2u);
    ASSERT_GT(list_.items.size(), 10u);
    for (const eng::sdl::CameraDesc& camera : list_.cameras) {
        const DrawPlan plan = planFor(list_, camera, 4);
        ASSERT_FALSE(plan.runs.empty());
        // The runs cover the instances once each, in order, and the blended ones come last.
        std::size_t next = 0;
        bool blendedYet = false;
        for (const DrawRun& run : plan.runs) next += run.count;
        EXPECT_EQ(next, plan.instances.size());
        for (const DrawRun& run : plan.runs) {
            // Once one blended run has been seen, every later run must be blended too.
            EXPECT_TRUE(!blendedYet || run.blended);
            blendedYet = blendedYet || run.blended;
            EXPECT_GT(run.count, 0u);
        }
        // At most, not equal: items that are invisible or dropped for their detail are neither
        // instances nor culled.
        EXPECT_LE(plan.instances.size() + static_cast<std::size_t>(plan.culled), list_.items.size());
    }
}

TEST_F(DrawPlanOfAScene, EqualFramesGiveEqualPlans) {
    const eng::sdl::CameraDesc& main = list_.cameras.front();
    const DrawPlan first = planFor(list_, main, 9);
    // The same planner after other passes (its scratch space reused) plans the same again.
    DrawPlanner planner;
    // The plan is reused along with the planner, so each pass must replace what the last one left.
    // Runs or instances merely appended would make the sizes differ in same().
    DrawPlan plan;
    // One tap here against 9 in the reference, so anything kept from these passes would show up as
    // a different variant.
    for (const eng::sdl::CameraDesc& camera : list_.cameras) planner.planCamera(list_, camera, 1, plan);
    planner.planShadows(list_, eng::sdl::shadowCullOf(eng::sdl::shadowViewOf(main, list_.light.sunDirection, 40, 1024), main),
                        plan);
    planner.planCamera(list_, main, 9, plan);
    EXPECT_TRUE(same(first, plan));
}

}  // namespace
