// [SECTION] index
//   the driver                       the outcome line and the phases from first frame to result
//   finding the level                the parking judge, the driven car and the level's route
//   driving                          pure pursuit steering and the pedals for each leg
//   parking                          stopping in the box and pressing the park gear
//   one frame                        chances lost, then the step of the current phase
//
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/drive_route.h"
#include "app/key_driver.h"
#include "app/route_leg.h"
#include "keys/store_keys.h"
#include "platform/ui/button.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/device/input.h"
#include "platform/device/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/outside_services.h"
#include "platform/store/progress_store.h"
#include "platform/core/scene_object.h"
#include "play/game_play_controller.h"
#include "play/time_calculation.h"
#include "vehicle/drive_input.h"
#include "vehicle/raycast_vehicle.h"
#include "vehicle/vehicle_controller.h"

namespace app {

namespace {

using Vec2 = glm::vec2;

Vec2 ground(eng::Vec3 p) { return {p.x, p.z}; }

// Pure pursuit: the steering input that puts the rear axle on a circle
// through the target. The same rule holds backing up, since the rear axle
// turns about the same centre either way.
float steerTowards(Vec2 axle, Vec2 forward, Vec2 right, Vec2 target, float direction, float wheelbase,
                   float lockDegrees) {
    const Vec2 d = target - axle;
    const float along = glm::dot(d, forward) * direction;
    const float side = glm::dot(d, right);
    const float distanceSquared = std::max(along * along + side * side, 0.25f);
    const float curvature = 2 * side / distanceSquared;
    const float angle = glm::degrees(std::atan(wheelbase * curvature));
    return std::clamp(angle / lockDegrees, -1.0f, 1.0f);
}

// The pedal for a wanted speed (m/s, along the direction of travel): how
// hard to drive and how hard to brake, both 0..1.
struct Pedals {
    float drive = 0;
    float brake = 0;
};

Pedals pedalsFor(float wanted, float speed) {
    const float error = wanted - speed;
    if (error > 0) return {std::clamp(0.1f + 0.5f * error, 0.0f, 1.0f), 0};
    if (error < -0.4f) return {0, std::clamp(-0.5f * error, 0.0f, 1.0f)};
    return {};
}

// A stream that writes numbers with a fixed count of decimals.
std::ostringstream decimals(int count) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(count);
    return s;
}

std::string clock(float seconds) {
    const int whole = static_cast<int>(seconds);
    return TimeCalculation::clockText(whole);
}

}  // namespace

// [SECTION] The driver

std::string AutoplayOutcome::describe() const {
    std::ostringstream s = decimals(1);
    switch (result) {
        case AutoplayResult::Running: s << "still driving level " << level; return s.str();
        case AutoplayResult::Won: s << "won level "; break;
        case AutoplayResult::Lost: s << "lost level "; break;
        case AutoplayResult::Stranded: s << "could not finish level "; break;
    }
    // Tenths cut off like the clock's seconds, so "0:35" never sits beside "36.0 s".
    s << level << " with " << (vehicle.empty() ? "no vehicle" : vehicle) << " at " << clock(seconds) << " ("
      << std::floor(seconds * 10) / 10 << " s), " << chances << (chances == 1 ? " chance" : " chances")
      << " left, " << coinsEarned << " coins earned, " << coinsTotal << " in all";
    if (!notKept.empty()) s << ", not kept (" << notKept << ")";
    if (!reason.empty()) s << ": " << reason;
    return s.str();
}

struct Autoplay::Impl {
    enum class Phase { FindLevel, Settle, Forward, StopForward, SelectReverse, Reverse, StopReverse, Park, Gauge, Rewards, Done };

    static constexpr float kFindSeconds = 5;          // for the gameplay scene to start
    static constexpr float kSettleSeconds = 0.6f;      // the car drops onto its wheels and the engine starts
    static constexpr float kEndTolerance = 0.2f;       // m short of a leg's end that counts as there
    static constexpr float kStoppedKmh = 0.3f;
    static constexpr float kStopDeceleration = 1.2f;   // m/s² planned when coming to a leg's end
    static constexpr float kCreepSpeed = 0.4f;         // m/s: the slowest approach to a leg's end
    static constexpr float kStuckSeconds = 10;         // without 0.5 m of progress
    static constexpr float kGaugeSeconds = 10;         // the gauge fills in under 2 s
    static constexpr float kRewardSeconds = 3;         // the dialog opens after 1 s and pays the coins

    Impl(eng::Engine& e, std::ostream& o, AutoplayDriver d) : engine(e), out(o) {
        if (d == AutoplayDriver::Keys) keys = std::make_unique<KeyDriver>(engine.input());
        outcome.level = engine.store().getInt(keys::level);
        coinsBefore = engine.store().getInt(keys::EarnedCoins);
        startTime = phaseStart = engine.time().time();
    }

