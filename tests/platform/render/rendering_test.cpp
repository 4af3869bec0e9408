// Cameras, renderers and the scene-wide rendering settings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/camera.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/rendering.h"
#include "platform/core/scene_file.h"

namespace {

const std::string fixtures = std::string(PARKING_TEST_DIR) + "/fixtures/rendering/";

// The tolerance is absolute and applies to each component alone, so the default 0.01 means pixels
// for screen points and world units for positions. Unit directions need a tighter one passed in.
void expectNear(eng::Vec3 got, eng::Vec3 want, float eps = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// GoogleTest builds a new fixture, with a freshly loaded scene, for each test, so a moved car or a
// disabled camera never carries over into the next one.
struct RenderingTest : ::testing::Test {
    RenderingTest() {
        engine.log().setConsole(false);
        engine.loadSceneFile(fixtures + "scene.json");
    }
    eng::Engine engine;  // 1280 x 720
    // The result is dereferenced unchecked, so the path must exist in the loaded scene. The
    // helpers look their object up again on each call and hold no reference across a scene load.
    eng::SceneObject& at(const char* path) { return *engine.findByPath(path); }
    eng::Camera& camera() { return *at("Main Camera").getComponent<eng::Camera>(); }
    eng::Renderer& renderer(const char* path) { return *at(path).getComponent<eng::Renderer>(); }
};

TEST_F(RenderingTest, WorldToScreenPointProjectsFromTheBottomLeft) {
    // tan 30° is about 0.577, so at depth 10 the view reaches 5.77 up and, times the aspect 1.778,
    // 10.26 sideways. Points at exactly those offsets must land on the screen's edges.
    const float t = std::tan(glm::radians(30.0f));  // half the vertical field of view
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        eng::Vec3 world;
        // x and y are pixels; z is the distance in front of the camera in world units, not a 0 to
        // 1 depth.
        eng::Vec3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},                   // straight ahead: the centre
        {{0, 10 * t, 10}, {640, 720, 10}},              // the top edge
        {{-10 * t * aspect, 0, 10}, {0, 360, 10}},      // the left edge
        {{0, -5 * t, 5}, {640, 0, 5}},                  // the bottom edge, nearer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        expectNear(camera().worldToScreenPoint(c.world), c.screen);
    }
    EXPECT_LT(camera().worldToScreenPoint({0, 0, -10}).z, 0);  // behind: negative depth

    // Turned to look along +x, from a raised position.
    at("Main Camera").transform().setPosition({0, 2, 0});
    at("Main Camera").transform().setEulerAngles({0, 90, 0});
    expectNear(camera().worldToScreenPoint({10, 2, 0}), {640, 360, 10});
    // The point is 3 to the left at depth 10, where half the width is 10.26, which puts it near x
    // = 453.
    EXPECT_LT(camera().worldToScreenPoint({10, 2, 3}).x, 640);  // +z is on the left when facing +x
}

TEST_F(RenderingTest, ViewportAndFieldOfViewChangeTheProjection) {
    // The rectangle is in fractions of the screen: it starts at pixel 640 and is 640 wide, so
    // straight ahead moves to 960.
    camera().rect = {0.5f, 0, 0.5f, 1};  // the right half
    expectNear(camera().worldToScreenPoint({0, 0, 10}), {960, 360, 10});
    // The full rectangle has to come back first, or the centre would still be at 960 in the next
    // check.
    camera().rect = {0, 0, 1, 1};
    camera().fieldOfView = 90;
    // Half of 90° has a tangent of 1, so at depth 10 the top edge is exactly 10 up.
    expectNear(camera().worldToScreenPoint({0, 10, 10}), {640, 720, 10});
}

TEST_F(RenderingTest, AMirrorCameraFlipsLeftAndRightAlikeInEveryMapping) {
    camera().mirrored = true;
    const eng::Vec3 p{3, -1, 20};
    // Unmirrored, x = 3 at depth 20 would fall about 94 pixels right of the centre, near 734;
    // mirrored it falls near 546.
    const eng::Vec3 s = camera().worldToScreenPoint(p);
    EXPECT_LT(s.x, 640);  // on the right of the view, on the left of the screen
    EXPECT_LT(s.y, 360);
    // The matrices the renderer draws with put the point on the same pixel.
    const eng::Vec4 clip = camera().projectionMatrix() * camera().viewMatrix() * eng::Vec4(p, 1);
    // Dividing by w gives -1 to 1 across the screen, which is then scaled to pixels: about -0.146
    // becomes 546.
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1280, s.x, 0.05f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 720, s.y, 0.05f);
    // The way back has to undo the flip as well, or the ray would pass through x = -3 instead of
    // 3.
    const eng::Ray ray = camera().screenPointToRay({s.x, s.y});
    expectNear(ray.pointAt(glm::length(p - ray.origin)), p);
}

TEST_F(RenderingTest, ScreenPointToRayGoesBackThroughThePixel) {
    const eng::Ray centre = camera().screenPointToRay({640, 360});
    expectNear(centre.direction, {0, 0, 1}, 1e-4f);
    const eng::Vec3 p{3, -1, 20};
    const eng::Vec3 s = camera().worldToScreenPoint(p);
    const eng::Ray ray = camera().screenPointToRay({s.x, s.y});
    // A pixel carries no depth, so the distance is taken from the known point; the ray must then
    // arrive at that same point.
    const eng::Vec3 back = ray.pointAt(glm::length(p - ray.origin));
    expectNear(back, p);
}

