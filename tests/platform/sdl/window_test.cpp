// The windowed game in a real window (under Xvfb in CI): the fixture scene
// drawn for 120 frames, then its screenshot checked for a real picture.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/ui/button.h"
#include "platform/render/camera.h"
#include "platform/device/device.h"
#include "platform/device/input.h"
#include "platform/core/engine.h"
#include "platform/device/log.h"
#include "platform/store/progress_store.h"
#include "platform/render/rendering.h"
#include "platform/core/scene_object.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/window_contents.h"
#include "platform/sdl/windowed_fixture.h"
#include "play/parking_marker.h"
#include "vehicle/drive_input.h"
#include "vehicle/shared_controls.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PARKING_TEST_DIR) / "fixtures" / "sdl";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool load(const std::string& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    // Mean colour of a box given in pixels from the top left.
    eng::Vec3 mean(int x0, int y0, int x1, int y1) const {
        eng::Vec3 sum{0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
                sum += eng::Vec3(p[0], p[1], p[2]);
            }
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    float brightness(eng::Vec2 bottomLeft) const {
        const eng::Vec3 c = at(bottomLeft);
        return c.x + c.y + c.z;
    }
    eng::Vec3 at(eng::Vec2 bottomLeft) const {
        // Points off the picture read its nearest edge.
        const int x = std::clamp(static_cast<int>(bottomLeft.x), 1, width - 2);
        const int y = std::clamp(height - 1 - static_cast<int>(bottomLeft.y), 1, height - 2);
        return mean(x - 1, y - 1, x + 2, y + 2);
    }
};

// The mean difference of two pictures' channels, 0..255.
double meanDifference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / static_cast<double>(std::max<std::size_t>(1, a.rgb.size()));
}

float difference(eng::Vec3 a, eng::Vec3 b) {
    const eng::Vec3 d = glm::abs(a - b);
    return d.x + d.y + d.z;
}

// 120 frames at a fixed 1/60 s as fast as the window goes, then a screenshot.
eng::sdl::WindowOptions screenshotRun(const std::string& shot) {
    eng::sdl::WindowOptions options;
    options.vsync = false;
    options.fpsCap = 0;  // as fast as it draws
    options.frames = 120;
    options.fixedDeltaTime = 1.0f / 60.0f;
    options.openUrls = false;
    options.screenshot = shot;
    return options;
}

// The fixture scene in a window of the test's own, which draws its frames
// one by one (no vsync, no address opening).
struct FixtureWindow {
    eng::Engine engine{configFor()};
    std::optional<eng::sdl::GameWindow> window;
    bool opened = false;

    explicit FixtureWindow(bool readableFrames) {
        engine.log().setConsole(false);
        engine.loadSceneFile(kFixtures / "window_scene.json");
        window.emplace(engine);
        eng::sdl::WindowOptions options;
        options.vsync = false;
        options.fpsCap = 0;  // as fast as it draws
        options.openUrls = false;
        options.readableFrames = readableFrames;
        opened = window->open(options);
        // The tests compare pictures at the levels they set: auto quality,
        // which a software rasteriser's window starts with, would step away.
        autoAtOpen = engine.rendering().autoQuality();
        engine.rendering().setAutoQuality(false);
    }
    bool autoAtOpen = false;  // the window turned auto quality on
    static eng::EngineConfig configFor() {
        eng::EngineConfig config;
        config.assetDir = kFixtures / "assets";
        return config;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->pumpEvents();
            window->frame(1.0f / 60.0f);
        }
    }
    // The last frame drawn, through a screenshot into `file`.
    Picture screenshot(const std::string& file) {
        Picture pic;
        EXPECT_TRUE(window->screenshot(file));
        EXPECT_TRUE(pic.load(file));
        return pic;
    }
};

// The window's GL context draws on the CPU (llvmpipe under Xvfb).
bool onSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && eng::sdl::isSoftwareRasteriser(name);
}

