// The plane showroom of the main menu and its shop, on the game's own
// scene: stepping over the planes not owned, the shop button once every
// plane is bought, and the shop's offer and prices.
#include <gtest/gtest.h>

#include <string>

#include "menu_world.h"
#include "menus/plane_selection.h"
#include "menus/shopping_panel_script.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"

using menus_test::MenuWorld;

namespace {

// The base MenuWorld is built first, so the engine and its store exist by the time this
// constructor's body runs.
struct PlaneWorld : MenuWorld {
    // The store as a previous run left it, then the main menu's first frame.
    explicit PlaneWorld(void (*before)(eng::ProgressStore&) = nullptr) {
        // The store has to be filled ahead of load(0), so that the scene finds the saved planes
        // from its very first frame.
        if (before) before(engine.store());
        load(0);
        frames(1);
    }
    PlaneSelection& selection() { return component<PlaneSelection>("PlaneCanvas"); }
    ShoppingPanelScript& shop() { return component<ShoppingPanelScript>("PlaneCanvas"); }
    std::string text(const std::string& path) { return component<eng::Text>(path).text; }
    bool active(const std::string& path) { return object(path).activeInHierarchy(); }
};

// Ownership is kept as the string "true" under a key per plane, apart from the PlanesBought
// counter, so a helper that gives a plane away has to write both.
void ownFourToo(eng::ProgressStore& s) {
    s.setString("Plane4Available", "true");
    s.setInt("PlanesBought", 1);
}

}  // namespace

TEST(PlaneShowroom, SteppingVisitsOnlyTheOwnedPlanesBothWays) {
    {
        // With nothing else owned, a step in either direction comes round to index 0 again. The
        // braces end this world before the next one is built, because building a world calls
        // eng::resetProgramState.
        PlaneWorld world;  // only plane 1
        world.selection().NextPlane();
        EXPECT_EQ(world.selection().Count, 0);
        world.selection().PreviousPlane();
        EXPECT_EQ(world.selection().Count, 0);
    }
    PlaneWorld world(ownFourToo);
    // Count is zero-based, so plane 4 is index 3. From 0 the step passes over 1 and 2 to reach 3,
    // and the next one passes over the rest and wraps to 0.
    const int forwards[] = {3, 0, 3};
    for (int expected : forwards) {
        world.selection().NextPlane();
        EXPECT_EQ(world.selection().Count, expected);
        // The store holds the plane number counted from one: index 3 is saved as PlaneType 4.
        EXPECT_EQ(world.engine.store().getInt("PlaneType"), expected + 1);
    }
    // The forward steps ended on 3, so the first step back has to give 0.
    const int backwards[] = {0, 3, 0};
    for (int expected : backwards) {
        world.selection().PreviousPlane();
        EXPECT_EQ(world.selection().Count, expected);
    }
    // The backward steps ended on 0, so this one lands on index 3, and the frame after it lets the
    // label and the model follow.
    world.selection().NextPlane();
    world.frames(1);
    EXPECT_EQ(world.text("PlaneCanvas/PlaneSelectionPanel/PlaneName"), "Bf 110");
    EXPECT_TRUE(world.object("PlaneStage/AvailablePlanes/bf110").activeSelf());
    EXPECT_FALSE(world.object("PlaneStage/AvailablePlanes/c130").activeSelf());
}

TEST(PlaneShowroom, TheShopButtonHidesOnceSevenPlanesAreBought) {
    struct Case {
        int bought;
        bool shopShown;
    };
    // The cases 6 and 7 sit on either side of the limit, and 9 shows that a count beyond it still
    // hides the button.
    const Case cases[] = {{0, true}, {6, true}, {7, false}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        // PlaneWorld takes a plain function pointer, which a lambda capturing c cannot become, so
        // the steps are written out here.
        MenuWorld world;
        world.engine.store().setInt("PlanesBought", c.bought);
        world.load(0);
        world.frames(1);
        EXPECT_EQ(world.object("PlaneCanvas/PlaneSelectionPanel/ShopButton").activeSelf(), c.shopShown);
        EXPECT_EQ(world.object("PlaneCanvas/PlaneSelectionPanel/ButtonPlaneChange").activeSelf(), c.bought > 0);
    }
}

TEST(PlaneShowroom, TheShopSellsTheCheapestPlaneNotOwnedForMoreItemsThanItsPrice) {
    PlaneWorld world(ownFourToo);
    world.selection().GotoShop();
    world.frames(1);
    ShoppingPanelScript& shop = world.shop();
    EXPECT_EQ(world.text("PlaneCanvas/ShoppingPanel/Balance/EarnedItems"), " : 0");  // no items stored yet
    EXPECT_EQ(shop.Count, 1);
    // Prices of planes 2, 3, 5: each bought with one item more than its price.
    const int prices[] = {100, 200, 300};
    const char* keys[] = {"Plane2Available", "Plane3Available", "Plane5Available"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(keys[i]);
        // A balance equal to the price is refused: 100 items leave plane 2 unsold, while 101 buy
        // it and leave 1.
        world.engine.store().setInt("EarnedItems", prices[i]);
        shop.BuythisPlane();
        EXPECT_EQ(world.engine.store().getString(keys[i]), "false");
        world.engine.store().setInt("EarnedItems", prices[i] + 1);
        shop.BuythisPlane();
        EXPECT_EQ(world.engine.store().getString(keys[i]), "true");
        EXPECT_EQ(world.engine.store().getInt("EarnedItems"), 1);
        world.frames(1);
    }
    // One plane was counted by ownFourToo and three were bought in the loop.
    EXPECT_EQ(world.engine.store().getInt("PlanesBought"), 4);
    EXPECT_EQ(world.text("PlaneCanvas/ShoppingPanel/OfferName"), "Corsair");
    EXPECT_EQ(world.text("PlaneCanvas/ShoppingPanel/PriceTag"), "350 ITEMS");
}

TEST(PlaneShowroom, WithEveryPlaneOwnedTheShopOffersNothingAndRefusesToSell) {
    PlaneWorld world([](eng::ProgressStore& s) {
        // PlanesBought is left unwritten on purpose of the last check: it must still read 0 after
        // the refused sale.
        for (int n = 2; n <= 8; ++n) s.setString("Plane" + std::to_string(n) + "Available", "true");
        s.setInt("EarnedItems", 1000);
    });
    world.selection().GotoShop();
    world.frames(1);
    // A Count of -1 means no plane is on offer, so BuythisPlane must neither take items nor count
    // a purchase.
    EXPECT_EQ(world.shop().Count, -1);
    EXPECT_EQ(world.text("PlaneCanvas/ShoppingPanel/OfferName"), "ALL PLANES OWNED");
    world.shop().BuythisPlane();
    EXPECT_EQ(world.engine.store().getInt("EarnedItems"), 1000);
    EXPECT_EQ(world.engine.store().getInt("PlanesBought"), 0);
}
