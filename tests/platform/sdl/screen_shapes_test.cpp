// The level's display at every screen shape a player may have: 16:9, a
// wide 20:9 phone, 4:3, and a window (or phone) held upright. In each the
// driving display, the display with its transient panels, the arrow
// steering and each dialog are checked from the layout rectangles: no two
// visible widgets overlap (a widget's own children and backdrops aside),
// nothing reaches off the screen, the touch controls keep a usable shape,
// and no camera inset shows over a dialog. A screenshot of each state is
// written to the test's folder for a person to look at.
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/change_steer_type.h"
#include "menus/level_selector.h"
#include "menus/main_menu_canvas_script.h"
#include "menus/settings_menu.h"
#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/log.h"
#include "platform/render/camera.h"
#include "platform/render/rendering.h"
#include "platform/sdk/ad_screen.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/windowed_fixture.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/canvas_controller.h"
#include "play/first_time_hint.h"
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
    bool top = true, medium = false;  // the ad slots it shows: the top banner stays all level, the medium rectangle comes with pause, win and loss
};

std::set<std::string> underTheAds(eng::Engine& e, const char* state, bool top, bool medium);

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
         },
         true, true},
        // The dialogs open a second after the level ends: the game clock runs
        // ten times as fast until they show, to spare frames.
        {"continue_offer", 9, true,
         [](eng::Engine& e) {
             flow(e).OnResume();
             flow(e).failBecause("You drove into the water");
             e.time().setTimeScale(10);
         },
         true, false},
        {"game_over", 3, true,
         [](eng::Engine& e) {
             e.time().setTimeScale(1);
             flow(e).OnGameOverDailog();
         },
         true, true},
        {"level_complete", 9, true,
         [](eng::Engine& e) {
             setShown(e, "KatoCanvas/GameOverDialogue", false);
             flow(e).OnLevelComplete();
             e.time().setTimeScale(10);
         },
         true, true},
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
            for (const std::string& c : underTheAds(e, s.name, s.top, s.medium)) ADD_FAILURE() << "under an ad slot: " << c;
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

// Level 1's hints in their own style: past the box, with the car facing on,
// "Hold BRAKE to reverse" shows at least 16 px high, clear of every widget,
// the car and the captions, at every screen shape.
TEST_F(Windowed, LevelOnesHintsAreLargeAndClearAtEveryScreenShape) {
    for (const Shape shape : kShapes) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        eng::resetProgramState();
        eng::Engine engine;
        engine.log().setConsole(false);
        engine.store().setInt("level", 1);
        engine.store().setInt("VehicleType", 1);
        engine.rendering().setQualityLevel(0);
        int frame = 0;
        bool loaded = false, checked = false;
        eng::sdl::WindowOptions options;
        options.width = shape.width;
        options.height = shape.height;
        options.vsync = false;
        options.fpsCap = 0;  // as fast as it draws
        options.frames = 120;
        options.fixedDeltaTime = 1.0f / 60.0f;
        options.openUrls = false;
        const int rc = eng::sdl::runWindowed(engine, options, [&](eng::Engine& e) {
            if (!loaded) return loaded = e.loadSceneNow(e.sceneIndex("GamePlayParkingGame"));
            if (++frame == 20) {
                eng::SceneObject* car = e.findWithTag("Player");
                car->transform().setPositionAndRotation({48, 0.45f, 66}, eng::fromEuler({0, 90, 0}));
            }
            if (frame < 40) return true;
            const auto* hint = e.findByPath("Levels/Level1/FirstTimeHints/BrakeHint")->getComponent<FirstTimeHint>();
            EXPECT_TRUE(hint->showing);
            EXPECT_GE(FirstTimeHint::fontSize(shape.width, shape.height), FirstTimeHint::kMinFontSize);
            EXPECT_GE(hint->box.height, 16.0f);
            EXPECT_GE(hint->box.x, 0.0f);
            EXPECT_LE(hint->box.x + hint->box.width, static_cast<float>(shape.width));
            const eng::Rect drawn = eng::toTopLeft(hint->box, shape.height);  // the layout's boxes are bottom-left
            for (const eng::LayoutBox& b : everythingVisible(e)) {
                const bool apart = drawn.x >= b.rect.x + b.rect.width || b.rect.x >= drawn.x + drawn.width ||
                                   drawn.y >= b.rect.y + b.rect.height || b.rect.y >= drawn.y + drawn.height;
                EXPECT_TRUE(apart) << "the hint covers " << b.name;
            }
            const eng::Vec3 car = eng::Camera::mainCamera(e)->worldToScreenPoint(e.findWithTag("Player")->transform().position());
            EXPECT_FALSE(hint->box.contains({car.x, static_cast<float>(shape.height) - car.y})) << "the hint covers the car";
            EXPECT_TRUE(eng::sdl::saveScreenshot(e, (shotDir() / ("hint_" + size + ".png")).string()));
            checked = true;
            return false;
        });
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(checked);
    }
}