TEST_F(Windowed, FixtureSceneScreenshotIsARealPicture) {
    eng::EngineConfig config;
    config.assetDir = kFixtures / "assets";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    engine.rendering().setQualityLevel(3);
    engine.rendering().fog = {true, eng::FogMode::Linear, engine.rendering().horizonColor, 0.01f, 40, 260};
    engine.loadSceneFile(kFixtures / "window_scene.json");

    const std::string shot = (shotDir() / "parking_window_test.png").string();
    std::filesystem::remove(shot);
    const eng::sdl::WindowOptions options = screenshotRun(shot);
    ASSERT_EQ(eng::sdl::runWindowed(engine, options), 0);

    Picture pic;
    ASSERT_TRUE(pic.load(shot)) << shot;
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    const eng::Vec3 sky = pic.mean(300, 125, 420, 165);
    const eng::Vec3 ground = pic.mean(440, 560, 540, 600);
    const eng::Vec3 button = pic.mean(1090, 600, 1120, 660);  // the PARK button's plate, left of its text
    EXPECT_GT(difference(sky, ground), 60.0f) << "sky and ground look alike";
    EXPECT_GT(difference(sky, button), 60.0f) << "the HUD button does not show";
    EXPECT_GT(difference(ground, button), 60.0f) << "the HUD button does not show";
    EXPECT_GT(sky.z, sky.x) << "the sky is not blue";

    // The renderer and the camera's own projection agree: the car's red body
    // shows where worldToScreenPoint says it is.
    engine.loadSceneFile(kFixtures / "window_scene.json");
    engine.setScreenSize(1280, 720);
    const auto* camera = eng::Camera::mainCamera(engine);
    ASSERT_NE(camera, nullptr);
    const eng::Vec3 body = pic.at(eng::Vec2(camera->worldToScreenPoint({0.5f, 0.8f, -2.0f})));
    EXPECT_GT(body.x, body.y + 40) << "no red body where the camera projects it";
    EXPECT_GT(body.x, body.z + 40) << "no red body where the camera projects it";
}

// The real gameplay scene at level 1, as `make play` opens it: sky, road
// and the HUD's park button each show in their own colours.
TEST_F(Windowed, GameplaySceneAtLevelOneIsARealPicture) {
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.store().setInt("level", 1);
    engine.store().setInt("VehicleType", 1);
    engine.rendering().setQualityLevel(2);
    const int gameplay = engine.sceneIndex("GamePlayParkingGame");
    ASSERT_GE(gameplay, 0);

    const std::string shot = (shotDir() / "parking_window_gameplay.png").string();
    std::filesystem::remove(shot);
    const eng::sdl::WindowOptions options = screenshotRun(shot);
    bool loaded = false;
    ASSERT_EQ(eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
                  if (!loaded) loaded = e.loadSceneNow(gameplay);
                  return loaded;
              }),
              0);

    Picture pic;
    ASSERT_TRUE(pic.load(shot)) << shot;
    const eng::Vec3 sky = pic.mean(300, 125, 420, 165);
    const eng::Vec3 road = pic.mean(440, 640, 500, 700);
    const eng::Vec3 parkButton = pic.mean(1115, 455, 1130, 475);  // the blue plate, left of its letter
    EXPECT_GT(difference(sky, road), 60.0f) << "sky and road look alike";
    EXPECT_GT(difference(sky, parkButton), 60.0f) << "the park button does not show";
    EXPECT_GT(difference(road, parkButton), 60.0f) << "the park button does not show";
    EXPECT_GT(sky.z, sky.x) << "the sky is not blue";
}

