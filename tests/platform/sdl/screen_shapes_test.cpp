// The level's display at every screen shape a player may have: 16:9, a
// wide 20:9 phone, 4:3, and a window (or phone) held upright. In each the
// driving display, the display with its transient panels, the arrow
// steering and each dialog are checked from the layout rectangles: no two
// visible widgets overlap (a widget's own children and backdrops aside),
// nothing reaches off the screen, the touch controls keep a usable shape,
// and no camera inset shows over a dialog. A screenshot of each state is
// written to the test's folder for a person to look at.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/change_steer_type.h"
#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"
#include "platform/render/rendering.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/windowed_fixture.h"
#include "platform/store/progress_store.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/game_play_controller.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/touch_control.h"

namespace {

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1280, 720}, {2400, 1080}, {1024, 768}, {720, 1280}};

// Canvas widgets and camera insets, plus the dashboard's overlay-drawn
// controls (pedals, arrows, wheel) that show.
std::vector<eng::LayoutBox> everythingVisible(eng::Engine& e) {
    std::vector<eng::LayoutBox> boxes = eng::visibleLayout(e);
    for (auto* c : e.findObjectsOfType<vehicle::TouchControl>())
        if (c->gameObject().activeInHierarchy() && c->visible) boxes.push_back(eng::boxOf(c->gameObject()));
    for (auto* w : e.findObjectsOfType<vehicle::SteeringWheel>())
        if (w->gameObject().activeInHierarchy() && w->visible) boxes.push_back(eng::boxOf(w->gameObject()));
    return boxes;
}

std::string describe(const std::vector<eng::LayoutOverlap>& overlaps) {
    std::ostringstream out;
    for (const auto& o : overlaps)
        out << "\n  " << o.first << " and " << o.second << " share " << o.overlap.width << " x " << o.overlap.height << " px";
    return out.str();
}

// The states checked, in order: what to do to reach each (the check comes
// a few frames later, once the display has drawn it) and whether a dialog shows.
struct State {
    const char* name;
    int waitFrames;  // frames from the action to the check
    bool dialog;
    std::function<void(eng::Engine&)> enter;
};

CanvasController& flow(eng::Engine& e) { return *e.findByPath("KatoCanvas")->getComponent<CanvasController>(); }

void setShown(eng::Engine& e, const char* path, bool on) {
    if (eng::SceneObject* o = e.findByPath(path)) o->setActive(on);
}

std::vector<State> states() {
    return {
        {"driving", 2, false, [](eng::Engine&) {}},
        // Everything that may show at once while driving: SAVE ME after a
        // checkpoint, the rear-view mirror (REAR), the front-parking warning
        // with its whole message.
        {"driving_with_panels", 3, false,
         [](eng::Engine& e) {
             setShown(e, "KatoCanvas/GamePlayGraphics/SaveMeButton", true);
             setShown(e, "RearViewCamera", true);
             setShown(e, "KatoCanvas/WarningPanel", true);
             e.findByPath("KatoCanvas/WarningPanel/WarningText")->getComponent<eng::Text>()->text = GamePlayController::abc;
         }},
        {"arrow_steering", 3, false,
         [](eng::Engine& e) {
             setShown(e, "KatoCanvas/WarningPanel", false);
             e.findByPath("KatoCanvas/GamePlayGraphics/DrivingControls/SteerTypeButton")->getComponent<ChangeSteerType>()->ChangeControls();
         }},
        // Backing into the box with the mirror on.
        {"parking_gauge", 3, false,
         [](eng::Engine& e) {
             e.findByPath("KatoCanvas/GamePlayGraphics/DrivingControls/SteerTypeButton")->getComponent<ChangeSteerType>()->ChangeControls();
             setShown(e, "KatoCanvas/ParkingGauge", true);
         }},
        {"pause", 2, true,
         [](eng::Engine& e) {
             setShown(e, "KatoCanvas/ParkingGauge", false);
             setShown(e, "RearViewCamera", false);
             flow(e).OnPause();
         }},
        // The dialogs open a second after the level ends: the game clock runs
        // ten times as fast until they show, to spare frames.
        {"continue_offer", 9, true,
         [](eng::Engine& e) {
             flow(e).OnResume();
             flow(e).failBecause("You drove into the water");
             e.time().setTimeScale(10);
         }},
        {"game_over", 3, true,
         [](eng::Engine& e) {
             e.time().setTimeScale(1);
             flow(e).OnGameOverDailog();
         }},
        {"level_complete", 9, true,
         [](eng::Engine& e) {
             setShown(e, "KatoCanvas/GameOverDialogue", false);
             flow(e).OnLevelComplete();
             e.time().setTimeScale(10);
         }},
    };
}

}  // namespace