// [SECTION] The menus and the ad slots

namespace {

// The two banner slots as the stand-ins place them, in the layout's bottom-left pixels.
eng::Rect adSlot(eng::sdk::AdSize size, eng::sdk::AdPosition position, int width, int height) {
    eng::sdk::BannerOnScreen banner;
    banner.size = size;
    banner.position = position;
    const eng::Rect r = eng::sdl::AdOverlay::bannerRect(banner, width, height);
    return {r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height};
}

// A press or a word the player needs: a button, a level tile, a text.
bool playerNeeds(const eng::LayoutBox& b) {
    return !b.backdrop && b.owner && (b.owner->getComponent<eng::Button>() || b.owner->getComponent<eng::Text>());
}

// What of it lies under an ad slot the screen shows, as "SHAPE STATE OBJECT SLOT" lines.
std::set<std::string> underTheAds(eng::Engine& e, const char* state, bool top, bool medium) {
    std::vector<std::pair<const char*, eng::Rect>> slots;
    if (top) slots.emplace_back("top_banner", adSlot(eng::sdk::AdSize::Banner, eng::sdk::AdPosition::Top, e.screenWidth(), e.screenHeight()));
    if (medium)
        slots.emplace_back("medium_rectangle",
                           adSlot(eng::sdk::AdSize::MediumRectangle, eng::sdk::AdPosition::BottomLeft, e.screenWidth(), e.screenHeight()));
    std::set<std::string> out;
    for (const eng::LayoutBox& b : eng::visibleLayout(e)) {
        if (!playerNeeds(b)) continue;
        for (const auto& [slot, r] : slots) {
            const float w = std::min(b.rect.x + b.rect.width, r.x + r.width) - std::max(b.rect.x, r.x);
            const float h = std::min(b.rect.y + b.rect.height, r.y + r.height) - std::max(b.rect.y, r.y);
            if (w > 0.5f && h > 0.5f)
                out.insert(std::to_string(e.screenWidth()) + "x" + std::to_string(e.screenHeight()) + " " + state + " " + b.name + " " + slot);
        }
    }
    return out;
}

// The collisions still to mend (tests/fixtures/sdl/ad_slot_collisions.txt).
std::set<std::string> knownCollisions() {
    std::set<std::string> out;
    std::ifstream in(std::string(PARKING_TEST_DIR) + "/fixtures/sdl/ad_slot_collisions.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.insert(line);
    return out;
}

template <class T>
T& the(eng::Engine& e) {
    T* c = e.findObjectOfType<T>();
    if (!c) throw std::runtime_error("no such component in the scene");
    return *c;
}

struct MenuState {
    const char* name;
    int scene;         // loaded first when the last state was in another scene
    bool top, medium;  // the ad slots this screen shows
    std::function<void(eng::Engine&)> enter;
};

std::vector<MenuState> menuStates() {
    return {
        {"main_menu", 0, true, true, [](eng::Engine& e) { the<MainMenuCanvasScript>(e).MainMenuShow(); }},
        {"settings", 0, true, false, [](eng::Engine& e) { setShown(e, "MainMenuCanvas/Settings", true); }},
        {"exit_box", 0, true, true,
         [](eng::Engine& e) {
             the<SettingsMenu>(e).Back();
             setShown(e, "MainMenuCanvas/ExitBox", true);
         }},
        {"plane_showroom", 0, true, true,
         [](eng::Engine& e) {
             setShown(e, "MainMenuCanvas/ExitBox", false);
             e.findByPath("MainMenuCanvas/MainMenuPanel/PlanesButton")->getComponent<eng::Button>()->press();
         }},
        {"plane_shop", 0, true, true,
         [](eng::Engine& e) { e.findByPath("PlaneCanvas/PlaneSelectionPanel/ShopButton")->getComponent<eng::Button>()->press(); }},
        {"showroom", 1, true, false, [](eng::Engine&) {}},
        {"level_selection", 2, true, true, [](eng::Engine&) {}},
        {"level_selection_page2", 2, true, true, [](eng::Engine& e) { the<LevelSelector>(e).NextPanel(); }},
        {"objective", 2, true, true, [](eng::Engine& e) { the<LevelSelector>(e).Goto_Level_X(1); }},
    };
}

}  // namespace

// Every menu screen at every shape: no button, level tile or text under an
// ad slot that screen shows (but the listed ones still to mend), nothing
// off the screen; a picture of each.
TEST_F(Windowed, TheMenusKeepClearOfTheAdSlotsAtEveryScreenShape) {
    std::set<std::string> found;
    for (const Shape shape : kShapes) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        eng::resetProgramState();
        eng::Engine engine;
        engine.log().setConsole(false);
        engine.store().setInt("UnlockedLevel", 24);
        engine.store().setInt("Removeads", 1);  // the pictures show the screens; the slots are checked as drawn below
        engine.rendering().setQualityLevel(0);
        const std::vector<MenuState> plan = menuStates();
        std::size_t next = 0;
        int frame = 0, scene = -1;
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
            const MenuState& s = plan[next];
            if (scene != s.scene) {
                scene = s.scene;
                frame = 0;
                return e.loadSceneNow(scene);
            }
            ++frame;
            if (frame == 3) s.enter(e);
            if (frame < 26) return true;  // the panels' rise (0.35 s) is over
            SCOPED_TRACE(s.name);
            const std::set<std::string> under = underTheAds(e, s.name, s.top, s.medium);
            found.insert(under.begin(), under.end());
            // Level tiles stay big enough to hit with a thumb at every shape.
            for (const eng::LayoutBox& b : eng::visibleLayout(e)) {
                if (b.name.find("/Page") == std::string::npos || !b.owner || !b.owner->getComponent<eng::Button>()) continue;
                EXPECT_GE(std::min(b.rect.width, b.rect.height), 120.0f) << b.name << " is too small to press";
            }
            for (const std::string& name : eng::offScreen(eng::visibleLayout(e), e.screenWidth(), e.screenHeight()))
                if (name.find("/NameTags/") == std::string::npos)  // the showroom's name tags follow their cars, in view or not
                    ADD_FAILURE() << name << " reaches off the screen";
            EXPECT_TRUE(eng::sdl::saveScreenshot(e, (shotDir() / ("menu_" + size + "_" + s.name + ".png")).string()));
            checked.push_back(s.name);
            frame = 0;
            return ++next < plan.size();
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(checked.size(), plan.size()) << "not every state was reached";
    }
    const std::set<std::string> known = knownCollisions();
    for (const std::string& c : found)
        if (!known.contains(c)) ADD_FAILURE() << "under an ad slot: " << c;
    for (const std::string& c : known)
        if (!found.contains(c)) ADD_FAILURE() << "no longer under an ad slot (take it off the list): " << c;
}