// Backing towards level 1's box with R chosen, the camera looks back along
// the car: the guidance arrow over the road reads bright, the rear wheels'
// guide lines lie green on the road, and the box's marker shows.
TEST_F(Windowed, TheReverseViewShowsABrightArrowGuideLinesAndTheBoxMarker) {
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.store().setInt("level", 1);
    engine.store().setInt("VehicleType", 1);
    engine.rendering().setQualityLevel(2);
    const std::string shot = (shotDir() / "parking_window_reverse_view.png").string();
    eng::sdl::WindowOptions options = screenshotRun("");
    options.frames = 240;
    bool loaded = false;
    int frame = 0;
    eng::Vec3 arrow{0}, marker{0};
    std::vector<eng::Vec3> lines;
    ASSERT_EQ(eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
                  if (!loaded) return loaded = e.loadSceneNow(e.sceneIndex("GamePlayParkingGame"));
                  ++frame;
                  eng::SceneObject* car = e.findWithTag("Player");
                  if (frame == 30) {
                      car->transform().setPositionAndRotation({52, 0.45f, 66}, eng::fromEuler({0, 90, 0}));
                      vehicle::holdDrive(e, {0, 0.6f, 0, 0.6f});  // at a stop the brake selects reverse, then backs
                      vehicle::controls::gearType = vehicle::controls::kGearReverse;  // R: the camera swings round
                  }
                  if (frame == 80) vehicle::holdDrive(e, {0, 0.3f, 0, 0.6f});
                  if (frame < 140) return true;
                  const eng::Camera& camera = *eng::Camera::mainCamera(e);
                  arrow = camera.worldToScreenPoint(e.findByPath("Player_odi/IndicatorArrow/Plate/Head")->transform().position());
                  for (const char* piece : {"GuidePiece5", "GuidePiece6", "GuidePiece13", "GuidePiece14"})
                      lines.push_back(camera.worldToScreenPoint(e.findByPath(std::string("Player_odi/GuideLines/") + piece)->transform().position()));
                  const eng::Rect m = e.findObjectOfType<ParkingMarker>()->markerBox;  // top-left pixels
                  marker = {m.x, static_cast<float>(e.screenHeight()) - (m.y + m.height * 0.5f), 1};  // its left edge, half way up, bottom-left
                  EXPECT_TRUE(eng::sdl::saveScreenshot(e, shot));
                  return false;
              }),
              0);
    Picture pic;
    ASSERT_TRUE(pic.load(shot)) << shot;
    const eng::Vec3 a = pic.at({arrow.x, arrow.y});
    EXPECT_GT(arrow.z, 0);
    EXPECT_GT(a.x + a.y + a.z, 420) << "the arrow is dark: " << a.x << " " << a.y << " " << a.z;
    EXPECT_GT(a.y, a.x + 40) << "the arrow is not green";
    int green = 0;
    for (const eng::Vec3& p : lines) {
        const eng::Vec3 c = pic.at({p.x, p.y});
        if (c.y > 150 && c.y > c.x + 50) ++green;
    }
    EXPECT_GE(green, 2) << "the guide lines do not show";
    const eng::Vec3 y = pic.at({marker.x + 4, marker.y});  // the plate, left of its letter
    EXPECT_GT(y.x, 200);
    EXPECT_GT(y.y, 150);
    EXPECT_LT(y.z, 110) << "the box's marker does not show";
}