TEST_F(Windowed, TheLevelDisplayHoldsWithoutOverlapsAtEveryScreenShape) {
    for (const Shape shape : kShapes) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        eng::resetProgramState();
        eng::Engine engine;
        engine.log().setConsole(false);
        engine.store().setInt("level", 3);
        engine.store().setInt("VehicleType", 1);
        engine.store().setInt("Removeads", 1);  // the screenshots show the dialogs, not the full-screen ads over them
        engine.rendering().setQualityLevel(0);
        const int gameplay = engine.sceneIndex("GamePlayParkingGame");
        ASSERT_GE(gameplay, 0);

        const std::vector<State> plan = states();
        std::size_t next = 0;
        int frame = 0, checkAt = 20;  // the first check once the level has settled
        bool loaded = false;
        std::vector<std::string> checked;
        eng::sdl::WindowOptions options;
        options.width = shape.width;
        options.height = shape.height;
        options.vsync = false;
        options.fpsCap = 0;  // as fast as it draws
        options.frames = 400;
        options.fixedDeltaTime = 1.0f / 60.0f;
        options.openUrls = false;
        const int rc = eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
            if (!loaded) return loaded = e.loadSceneNow(gameplay);
            ++frame;
            if (frame == checkAt - plan[next].waitFrames) plan[next].enter(e);
            if (frame < checkAt) return true;
            const State& s = plan[next];
            SCOPED_TRACE(s.name);
            EXPECT_EQ(e.screenWidth(), shape.width);
            const std::vector<eng::LayoutBox> boxes = everythingVisible(e);
            const auto overlaps = eng::findOverlaps(boxes);
            EXPECT_TRUE(overlaps.empty()) << describe(overlaps);
            for (const std::string& name : eng::offScreen(boxes, e.screenWidth(), e.screenHeight()))
                ADD_FAILURE() << name << " reaches off the screen";
            // Touch controls keep a shape a thumb can press: no slivers.
            for (const eng::LayoutBox& b : boxes) {
                if (b.owner->getComponent<vehicle::TouchControl>() == nullptr) continue;
                const float shorter = std::min(b.rect.width, b.rect.height), longer = std::max(b.rect.width, b.rect.height);
                EXPECT_GE(shorter, 60.0f) << b.name << " is too small to press";
                EXPECT_LE(longer, 2.0f * shorter) << b.name << " is a sliver";
            }
            if (s.dialog) {
                for (const eng::Camera* camera : eng::Camera::allCameras(e))
                    EXPECT_NEAR(camera->rect.width * camera->rect.height, 1.0f, 1e-4f)
                        << eng::pathOf(camera->gameObject()) << " draws over the dialog";
            } else {
                EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const eng::LayoutBox& b) {
                    return b.name.find("MiniMapCamera") != std::string::npos;
                })) << "no minimap while driving";
            }
            // The check looked at the layout of the frame the window drew last.
            EXPECT_TRUE(eng::sdl::saveScreenshot(e, (shotDir() / ("shape_" + size + "_" + s.name + ".png")).string()));
            checked.push_back(s.name);
            if (++next == plan.size()) return false;
            checkAt = frame + plan[next].waitFrames + 1;
            return true;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(checked.size(), plan.size()) << "not every state was reached";
    }
}