TEST_F(RenderingTest, RenderersAreVisibleOnlyInsideAnEnabledCamerasView) {
    EXPECT_TRUE(renderer("Car").isVisible());
    EXPECT_FALSE(renderer("Ring").isVisible());        // behind the camera
    at("Car").transform().setPosition({0, 0, 150});
    EXPECT_FALSE(renderer("Car").isVisible());         // beyond the far plane
    at("Car").transform().setPosition({40, 0, 10});
    EXPECT_FALSE(renderer("Car").isVisible());         // off to the side
    at("Car").transform().setPosition({7, 0, 10});     // partly in view: its 2-wide box reaches in
    EXPECT_TRUE(renderer("Car").isVisible());

    // Back in plain view, so that the next two refusals can only come from the renderer's and the
    // camera's own switches.
    at("Car").transform().setPosition({0, 0, 10});
    renderer("Car").setEnabled(false);
    EXPECT_FALSE(renderer("Car").isVisible());
    renderer("Car").setEnabled(true);
    camera().setEnabled(false);
    EXPECT_FALSE(renderer("Car").isVisible());         // no camera, nothing seen
    // The main camera must be an enabled one. The fixture's camera() goes by path instead, so it
    // can still reach the disabled camera and switch it on again.
    EXPECT_EQ(eng::Camera::mainCamera(engine), nullptr);
    camera().setEnabled(true);
    EXPECT_EQ(eng::Camera::mainCamera(engine), &camera());
}

TEST_F(RenderingTest, RendererBoundsFollowTheMeshSizeAndTransform) {
    const eng::Bounds b = renderer("Car").worldBounds();
    expectNear(b.min, {-1, -0.5f, 8});
    expectNear(b.max, {1, 0.5f, 12});
    // A quarter turn about y swaps the 2-wide and 4-long sides, since the bounds stay aligned with
    // the world's axes.
    at("Car").transform().setEulerAngles({0, 90, 0});
    expectNear(renderer("Car").worldBounds().size(), {4, 1, 2});
}

TEST_F(RenderingTest, SceneFilesGiveMaterialsByPath) {
    ASSERT_NE(renderer("Car").material, nullptr);
    EXPECT_EQ(renderer("Car").material->path, "CarMaterials/car_body 1");
    EXPECT_EQ(renderer("Ring").mesh, eng::MeshPrimitive::Torus);

    // Taken before the call, so that only lines logged from here on can satisfy the search below.
    const auto since = engine.log().nextSerial();
    renderer("Car").setMaterial("Materials/NoSuchPaint");
    // A path that can't be loaded clears the material the renderer had; it doesn't keep the old
    // one.
    EXPECT_EQ(renderer("Car").material, nullptr);
    EXPECT_TRUE(engine.log().containsSince(since, "Materials/NoSuchPaint"));

    try {
        engine.loadSceneFile(fixtures + "bad_material.json");
        // Reached only if the load threw nothing; without it the test would pass in that case.
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("Renderer.material"), std::string::npos) << e.what();
    }
}

TEST_F(RenderingTest, EachSceneLoadBringsItsOwnLook) {
    engine.loadSceneFile(fixtures + "foggy.json");
    EXPECT_TRUE(engine.rendering().fog.enabled);
    EXPECT_FLOAT_EQ(engine.rendering().ambientIntensity, 0.5f);
    EXPECT_EQ(engine.rendering().ambientLight, eng::Rendering{}.ambientLight);  // unset: the default
    // A level other than the starting 5, so that a scene load resetting it would show.
    engine.rendering().setQualityLevel(1);
    engine.loadSceneFile(fixtures + "scene.json");  // no SceneLook: the defaults again
    EXPECT_FALSE(engine.rendering().fog.enabled);
    EXPECT_FLOAT_EQ(engine.rendering().ambientIntensity, 1);
    EXPECT_EQ(engine.rendering().qualityLevel(), 1);  // quality is the player's, not the scene's
}

TEST(RenderingSettings, SixNamedQualityLevelsClampedIntoRange) {
    eng::Rendering r;
    EXPECT_EQ(r.qualityLevel(), 5);
    // Indexed by level up to kQualityLevelCount, so the order matters and each level needs its
    // entry here.
    const char* names[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    for (int i = 0; i < eng::kQualityLevelCount; ++i) EXPECT_STREQ(eng::Rendering::qualityName(i), names[i]);
    r.setQualityLevel(2, false);
    EXPECT_EQ(r.qualityLevel(), 2);
    // Passing false still changes the level and what quality() returns; only this flag tells the
    // caller's choice apart.
    EXPECT_FALSE(r.lastChangeApplied());
    EXPECT_TRUE(r.quality().shadows);
    r.setQualityLevel(-3);
    EXPECT_EQ(r.qualityLevel(), 0);
    EXPECT_FALSE(r.quality().shadows);
    r.setQualityLevel(9);
    EXPECT_EQ(r.qualityLevel(), 5);
    // Higher levels never spend less.
    for (int i = 1; i < eng::kQualityLevelCount; ++i) {
        EXPECT_GE(eng::kQualityLevels[i].shadowMapSize, eng::kQualityLevels[i - 1].shadowMapSize);
        EXPECT_GE(eng::kQualityLevels[i].antiAliasing, eng::kQualityLevels[i - 1].antiAliasing);
        EXPECT_GE(eng::kQualityLevels[i].resolutionScale, eng::kQualityLevels[i - 1].resolutionScale);
    }

    r.fog.enabled = true;
    r.ambientIntensity = 0.3f;
    r.resetSceneLook();
    EXPECT_FALSE(r.fog.enabled);
    EXPECT_FLOAT_EQ(r.ambientIntensity, 1);
}

}  // namespace