// The player's car at the start of level 1, seen from straight above with
// its body hidden: a dark tyre shows at each of the four wheels where the
// camera projects them, and the picture's tyres lie along the wheels'
// headings: along the car at rest, turned at the front (only) when steered.
TEST_F(Windowed, TheCarShowsFourWheelsAndItsFrontWheelsSteer) {
    eng::Engine engine;
    engine.log().setConsole(false);
    engine.store().setInt("level", 1);
    engine.store().setInt("VehicleType", 1);
    engine.rendering().setQualityLevel(1);  // no sun shadows: a tyre's shadow would pass for a tyre
    const int gameplay = engine.sceneIndex("GamePlayParkingGame");
    ASSERT_GE(gameplay, 0);

    const auto dir = shotDir();
    const std::string straightShot = (dir / "parking_wheels_straight.png").string();
    const std::string steeredShot = (dir / "parking_wheels_steered.png").string();
    constexpr const char* kWheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    constexpr int kAngles = 24;  // directions tried for a tyre's long axis, 7.5 degrees apart
    // Per wheel: its heading in degrees from the car's, and in pixels the
    // tyre's middle and, per direction, the two points 0.25 from it that way.
    struct Wheel {
        float heading = 0;
        eng::Vec2 middle;
        std::vector<std::pair<eng::Vec2, eng::Vec2>> ends;
    };
    using Wheels = std::vector<Wheel>;
    Wheels straight, steered;
    eng::Vec2 road{0, 0};
    auto project = [&](eng::Engine& e, Wheels& out) {
        const eng::Camera* camera = eng::Camera::mainCamera(e);
        const eng::Transform& car = e.findByPath("Player_odi")->transform();
        out.clear();
        for (int i = 0; i < 4; ++i) {
            const eng::SceneObject* wheel = e.findByPath(std::string("Player_odi/Wheels/") + kWheels[i]);
            if (!wheel) {
                ADD_FAILURE() << "no wheel " << kWheels[i];
                return;
            }
            const eng::Transform& t = wheel->transform();
            const eng::Vec3 axle = t.right();  // the spin turns about it, so only the steering moves it
            const eng::Vec3 own = glm::normalize(glm::cross(axle, eng::kUp));
            const float side = kWheels[i][6] == 'L' ? -1.0f : 1.0f;
            const eng::Vec3 top = t.position() + axle * (0.07f * side) + eng::Vec3(0, 0.31f, 0);
            auto px = [&](eng::Vec3 w) { return eng::Vec2(camera->worldToScreenPoint(w)); };
            Wheel w;
            w.heading = glm::degrees(std::atan2(glm::dot(glm::cross(car.forward(), own), eng::kUp), glm::dot(car.forward(), own)));
            w.middle = px(top);
            for (int k = 0; k < kAngles; ++k) {
                const float a = glm::radians(180.0f * static_cast<float>(k) / kAngles);
                const eng::Vec3 along = car.forward() * std::cos(a) + car.right() * std::sin(a);
                w.ends.emplace_back(px(top + along * 0.25f), px(top - along * 0.25f));
            }
            out.push_back(w);
        }
        road = eng::Vec2(camera->worldToScreenPoint(car.position() + car.right() * 3.0f));
    };
    int frame = 0;
    bool loaded = false;
    eng::sdl::WindowOptions options = screenshotRun("");
    options.frames = 150;
    ASSERT_EQ(eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
                  if (!loaded) {
                      loaded = e.loadSceneNow(gameplay);
                      return loaded;
                  }
                  eng::SceneObject* car = e.findByPath("Player_odi");
                  if (!car) {
                      ADD_FAILURE() << "no car in the level";
                      return false;
                  }
                  if (frame == 0) {
                      // The car's body and lamps out of sight (its colliders stay); a camera of
                      // our own straight above it instead of the game's, which follows the car.
                      for (const char* part : {"Body", "Lights", "IndicatorArrow", "ContactShadow"})
                          if (eng::SceneObject* o = car->findChild(part)) o->setActive(false);
                      if (eng::Camera* game = eng::Camera::mainCamera(e)) game->gameObject().setActive(false);
                      eng::SceneObject& eye = e.createObject("WheelsEye");
                      eye.setTag("MainCamera");
                      eye.addComponent<eng::Camera>();
                  }
                  e.findByPath("WheelsEye")->transform().setPositionAndRotation(
                      car->transform().position() + eng::Vec3(0, 6, 0), car->transform().rotation() * eng::angleAxis(90.0f, eng::kRight));
                  // A screenshot taken here shows the frame before, drawn from where the camera is now.
                  if (frame == 60) {
                      project(e, straight);
                      EXPECT_TRUE(eng::sdl::saveScreenshot(e, straightShot));
                      vehicle::holdDrive(e, {0, 0, 1, 1});  // handbrake on, wheel full right
                  }
                  if (frame == 140) {
                      project(e, steered);
                      EXPECT_TRUE(eng::sdl::saveScreenshot(e, steeredShot));
                  }
                  ++frame;
                  return true;
              }),
              0);
    ASSERT_EQ(straight.size(), 4u);
    ASSERT_EQ(steered.size(), 4u);

    Picture before, after;
    ASSERT_TRUE(before.load(straightShot));
    ASSERT_TRUE(after.load(steeredShot));
    const float asphalt = before.brightness(road);
    // How dark the picture is at both points in direction k (lower: more tyre).
    auto along = [&](const Picture& pic, const Wheel& w, int k) {
        const auto& [a, b] = w.ends[static_cast<std::size_t>((k % kAngles + kAngles) % kAngles)];
        return pic.brightness(a) + pic.brightness(b);
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kWheels[i]);
        const bool front = i < 2;
        EXPECT_NEAR(straight[i].heading, 0, 1) << "a wheel of a car at rest points askew";
        if (front) EXPECT_GT(std::abs(steered[i].heading), 15) << "full lock barely turns the wheel";
        else EXPECT_NEAR(steered[i].heading, 0, 1) << "a rear wheel steers";
        EXPECT_LT(before.brightness(straight[i].middle), asphalt - 60) << "no tyre where the wheel is";
        EXPECT_LT(after.brightness(steered[i].middle), asphalt - 60) << "no tyre where the wheel is";
        // The picture's tyre lies along the car at rest, and along the turned wheel when steered.
        const int turned = static_cast<int>(std::lround(steered[i].heading / (180.0f / kAngles)));
        EXPECT_LT(along(before, straight[i], 0), asphalt * 2 - 120) << "the tyre does not lie along the car";
        EXPECT_LT(along(after, steered[i], turned), asphalt * 2 - 120) << "the tyre does not lie along its wheel";
        if (front) {
            EXPECT_LT(along(before, straight[i], 0), along(before, straight[i], turned)) << "the straight tyre looks turned";
            EXPECT_LT(along(after, steered[i], turned) + 20, along(after, steered[i], 0)) << "the steered tyre looks straight";
        }
    }
}