    eng::Engine& engine;
    std::ostream& out;
    std::unique_ptr<KeyDriver> keys;  // null: the analog drive input
    AutoplayOutcome outcome;
    Phase phase = Phase::FindLevel;
    double startTime = 0;
    double phaseStart = 0;
    int coinsBefore = 0;

    GamePlayController* judge = nullptr;
    eng::SceneObject* car = nullptr;
    vehicle::VehicleController* controller = nullptr;
    DriveRoute* route = nullptr;
    std::unique_ptr<RouteLeg> forward, reverse;
    std::uint64_t unloadsAtFind = 0;  // the level's objects are valid while this holds
    int chancesSeen = 3;
    float progressMark = 0;  // the leg's progress when the stuck clock last restarted
    double progressTime = 0;

    double now() const { return engine.time().time(); }
    float inPhase() const { return static_cast<float>(now() - phaseStart); }

    void enter(Phase next) {
        phase = next;
        phaseStart = now();
        progressMark = 0;
        progressTime = now();
    }

    void say(const std::string& what) {
        engine.log().showRepeats();  // the game's log lines so far come first
        out << "autoplay " << clock(levelClock()) << ": " << what << '\n';
        out.flush();
    }

    float levelClock() const {
        const auto* timer = engine.findObjectOfType<TimeCalculation>();
        return timer ? timer->TimeVal : 0.0f;
    }

    void finish(AutoplayResult result, const std::string& reason = {}) {
        vehicle::releaseDrive(engine);
        if (keys) keys->releaseAll();
        outcome.result = result;
        outcome.reason = reason;
        outcome.seconds = levelClock();
        outcome.chances = GamePlayController::Chances;
        outcome.coinsTotal = engine.store().getInt(keys::EarnedCoins);
        outcome.coinsEarned = eng::saturatingAdd(outcome.coinsTotal, -static_cast<std::int64_t>(coinsBefore));
        // The player's notice, without its opening words: "another copy of the game is using its folder".
        outcome.notKept = engine.store().savingNotice();
        if (constexpr std::string_view opening = "Progress is not being saved: "; outcome.notKept.starts_with(opening))
            outcome.notKept.erase(0, opening.size());
        phase = Phase::Done;
        say(outcome.describe());
    }

    void setDrive(float gas, float brake, float handbrake, float steer) {
        const vehicle::DriveInput d{std::clamp(gas, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f),
                                std::clamp(handbrake, 0.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f)};
        if (!keys) vehicle::holdDrive(engine, d);
        else if (controller) keys->want(d, controller->driveInput().steer, now());
    }

    // [SECTION] Finding the level

    // The judge finds the driven car on its first frame; the route is the
    // one in the level being played.
    bool findLevel() {
        unloadsAtFind = engine.sceneUnloads();
        judge = engine.findObjectOfType<GamePlayController>();
        if (!judge || !judge->enabled() || !judge->MainPlayer) return false;
        car = judge->MainPlayer;
        outcome.vehicle = car->name();
        controller = car->getComponent<vehicle::VehicleController>();
        if (!controller || !controller->raycastVehicle()) return false;
        route = engine.findObjectOfType<DriveRoute>();
        return true;
    }

    // Why findLevel() still finds nothing to drive, in the words of what is missing.
    std::string whyNoLevel() const {
        const GamePlayController* found = engine.findObjectOfType<GamePlayController>();
        if (!found) return "no level is being played (the gameplay scene is not loaded)";
        if (!found->enabled()) return "the level has not started (its GamePlayController is still disabled)";
        if (!found->MainPlayer)
            return "the level has no vehicle to drive (\"VehicleType\" is " +
                   std::to_string(engine.store().getInt(keys::VehicleType)) + ")";
        const auto* driven = found->MainPlayer->getComponent<vehicle::VehicleController>();
        if (!driven) return "the vehicle " + found->MainPlayer->name() + " has no VehicleController";
        return "the vehicle " + found->MainPlayer->name() + " has no physics body yet";
    }

    bool takeRoute() {
        if (!route) {
            finish(AutoplayResult::Stranded, "level " + std::to_string(outcome.level) + " has no route (DriveRoute)");
            return false;
        }
        forward = std::make_unique<RouteLeg>(route->worldPoints(route->forward));
        reverse = std::make_unique<RouteLeg>(route->worldPoints(route->reverse));
        if (!reverse->usable()) {
            finish(AutoplayResult::Stranded, "the route has no reverse leg into the box (two points at least)");
            return false;
        }
        std::ostringstream s = decimals(1);
        s << "level " << outcome.level << " with " << outcome.vehicle << ": ";
        if (forward->usable()) s << forward->length() << " m forwards, then ";
        s << reverse->length() << " m backing into the box";
        say(s.str());
        return true;
    }

