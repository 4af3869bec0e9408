/*
 * Sells and applies body paints in the showroom, with the progress store as the lasting record and
 * owned_ and chosen_ as its working copy. start loads that copy and colours the swatches;
 * ChoosePaint changes store, copy and widgets together, then repaints the car on show. update
 * compares the switcher's selected car with dressed_ in every frame, moves the chosen paint over
 * when they differ, and runs the celebration's countdown.
 */
#include "menus/paint_shop.h"

#include <cmath>

#include "menus/kato_car_change2.h"
#include "menus/vehicle_selection.h"
#include "keys/store_keys.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/device/log.h"
#include "platform/render/resources.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

// Null when the loaded resource is not a material.
eng::Material* loadPaint(eng::Engine& engine, int paint) {
    return dynamic_cast<eng::Material*>(engine.resources().load(PaintShop::paintPath(paint)));
}

// Accepts null, so callers can pass dressed_ before a car has been dressed.
eng::Renderer* bodyOf(eng::SceneObject* car) {
    eng::SceneObject* body = car ? car->findChild("Body") : nullptr;
    return body ? body->getComponent<eng::Renderer>() : nullptr;
}

}  // namespace

std::string PaintShop::ownedKey(int paint) { return keys::PaintOwned(paint); }

// The same table as the body painter's: "CarDesign" n is "car_body n".
std::string PaintShop::paintPath(int paint) { return "CarMaterials/car_body " + std::to_string(paint); }

// The range test comes first and guards the array index, so 0 or 9 is simply not owned.
bool PaintShop::owns(int paint) const { return paint >= 1 && paint <= kPaintCount && owned_[static_cast<size_t>(paint - 1)]; }

void PaintShop::start() {
    eng::ProgressStore& store = engine().store();
    // Starts at 2 because paint 1's entry is already true from the member's initialiser. This loop
    // must run before owns() is asked about the stored design below.
    for (int paint = 2; paint <= kPaintCount; ++paint) owned_[static_cast<size_t>(paint - 1)] = store.getInt(ownedKey(paint)) == 1;
    const int design = store.getInt(keys::CarDesign);
    // An unknown or unowned design shows as paint 1, as the body painter does.
    chosen_ = owns(design) ? design : 1;
    switcher_ = engine().findObjectOfType<KatoCarChange2>();
    shop_ = engine().findObjectOfType<VehicleSelection>();
    if (Swatches.size() != kPaintCount)
        engine().log().error(gameObject().name() + ": PaintShop needs " + std::to_string(kPaintCount) + " swatches, has " +
                             std::to_string(Swatches.size()));
    for (size_t i = 0; i < Swatches.size() && i < kPaintCount; ++i)
        if (auto* image = Swatches[i] ? Swatches[i]->getComponent<eng::Image>() : nullptr)
            if (const eng::Material* m = loadPaint(engine(), static_cast<int>(i) + 1)) image->color = m->color;
    if (Celebration) Celebration->setActive(false);
    refreshSwatches();
    say("PAINT " + std::to_string(chosen_));
}

void PaintShop::ChoosePaint(int paint) {
    if (paint < 1 || paint > kPaintCount) return;
    eng::ProgressStore& store = engine().store();
    const bool buying = !owns(paint);
    if (buying) {
        const int price = kPrices[static_cast<size_t>(paint - 1)];
        const int coins = store.getInt(keys::EarnedCoins);
        // Having exactly the price is enough. With 150 coins, paint 4 at 200 answers NEED 50 MORE
        // COINS and returns before anything is written.
        if (coins < price) {
            say("NEED " + std::to_string(price - coins) + " MORE COINS");
            return;
        }
        // Coins, ownership and the chosen design are all set before the single save below, so the
        // payment is not saved without the paint it bought.
        store.setInt(keys::EarnedCoins, coins - price);
        store.setInt(ownedKey(paint), 1);
        owned_[static_cast<size_t>(paint - 1)] = true;
        if (shop_ && shop_->Coins) shop_->Coins->text = std::to_string(coins - price);
        // Set even when no Celebration object is assigned, so celebrating() still reports the
        // purchase. Buying again during a celebration restarts it.
        celebrationLeft_ = kCelebrationSeconds;
        if (Celebration) Celebration->setActive(true);
    }
    chosen_ = paint;
    store.setInt(keys::CarDesign, paint);
    store.save();
    refreshSwatches();
    say(buying ? "PAINT " + std::to_string(paint) + " BOUGHT" : "PAINT " + std::to_string(paint));
    // The car shown takes the new paint at once.
    if (eng::Renderer* body = bodyOf(dressed_)) body->setMaterial(loadPaint(engine(), chosen_));
}

void PaintShop::update() {
    dressShownCar();
    if (celebrationLeft_ <= 0) return;
    celebrationLeft_ -= engine().time().deltaTime();
    if (!Celebration) return;
    // A pop: grows past full size and settles, then goes.
    const float t = 1 - celebrationLeft_ / kCelebrationSeconds;
    // The time fraction t runs from 0 to 1 over 1.6 s. The swell fills its first quarter: at 0.2 s
    // t is 0.125, the sine is 1 and the scale about 1.31; from 0.4 s on min() holds the sine at
    // practically 0, so the scale rests at 1.
    const float pop = 1 + 0.35f * std::sin(std::min(t * 4, 1.0f) * 3.14159265f) * (1 - t);
    Celebration->transform().setLocalScale({pop, pop, 1});
    if (celebrationLeft_ <= 0) Celebration->setActive(false);
}

void PaintShop::dressShownCar() {
    eng::SceneObject* shown = switcher_ ? switcher_->selected() : nullptr;
    // Besides saving work, this keeps dressedOwnPaint_ right: running on for the same car would
    // record the chosen paint as its own.
    if (shown == dressed_) return;
    if (eng::Renderer* body = bodyOf(dressed_)) body->setMaterial(dressedOwnPaint_);
    dressed_ = shown;
    eng::Renderer* body = bodyOf(shown);
    // Must be read before setMaterial below, or the car's showroom paint would be lost and could
    // not be given back.
    dressedOwnPaint_ = body ? body->material : nullptr;
    if (body) body->setMaterial(loadPaint(engine(), chosen_));
}

// Called after every change of ownership or choice. An owned paint gets an empty price text, and
// the mark is active only on the swatch equal to chosen_.
void PaintShop::refreshSwatches() {
    for (size_t i = 0; i < Swatches.size() && i < kPaintCount; ++i) {
        eng::SceneObject* swatch = Swatches[i];
        if (!swatch) continue;
        const int paint = static_cast<int>(i) + 1;
        if (eng::SceneObject* price = swatch->findChild("Price"))
            if (auto* text = price->getComponent<eng::Text>()) text->text = owns(paint) ? "" : std::to_string(kPrices[i]);
        if (eng::SceneObject* mark = swatch->findChild("Chosen")) mark->setActive(paint == chosen_);
    }
}

void PaintShop::say(const std::string& text) {
    if (Status) Status->text = text;
}

EXPORT_COMPONENT(PaintShop, [](eng::TypeBuilder<PaintShop>& t) {
    t.field("Swatches", &PaintShop::Swatches);
    t.field("Status", &PaintShop::Status);
    t.field("Celebration", &PaintShop::Celebration);
    t.operation("ChoosePaint", &PaintShop::ChoosePaint);
});