// The sun's shadows follow the world. On a software rasteriser the frames
// go through the presenter and the lit passes read the shadow map drawn two
// frames before (see GlRenderer::settledAge), so a shadow may trail its
// caster by two frames, never more; and a new scene never shows the shadows
// of the scene before.
TEST_F(Windowed, ShadowsTrailTheirCastersByTwoFramesAtMostAndNeverOutliveTheScene) {
    const std::string shot = (shotDir() / "parking_window_shadows.png").string();
    auto showCasters = [](eng::Engine& engine, bool on) {
        for (const char* name : {"Wall", "Crate1", "Crate2", "Crate3"}) engine.findByPath(name)->setActive(on);
    };
    FixtureWindow w(true);
    ASSERT_TRUE(w.opened);
    w.engine.rendering().setQualityLevel(2);  // Medium: sun shadows at full resolution

    showCasters(w.engine, false);
    w.frames(3);
    const Picture without = w.screenshot(shot);
    showCasters(w.engine, true);
    w.frames(3);
    ASSERT_GT(meanDifference(w.screenshot(shot), without), 0.5) << "the casters' shadows do not show";

    showCasters(w.engine, false);
    w.frames(3);
    EXPECT_LT(meanDifference(w.screenshot(shot), without), 0.05) << "a shadow outlived its caster by more than two frames";

    // The same scene again, its casters hidden before its first frame.
    showCasters(w.engine, true);
    w.frames(3);
    w.engine.loadSceneFile(kFixtures / "window_scene.json");
    showCasters(w.engine, false);
    w.frames(1);
    EXPECT_LT(meanDifference(w.screenshot(shot), without), 0.05) << "the first frame of a scene shows the last scene's shadows";
}

// Nobody chose a level: a software rasteriser's window follows its frame
// times (auto quality), a graphics card's starts at Ultra and stays.
TEST_F(Windowed, AutoQualityIsTheSoftwareRasterisersDefault) {
    FixtureWindow w(true);
    ASSERT_TRUE(w.opened);
    EXPECT_EQ(w.autoAtOpen, onSoftwareRasteriser());
    // Auto quality's choice reaches the renderer: a level and a share of its
    // resolution. (From the frame's end on, the window's own controller,
    // which starts at full resolution, chooses again.)
    w.engine.rendering().setAutoChoice(1, 0.7f);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.window->quality().resolutionScale, 0.75f * 0.7f);
    const std::string shot = (shotDir() / "parking_window_auto.png").string();
    const Picture pic = w.screenshot(shot);
    EXPECT_GT(difference(pic.mean(300, 125, 420, 165), pic.mean(440, 560, 540, 600)), 60.0f) << "sky and road";
}

// Every quality level draws a picture, with the settings the level names
// (a level asking for more samples than the driver has must still draw).
TEST_F(Windowed, EveryQualityLevelDrawsWithItsSettings) {
    FixtureWindow w(true);
    ASSERT_TRUE(w.opened);
    eng::sdl::GameWindow& window = *w.window;
    const std::string shot = (shotDir() / "parking_window_levels.png").string();
    for (int level = 0; level < eng::kQualityLevelCount; ++level) {
        SCOPED_TRACE(eng::Rendering::qualityName(level));
        w.engine.rendering().setQualityLevel(level);
        w.frames(3);
        const eng::QualityLevel& q = eng::kQualityLevels[static_cast<std::size_t>(level)];
        EXPECT_FLOAT_EQ(window.quality().resolutionScale, q.resolutionScale);
        EXPECT_EQ(window.quality().shadowMapSize, q.shadows ? q.shadowMapSize : 0);
        // A software rasteriser (llvmpipe under Xvfb) filters edges in place of multisampling.
        const bool software = onSoftwareRasteriser();
        EXPECT_EQ(window.quality().msaaSamples, software ? 1 : std::max(1, q.antiAliasing));
        EXPECT_EQ(window.quality().filterEdges, software && q.antiAliasing > 1);
        ASSERT_TRUE(window.screenshot(shot));
        Picture pic;
        ASSERT_TRUE(pic.load(shot));
        const eng::Vec3 sky = pic.mean(300, 125, 420, 165);
        const eng::Vec3 road = pic.mean(440, 560, 540, 600);
        EXPECT_GT(difference(sky, road), 60.0f);
    }
}

