// The showroom's paint shop: paint 1 free, the others bought once; choosing
// writes "CarDesign", which the main menu's car and every level's car wear.
#include <gtest/gtest.h>

#include <string>

#include "menus/paint_shop.h"
#include "menus/showroom_world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

using namespace showroom_test;

namespace {

const std::string kPaints = std::string(kControls) + "/PaintShop/";

std::string paintOf(ShowroomWorld& w, const std::string& car) {
    const eng::Material* m = w.object(car + "/Body").getComponent<eng::Renderer>()->material;
    // A renderer without a material gives an empty name, which matches no paint.
    return m ? m->name : "";
}

}  // namespace

// 149 coins against a price of 150: the refusal must leave coins, choice and ownership as they
// were. With exactly 150 the purchase goes through and leaves 0.
TEST(PaintShop, APaintTooDearSaysSoAndAnAffordableOneIsBoughtOnceWithACelebration) {
    ShowroomWorld w;
    w.engine.store().setInt("EarnedCoins", 149);
    w.open();
    PaintShop& shop = *w.engine.findObjectOfType<PaintShop>();
    // Paint 1 counts as chosen though nothing is stored: CarDesign still reads 0 after the refusal
    // below.
    EXPECT_EQ(shop.chosen(), 1);
    EXPECT_EQ(w.text(kPaints + "Paint3/Price"), "150");
    EXPECT_EQ(w.text(kPaints + "Paint1/Price"), "") << "paint 1 is free";

    w.click(kPaints + "Paint3");
    EXPECT_EQ(w.text(kPaints + "Status"), "NEED 1 MORE COINS");
    EXPECT_EQ(w.stored("EarnedCoins"), 149);
    EXPECT_EQ(w.stored("CarDesign"), 0);
    EXPECT_EQ(w.stored("PaintOwned3"), 0);
    EXPECT_FALSE(shop.celebrating());

    // Written straight to the store while the shop is open: the next click succeeds only if the
    // shop reads the coins afresh.
    w.engine.store().setInt("EarnedCoins", 150);
    w.click(kPaints + "Paint3");
    EXPECT_EQ(w.stored("EarnedCoins"), 0);
    EXPECT_EQ(w.text(kCoins), "0");
    EXPECT_EQ(w.stored("PaintOwned3"), 1);
    EXPECT_EQ(w.stored("CarDesign"), 3);
    EXPECT_EQ(w.text(kPaints + "Paint3/Price"), "");
    EXPECT_TRUE(w.object(kPaints + "Celebration").activeInHierarchy());
    w.seconds(PaintShop::kCelebrationSeconds + 0.1f);
    EXPECT_FALSE(w.object(kPaints + "Celebration").activeInHierarchy());

    w.click(kPaints + "Paint1");
    // With 0 coins left, a forgotten purchase would show up as a NEED line instead of PAINT 3.
    w.click(kPaints + "Paint3");  // owned now: no second charge
    EXPECT_EQ(w.stored("EarnedCoins"), 0);
    EXPECT_EQ(w.stored("CarDesign"), 3);
    EXPECT_EQ(w.text(kPaints + "Status"), "PAINT 3");
    EXPECT_TRUE(w.object(kPaints + "Paint3/Chosen").activeInHierarchy());
    EXPECT_FALSE(w.object(kPaints + "Paint1/Chosen").activeInHierarchy());
}

TEST(PaintShop, TheCarShownWearsTheChoiceAndGetsItsOwnPaintBackWhenTheCameraMovesOn) {
    ShowroomWorld w;
    w.open();
    w.frames(1);
    EXPECT_EQ(paintOf(w, "Player_odi"), "car_body 1");
    // Paint 1 is already on the car. Choosing it again must not make the shop take it for the
    // car's own paint: car_body 2 still has to come back when the camera moves on.
    w.click(kPaints + "Paint1");
    w.click(kNext);
    w.frames(1);
    EXPECT_EQ(paintOf(w, "Player_odi"), "car_body 2") << "the compact's own showroom paint";
    w.engine.store().setInt("EarnedCoins", 1000);
    w.click(kPaints + "Paint6");
    EXPECT_EQ(paintOf(w, "Player_Sports"), "car_body 6");
}

TEST(PaintShop, OwnershipAndTheChoiceOutliveTheVisitAndTheMainMenusCarRepaintsNextFrame) {
    ShowroomWorld w;
    w.engine.store().setInt("EarnedCoins", 300);
    w.open();
    w.click(kPaints + "Paint4");
    ASSERT_TRUE(w.engine.loadSceneNow(0));
    w.frames(2);
    eng::SceneObject* showCar = w.engine.findByPath("World/TurningStand/ShowCar/Body");
    ASSERT_NE(showCar, nullptr);
    EXPECT_EQ(showCar->getComponent<eng::Renderer>()->material->name, "car_body 4");
    // Changed in the store alone, with no call to the car: it has to look at the stored choice
    // again while the scene runs.
    w.engine.store().setInt("CarDesign", 1);
    w.frames(1);
    EXPECT_EQ(showCar->getComponent<eng::Renderer>()->material->name, "car_body 1");

    // The store outlives the scenes, so the reopened shop finds both the choice and the purchase
    // of paint 4 there; paint 5 was never bought.
    w.engine.store().setInt("CarDesign", 4);
    w.open();
    PaintShop& shop = *w.engine.findObjectOfType<PaintShop>();
    EXPECT_EQ(shop.chosen(), 4);
    EXPECT_TRUE(shop.owns(4));
    EXPECT_FALSE(shop.owns(5));
    EXPECT_EQ(w.text(kPaints + "Paint4/Price"), "");
}