    // [SECTION] Driving

    struct Pose {
        Vec2 centre, axle, forward, right;
        float speed;  // m/s, signed: negative rolling backwards
    };

    Pose pose() const {
        const eng::Transform& t = car->transform();
        Pose p;
        p.centre = ground(t.position());
        p.forward = glm::normalize(ground(t.forward()));
        p.right = glm::normalize(ground(t.right()));
        const eng::SceneObject* rearLeft = controller->wheel(2);
        const eng::SceneObject* rearRight = controller->wheel(3);
        p.axle = rearLeft && rearRight
                     ? (ground(rearLeft->transform().position()) + ground(rearRight->transform().position())) * 0.5f
                     : p.centre - p.forward * (wheelbase() * 0.5f);
        p.speed = controller->speedKmh() / 3.6f;
        return p;
    }

    float wheelbase() const { return controller->raycastVehicle()->wheelbase(); }

    // Steers and sets the speed along a leg; true once its end is reached.
    bool followLeg(RouteLeg& leg, float direction, float cruiseKmh) {
        const Pose p = pose();
        leg.track(p.centre);
        const float speed = p.speed * direction;
        const float lookahead = direction > 0 ? 2.5f + 0.3f * std::abs(speed) : 2.5f;
        const Vec2 target = leg.pointAt(leg.travelled() + lookahead);
        const float steer = steerTowards(p.axle, p.forward, p.right, target, direction, wheelbase(),
                                         controller->tuning().steering.limitAt(controller->speedKmh()));
        const float remaining = leg.remaining();
        if (remaining < kEndTolerance) return true;

        float wanted = cruiseKmh / 3.6f * (1.0f - 0.5f * std::abs(steer));
        wanted = std::min(wanted, kCreepSpeed + std::sqrt(2 * kStopDeceleration * std::max(remaining - kEndTolerance, 0.0f)));
        const Pedals pedals = pedalsFor(wanted, speed);
        // Backing up, the brake pedal drives and the gas pedal brakes.
        if (direction > 0) setDrive(pedals.drive, pedals.brake, 0, steer);
        else setDrive(pedals.brake, pedals.drive, 0, steer);

        if (leg.travelled() > progressMark + 0.5f) {
            progressMark = leg.travelled();
            progressTime = now();
        }
        return false;
    }

    bool stuck() const { return now() - progressTime > kStuckSeconds; }

    // A turntable that has taken the car holds it frozen while it turns:
    // brake and a straight wheel, so that the car sets off calmly when let go.
    bool frozen() const {
        const auto* body = car->getComponent<eng::Rigidbody>();
        return body && body->isKinematic;
    }
    void waitWhileFrozen() {
        setDrive(0, 1, 0, 0);
        progressTime = now();
    }

    float steerFor(RouteLeg& leg, float direction) const {
        const Pose p = pose();
        return steerTowards(p.axle, p.forward, p.right, leg.pointAt(2.5f), direction, wheelbase(),
                            controller->tuning().steering.limitAt(0));
    }

    bool stopped() const { return std::abs(controller->speedKmh()) < kStoppedKmh; }

    // [SECTION] Parking

    void pressParkGear() {
        const Pose p = pose();
        const eng::SceneObject* sign = judge->parkingSign;
        if (!sign) {
            finish(AutoplayResult::Stranded, "the level has no parking box (ParkingLevelComplete)");
            return;
        }
        const Vec2 off = p.centre - ground(sign->transform().position());
        std::ostringstream s = decimals(2);
        s << "stopped " << std::abs(off.x) << " m and " << std::abs(off.y) << " m from the box centre, rear "
          << (GamePlayController::isReverse ? "in the box" : "not in the box");
        say(s.str());
        if (std::abs(off.x) > 1 || std::abs(off.y) > 1 || !GamePlayController::isReverse) {
            finish(AutoplayResult::Stranded, "the car is not parked in the box");
            return;
        }
        eng::Button* button = judge->ParkGairBtn ? judge->ParkGairBtn->getComponent<eng::Button>() : nullptr;
        if (!button || !button->press()) {
            finish(AutoplayResult::Stranded, "the park-gear button does not take a press");
            return;
        }
        say("park gear pressed");
        enter(Phase::Gauge);
    }

    // [SECTION] One frame