// A player's window draws at every quality level (the scene target, the
// edge filter and the scaled levels included) without a renderer error. On
// a graphics card it draws straight onto the window and keeps no frame to
// read, and a screenshot says so; on a software rasteriser every frame goes
// through the presenter's textures and stays readable.
TEST_F(Windowed, APlayersWindowDrawsAtEveryQuality) {
    FixtureWindow w(false);
    ASSERT_TRUE(w.opened);
    const std::uint64_t start = w.engine.log().nextSerial();
    for (int level = 0; level < eng::kQualityLevelCount; ++level) {
        w.engine.rendering().setQualityLevel(level);
        w.frames(3);
    }
    for (const eng::LogLine& line : w.engine.log().linesSince(start))
        EXPECT_LT(line.level, eng::LogLevel::Error) << line.text;
    const bool presented = onSoftwareRasteriser();
    EXPECT_EQ(w.window->screenshot((shotDir() / "parking_window_unreadable.png").string()), presented);
    EXPECT_EQ(w.engine.log().containsSince(start, "does not keep its frames for screenshots"), !presented);
}

// What the X server shows in the window once the last frame is on it.
Picture windowPicture(FixtureWindow& w) {
    w.window->waitUntilShown();
    Picture pic;
    pic.width = w.window->width();
    pic.height = w.window->height();
    std::string error;
    EXPECT_TRUE(eng::sdl::testing::readWindowContents(w.window->sdlWindow(), pic.width, pic.height, pic.rgb, error)) << error;
    return pic;
}

// The window shows the frame drawn last, not one before it, once it is
// shown; and closing the window with a frame on its way is clean.
TEST_F(Windowed, TheWindowShowsTheLastFrameDrawn) {
    FixtureWindow w(true);
    ASSERT_TRUE(w.opened);
    const std::string shot = (shotDir() / "parking_window_shown.png").string();
    w.frames(3);
    const Picture first = w.screenshot(shot);
    EXPECT_LT(meanDifference(windowPicture(w), first), 0.5);
    // A frame that differs everywhere: the sky and the light change.
    w.engine.rendering().skyColor = {0.9f, 0.2f, 0.1f, 1};
    w.engine.rendering().ambientLight = {0.1f, 0.9f, 0.2f, 1};
    w.frames(1);
    const Picture second = w.screenshot(shot);
    ASSERT_GT(meanDifference(second, first), 5.0) << "the change does not show";
    EXPECT_LT(meanDifference(windowPicture(w), second), 0.5) << "the window lags behind the frames drawn";
    w.frames(1);
    w.window->close();
}

// Where the display does not pace the swaps (a virtual X server), the
// window keeps 60 frames a second by default: 300 frames last 5 s at least.
TEST_F(Windowed, TheWindowKeepsSixtyFramesASecondWhereTheDisplayDoesNotPaceIt) {
    eng::EngineConfig config;
    config.assetDir = kFixtures / "assets";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    engine.loadSceneFile(kFixtures / "window_scene.json");
    eng::sdl::WindowOptions options;
    options.frames = 300;
    options.openUrls = false;
    options.readableFrames = false;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(eng::sdl::runWindowed(engine, options), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 300.0 / 60.0 - 0.05) << "the frames came faster than 60 a second";
    std::printf("300 windowed frames at the default pace: %.2f s\n", seconds);
}

