// The game's showroom after a drive-out, and its name tags: TEST DRIVE
// lets the car drive off its stand, and once the showroom view is back the
// car stands on its stand again; at every moment the name tags on screen
// overlap none of the others and lie wholly on the screen, and the
// selected car's tag is among them once the camera has come to rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/showroom_name_tag.h"
#include "menus/showroom_stand.h"
#include "menus/showroom_world.h"
#include "platform/ui/rect_transform.h"

using namespace showroom_test;

namespace {

const std::string kTestDrive = std::string(kControls) + "/TestDriveButton";

// The name tags on screen this frame, in screen pixels.
std::vector<std::pair<std::string, eng::Rect>> tagsShown(ShowroomWorld& w) {
    std::vector<std::pair<std::string, eng::Rect>> out;
    for (ShowroomNameTag* tag : w.engine.findObjectsOfType<ShowroomNameTag>()) {
        const eng::Rect r = eng::screenRect(tag->gameObject());
        if (r.x + r.width > 0 && r.y + r.height > 0) out.emplace_back(tag->target->name(), r);
    }
    return out;
}

void expectTagsApartAndOnScreen(ShowroomWorld& w, const std::string& when) {
    const auto shown = tagsShown(w);
    const float sw = static_cast<float>(w.engine.screenWidth()), sh = static_cast<float>(w.engine.screenHeight());
    for (size_t i = 0; i < shown.size(); ++i) {
        const eng::Rect& a = shown[i].second;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= sw && a.y + a.height <= sh) << when << ": " << shown[i].first;
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const eng::Rect& b = shown[j].second;
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                << when << ": " << shown[i].first << " over " << shown[j].first;
        }
    }
}

bool tagShownFor(ShowroomWorld& w, const std::string& car) {
    for (const auto& [name, rect] : tagsShown(w))
        if (name == car) return true;
    return false;
}

}  // namespace

TEST(ShowroomStand, AfterATestDriveTheCarStandsOnItsStandAgain) {
    ShowroomWorld w;
    w.open();
    w.click(kNext);  // the sports car
    w.seconds(3);
    eng::Transform& car = w.object("Player_Sports").transform();
    const eng::Vec3 stand = car.position();
    const eng::Quat standTurn = car.rotation();
    ASSERT_FALSE(w.object("Player_Sports").getComponent<ShowroomStand>()->returning());

    w.click(kTestDrive);
    w.seconds(KatoCarChange2::kDriveOutSeconds - 0.1f);
    EXPECT_GT(glm::length(car.position() - stand), 1) << "the car drove off its stand";
    w.seconds(0.2f);
    ASSERT_TRUE(KatoCarChange2::selectScreen) << "the drive-out is over";
    EXPECT_TRUE(w.object("Player_Sports").getComponent<ShowroomStand>()->returning());
    w.seconds(3);
    EXPECT_FALSE(w.object("Player_Sports").getComponent<ShowroomStand>()->returning());
    EXPECT_LT(glm::length(car.position() - stand), 0.02f);
    EXPECT_GT(std::abs(glm::dot(car.rotation(), standTurn)), 0.9999f);
    EXPECT_EQ(w.switcher().activeObjectIdx, 1) << "still the car shown";
}

TEST(ShowroomStand, NameTagsNeverOverlapAndTheSelectedCarsTagShowsOnceTheCameraRests) {
    ShowroomWorld w;
    w.open();
    for (int step = 0; step < 5; ++step) {
        const std::string car(KatoCarChange2::kVehicleNames[static_cast<size_t>(w.switcher().activeObjectIdx)]);
        for (int frame = 0; frame < 180; frame += 10) {  // while the camera glides and once it rests
            expectTagsApartAndOnScreen(w, car + " frame " + std::to_string(frame));
            w.frames(10);
        }
        EXPECT_TRUE(tagShownFor(w, car)) << car;
        w.click(kTestDrive);  // the drive-out and the camera's way back
        for (float t = 0; t < KatoCarChange2::kDriveOutSeconds + 3; t += 0.25f) {
            expectTagsApartAndOnScreen(w, car + " driving out at " + std::to_string(t));
            w.seconds(0.25f);
        }
        EXPECT_TRUE(tagShownFor(w, car)) << car << " after its drive-out";
        w.click(kNext);
    }
}