    // A chance lost is worth a line: where the car was when it hit something.
    void noteChances() {
        if (GamePlayController::Chances >= chancesSeen) {
            chancesSeen = GamePlayController::Chances;
            return;
        }
        chancesSeen = GamePlayController::Chances;
        std::ostringstream s = decimals(1);
        const Pose p = pose();
        s << "a hit at (" << p.centre.x << ", " << p.centre.y << "): " << chancesSeen
          << (chancesSeen == 1 ? " chance" : " chances") << " left";
        say(s.str());
    }

    void step() {
        if (phase != Phase::FindLevel && engine.sceneUnloads() != unloadsAtFind) {
            car = nullptr;  // gone with its scene
            controller = nullptr;
            finish(AutoplayResult::Stranded, "the level was left");
            return;
        }
        if (controller) noteChances();
        if (phase != Phase::FindLevel && GamePlayController::isFailed && phase != Phase::Rewards) {
            finish(AutoplayResult::Lost, "no chances left");
            return;
        }
        if (now() - startTime > Autoplay::kTimeLimitSeconds && phase != Phase::Rewards) {
            finish(AutoplayResult::Stranded, "out of time");
            return;
        }
        switch (phase) {
            case Phase::FindLevel:
                if (findLevel()) {
                    if (takeRoute()) enter(Phase::Settle);
                } else if (inPhase() > kFindSeconds) {
                    finish(AutoplayResult::Stranded, whyNoLevel());
                }
                break;
            case Phase::Settle:
                setDrive(0, 0, 1, 0);
                if (inPhase() >= kSettleSeconds && controller->engineRunning)
                    enter(forward->usable() ? Phase::Forward : Phase::SelectReverse);
                break;
            case Phase::Forward:
                if (frozen()) waitWhileFrozen();
                else if (followLeg(*forward, 1, route->cruiseSpeed)) enter(Phase::StopForward);
                else if (stuck()) finish(AutoplayResult::Stranded, "stuck on the way forwards");
                break;
            case Phase::StopForward:
                setDrive(0, 1, 0, steerFor(*reverse, -1));
                if (stopped()) {
                    say("selecting reverse");
                    enter(Phase::SelectReverse);
                }
                break;
            case Phase::SelectReverse:
                // Holding the brake at a standstill selects reverse.
                setDrive(0, 0.3f, 0, steerFor(*reverse, -1));
                if (controller->reversing()) enter(Phase::Reverse);
                else if (inPhase() > 3) finish(AutoplayResult::Stranded, "the gearbox does not select reverse");
                break;
            case Phase::Reverse:
                if (!controller->reversing()) enter(Phase::SelectReverse);  // came to rest on the gas: back to first
                else if (followLeg(*reverse, -1, route->reverseSpeed)) enter(Phase::StopReverse);
                else if (stuck()) finish(AutoplayResult::Stranded, "stuck backing into the box");
                break;
            case Phase::StopReverse:
                // Reversing, the gas pedal brakes; at rest the handbrake holds.
                if (!stopped()) setDrive(1, 0, 0, 0);
                else setDrive(0, 0, 1, 0);
                if (stopped() && inPhase() > 0.5f) enter(Phase::Park);
                break;
            case Phase::Park:
                setDrive(0, 0, 1, 0);
                pressParkGear();
                break;
            case Phase::Gauge:
                setDrive(0, 0, 1, 0);
                if (GamePlayController::isSuccess) {
                    say("parked: the level is won");
                    enter(Phase::Rewards);
                } else if (inPhase() > kGaugeSeconds) {
                    finish(AutoplayResult::Stranded, "the parking gauge did not fill");
                }
                break;
            case Phase::Rewards:
                if (inPhase() >= kRewardSeconds) finish(AutoplayResult::Won);
                break;
            case Phase::Done:
                break;
        }
    }
};

Autoplay::Autoplay(eng::Engine& engine, std::ostream& progress, AutoplayDriver driver)
    : impl_(std::make_unique<Impl>(engine, progress, driver)) {}

Autoplay::~Autoplay() = default;

bool Autoplay::beforeFrame() {
    // A full-screen ad holds the game: the driver closes it as a player
    // would, once its close control shows (a rewarded video at its end).
    eng::Engine& engine = impl_->engine;
    if (engine.applicationPaused()) {
        const eng::sdk::AdScreen screen = engine.outside().screen();
        if (screen.fullScreen && screen.now >= screen.fullScreen->closableAt) engine.outside().act(eng::sdk::AdAction::Close);
        return true;
    }
    if (impl_->phase != Impl::Phase::Done) impl_->step();
    return impl_->phase != Impl::Phase::Done;
}

void Autoplay::giveUp(const std::string& why) {
    if (impl_->phase != Impl::Phase::Done) impl_->finish(AutoplayResult::Stranded, why);
}

const AutoplayOutcome& Autoplay::outcome() const { return impl_->outcome; }

}  // namespace app
