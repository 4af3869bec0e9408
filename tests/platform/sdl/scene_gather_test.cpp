// What the renderer is given to draw: the gathered items against the
// engine's own idea of each renderer, the cameras in order, and the
// renderer's frustum test against the camera's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering.h"
#include "platform/core/scene_object.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/draw_plan.h"
#include "platform/sdl/scene_gather.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PARKING_TEST_DIR) / "fixtures" / "sdl";

class SceneGather : public ::testing::Test {
protected:
    SceneGather() : engine_(config()) {
        engine_.log().setConsole(false);
        engine_.loadSceneFile(kFixtures / "window_scene.json");
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.assetDir = kFixtures / "assets";
        return c;
    }
    eng::Engine engine_;
};

TEST_F(SceneGather, ItemsAreTheActiveRenderersWithTheirOwnMatrices) {
    // Hide one object and disable one renderer: neither may be drawn.
    engine_.findByPath("Crate1")->setActive(false);
    engine_.findByPath("Ball")->getComponent<eng::Renderer>()->setEnabled(false);
    // Move a parent: its children's matrices must follow.
    engine_.findByPath("Player")->transform().setLocalEulerAngles({0, 30, 0});

    eng::sdl::RenderList list;
    eng::sdl::gatherRenderList(engine_, list);
    std::vector<const eng::Renderer*> expected;
    for (const eng::Renderer* r : engine_.findObjectsOfType<eng::Renderer>())
        if (r->enabled()) expected.push_back(r);
    ASSERT_EQ(list.items.size(), expected.size());
    // Both walk the scene in creation order.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const eng::Mat4 want = expected[i]->meshMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) ASSERT_NEAR(list.items[i].world[c][r], want[c][r], 1e-4f) << i;
        EXPECT_EQ(list.items[i].shape, expected[i]->mesh);
    }
}

TEST_F(SceneGather, MaterialsPatternsAndTheGround) {
    eng::sdl::RenderList list;
    eng::sdl::gatherRenderList(engine_, list);
    ASSERT_FALSE(list.items.empty());
    // The first object is the ground: tagged "Ground", its material paints nothing, so it gets paving.
    EXPECT_EQ(list.items[0].pattern, eng::sdl::SurfacePattern::Slabs);
    bool stripes = false, blended = false;
    for (const auto& item : list.items) {
        stripes |= item.pattern == eng::sdl::SurfacePattern::Stripes;
        blended |= item.color.a < 1;
    }
    EXPECT_TRUE(stripes) << "the road's stripes are lost";
    EXPECT_TRUE(blended) << "the glass lost its alpha";
}

// Only things with some height fill the shadow map: the ground and the flat
// road and marking plates never cast, whatever their renderer says.
// The ground and the plates on it (road surfaces, markings) are flat: they
// cast no shadow, and the cameras draw them after the rest, highest first,
// so their tops must be right (markings over the road over the ground).
TEST_F(SceneGather, TheGroundAndFlatPlatesCastNoShadowAndKnowTheirTops) {
    eng::sdl::RenderList list;
    eng::sdl::gatherRenderList(engine_, list);
    // Items come in the renderers' creation order: find an object's first one.
    auto itemOf = [&](const char* name) -> const eng::sdl::DrawItem& {
        std::size_t i = 0;
        for (const eng::Renderer* r : engine_.findObjectsOfType<eng::Renderer>()) {
            if (!r->enabled()) continue;
            if (r->gameObject().name() == name) return list.items.at(i);
            ++i;
        }
        ADD_FAILURE() << "no renderer on " << name;
        return list.items.at(0);
    };
    struct Case {
        const char* name;
        bool flat;
        float top;  // only for flat ones
    };
    const Case cases[] = {
        {"Ground", true, 0.0f},    // tagged Ground, a plane
        {"Road", true, 0.02f},     // a plate 0.02 thick at 0.01
        {"LineL", true, 0.045f},   // a marking 0.03 thick at 0.03
        {"Crate1", false, 0},
        {"Cone0L", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::sdl::DrawItem& item = itemOf(c.name);
        EXPECT_EQ(item.flat, c.flat);
        EXPECT_EQ(item.castsShadow, !c.flat);
        if (c.flat) {
            EXPECT_NEAR(item.top, c.top, 1e-4f);
        }
    }
}

// A window nobody chose a quality for starts at Medium on a software
// rasteriser and at Ultra on a graphics card.
TEST(StartQuality, SoftwareRasterisersStartAtMediumGraphicsCardsAtUltra) {
    const std::pair<const char*, int> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2}, {"softpipe", 2}, {"Google SwiftShader", 2},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 5}, {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 5},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 5}, {"", 5}};
    for (const auto& [name, level] : cases) EXPECT_EQ(eng::sdl::startQualityFor(name), level) << name;
}

