/*
 * Owns the two ad networks and the services beside them, and passes the engine's calls on to them.
 * Each frame, deliverEvents first advances both networks to the frame's time and then runs what
 * their jobs left in the shared mailbox. The switches go to both networks, which also share one
 * full-screen place.
 */
#include "platform/sdk/outside_services.h"

#include "platform/device/log.h"

namespace eng::sdk {

OutsideServices::OutsideServices(SdkSettings settings, Log& log)
    : settings_(std::move(settings)), log_(log), share_(log) {
    android_.setApiLevel(settings_.androidApiLevel);
    android_.setReadFails(settings_.apiLevelReadFails);
    android_.setChosenQuality(settings_.graphicsQuality);
    networkA_ = std::make_unique<LocalAdNetworkA>(settings_.adNetworkA, settings_.testIds, mailbox_, place_);
    networkB_ = std::make_unique<LocalAdNetworkB>(settings_.adNetworkB, mailbox_, place_);
    remote_ = std::make_unique<HttpRemoteConfig>(settings_.remoteConfigUrl, settings_.remoteConfigTimeoutSeconds, log_);
}

// Members go in reverse order of declaration, so both networks are gone before the mailbox and the
// place they refer to.
OutsideServices::~OutsideServices() = default;

void OutsideServices::deliverEvents(double now) {
    networkA_->settle(now);
    networkB_->settle(now);
    // An event may raise more (a handler loading the next ad); those wait for their own time.
    for (auto& event : mailbox_.take()) {
        // Caught per event, so one failing handler does not cost the frame its remaining events.
        try {
            event();
        } catch (const std::exception& e) {
            log_.error(std::string("an ad network event handler failed: ") + e.what());
        }
    }
}

AdScreen OutsideServices::screen() const {
    AdScreen s;
    networkA_->addToScreen(s);
    networkB_->addToScreen(s);
    return s;
}

// Network B is asked only when A shows no ad; the shared place lets just one of them show at a
// time.
bool OutsideServices::act(AdAction action) { return networkA_->act(action) || networkB_->act(action); }

void OutsideServices::setFill(bool on) {
    networkA_->setFill(on);
    networkB_->setFillAndReload(on);
}

void OutsideServices::setRaiseErrors(bool on) {
    networkA_->setRaiseErrors(on);
    networkB_->setRaiseErrors(on);
}

void OutsideServices::setCapSeconds(double seconds) {
    networkA_->setCapSeconds(seconds);
    networkB_->setCapSeconds(seconds);
}

void OutsideServices::setCloseAtOnce(bool on) {
    networkA_->setCloseAtOnce(on);
    networkB_->setCloseAtOnce(on);
}

}  // namespace eng::sdk