// The window's loop presses widget buttons with the pointer, and a
// screenshot asked for between frames (the script command) shows the last frame.
TEST_F(Windowed, PointerPressesButtonsAndScreenshotsWorkBetweenFrames) {
    eng::EngineConfig config;
    config.assetDir = kFixtures / "assets";
    eng::Engine engine(config);
    engine.log().setConsole(false);
    engine.loadSceneFile(kFixtures / "window_scene.json");
    EXPECT_FALSE(eng::sdl::saveScreenshot(engine, "/tmp/never.png")) << "no window yet";

    auto* park = engine.findByPath("KatoCanvas/ParkButton")->getComponent<eng::Button>();
    int presses = 0;
    park->addListener([&presses] { ++presses; });
    const std::string shot = (shotDir() / "parking_window_between.png").string();
    std::filesystem::remove(shot);
    int frame = 0;
    bool saved = false;
    eng::sdl::WindowOptions options;
    options.vsync = false;
    options.fpsCap = 0;  // as fast as it draws
    options.frames = 12;
    options.fixedDeltaTime = 1.0f / 60.0f;
    options.openUrls = false;
    const int rc = eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
        const eng::Vec2 centre = park->screenRect().center();
        if (frame == 4) e.input().pointerDown(0, centre);
        if (frame == 6) e.input().pointerUp(0, centre);
        if (frame == 8) {
            saved = eng::sdl::saveScreenshot(e, shot);
            e.device().vibrate();
            auto* device = dynamic_cast<eng::sdl::SdlDevice*>(&e.device());
            EXPECT_NE(device, nullptr);
            if (device) {
                EXPECT_NE(device->shakeOffset(e.time().unscaledTime()), eng::Vec3(0)) << "no camera shake";
            }
        }
        ++frame;
        return true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(saved);
    Picture pic;
    EXPECT_TRUE(pic.load(shot));
    EXPECT_EQ(pic.width, 1280);
    EXPECT_TRUE(engine.log().containsSince(0, "vibrate"));
}

// While the store cannot keep progress (here a FIFO stands where the file
// should be) the window shows a notice along the bottom; with a sound
// store the same spot shows the scene.
TEST_F(Windowed, ANoticeShowsWhileProgressIsNotBeingSaved) {
    const auto bandOf = [](bool broken) {
        const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                           ("parking_window_notice_" + std::to_string(getpid()) + (broken ? "_broken" : "_sound"));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        if (broken) {
            EXPECT_EQ(::mkfifo((data / "progress.db").c_str(), 0600), 0);
        }
        eng::Vec3 band{0, 0, 0};
        {
            eng::EngineConfig config;
            config.assetDir = kFixtures / "assets";
            config.dataDir = data;
            eng::Engine engine(config);
            engine.log().setConsole(false);
            EXPECT_EQ(engine.store().savingNotice().empty(), !broken);
            engine.loadSceneFile(kFixtures / "window_scene.json");
            const std::string shot = (data / "shot.png").string();
            eng::sdl::WindowOptions options = screenshotRun(shot);
            options.frames = 10;
            EXPECT_EQ(eng::sdl::runWindowed(engine, options), 0);
            Picture pic;
            EXPECT_TRUE(pic.load(shot));
            if (pic.width == 1280 && pic.height == 720) band = pic.mean(300, 680, 980, 704);
        }
        std::filesystem::remove_all(data);
        return band;
    };
    const eng::Vec3 notice = bandOf(true);
    const eng::Vec3 scene = bandOf(false);
    EXPECT_GT(difference(notice, scene), 60.0f) << "the notice does not show";
    EXPECT_GT(notice.x, notice.z + 10) << "no amber text on the band";
}

}  // namespace

namespace {

// A display that cannot be reached gives no window at all, never SDL's
// offscreen stand-in that nobody sees (and whose frames the X server does
// not have): the windowed tests once read such a window and failed.
TEST(WindowOpening, AnUnreachableDisplayGivesNoWindowRatherThanAnInvisibleOne) {
    const char* before = std::getenv("DISPLAY");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::optional<std::string> keptWayland = wayland ? std::optional<std::string>(wayland) : std::nullopt;
    setenv("DISPLAY", ":987", 1);  // no server there
    unsetenv("WAYLAND_DISPLAY");
    {
        eng::Engine engine;
        engine.log().setConsole(false);
        eng::sdl::GameWindow window(engine);
        EXPECT_FALSE(window.open(eng::sdl::WindowOptions{}));
        EXPECT_TRUE(engine.log().containsSince(0, "no window: "));
    }
    if (kept) setenv("DISPLAY", kept->c_str(), 1);
    else unsetenv("DISPLAY");
    if (keptWayland) setenv("WAYLAND_DISPLAY", keptWayland->c_str(), 1);
}

}  // namespace