// llvmpipe gets three quarters of the cores, within 1 to 16, unless the
// player chose a thread count: that one stays.
TEST(RasteriserThreads, ThreeQuartersOfTheCoresUnlessThePlayerChose) {
    const std::pair<unsigned, int> cases[] = {{1, 1}, {2, 1}, {4, 3}, {8, 6}, {15, 11}, {16, 12}, {32, 16}, {64, 16}};
    for (const auto& [cores, threads] : cases) EXPECT_EQ(eng::sdl::rasteriserThreadsFor(cores), threads) << cores;

    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string kept = before ? before : "";
    setenv("LP_NUM_THREADS", "3", 1);
    eng::sdl::chooseRasteriserThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
    unsetenv("LP_NUM_THREADS");
    eng::sdl::chooseRasteriserThreads();
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) {
        ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
        EXPECT_EQ(std::getenv("LP_NUM_THREADS"), std::to_string(eng::sdl::rasteriserThreadsFor(cores)));
    }
    if (before) setenv("LP_NUM_THREADS", kept.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
}

TEST_F(SceneGather, CamerasInDepthOrderWithTheMainOneMarked) {
    eng::sdl::RenderList list;
    eng::sdl::gatherRenderList(engine_, list);
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_TRUE(list.cameras[0].main);
    EXPECT_FALSE(list.cameras[1].main);
    EXPECT_EQ(list.cameras[1].clear, eng::CameraClear::SolidColor);
    EXPECT_LT(list.cameras[1].viewport.width, 0.5f);
}

TEST_F(SceneGather, FogFollowsTheQualityLevel) {
    engine_.rendering().fog.enabled = true;
    eng::sdl::RenderList list;
    engine_.rendering().setQualityLevel(0);  // Very Low draws no fog
    eng::sdl::gatherRenderList(engine_, list);
    EXPECT_FALSE(list.light.fog.enabled);
    engine_.rendering().setQualityLevel(2);
    eng::sdl::gatherRenderList(engine_, list);
    EXPECT_TRUE(list.light.fog.enabled);
}

// The renderer's frustum test may keep a box the camera cannot see (it is
// conservative) but must never drop one the camera can see.
TEST_F(SceneGather, FrustumTestNeverDropsWhatTheCameraSees) {
    eng::sdl::RenderList list;
    eng::sdl::gatherRenderList(engine_, list);
    const eng::Camera* main = eng::Camera::mainCamera(engine_);
    ASSERT_NE(main, nullptr);
    int seen = 0, dropped = 0;
    for (float x = -60; x <= 60; x += 7.5f)
        for (float z = -40; z <= 80; z += 7.5f)
            for (float y : {-5.0f, 1.0f, 20.0f}) {
                eng::sdl::DrawItem item;
                item.world = glm::translate(eng::Mat4(1), eng::Vec3(x, y, z));
                const eng::Bounds box = eng::transformBounds(item.world, eng::primitiveBounds(item.shape));
                const bool camera = main->canSee(box);
                const bool ours = eng::sdl::visible(list.cameras[0], item);
                seen += camera;
                if (camera && !ours) ++dropped;
                if (!camera && z < -12) {
                    EXPECT_FALSE(ours) << "a box behind the camera is drawn";
                }
            }
    EXPECT_GT(seen, 20);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
