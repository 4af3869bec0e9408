/*
 * Simulates an ad network: a load answers after the settings' loadSeconds with whatever fill()
 * decides, and showing a full-screen ad hands it to present(). Results reach the listeners as
 * events raised from steps given to post(). Banners and interstitials belong to the callers, and
 * the network keeps only weak pointers to them, while the one rewarded video belongs to the
 * network. Their changing state is guarded by the network's mutex_. A full-screen ad goes through
 * loadAd, isLoaded and show in that order.
 */
#include "platform/sdk/local_ad_network_a.h"

#include <algorithm>

#include "platform/sdk/sdk_error.h"

namespace eng::sdk {

namespace {
constexpr const char* kNoFill = "No fill";
}

// [SECTION] Banner views

class LocalAdNetworkA::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(LocalAdNetworkA& network, std::string adUnit, AdSize size, AdPosition position)
        : network_(network), adUnit_(std::move(adUnit)), size_(size), position_(position) {}

    void loadAd(const AdRequest&) override {
        use("loadAd");
        // Held weakly, so a waiting load does not keep a dropped view alive; it then ends without
        // effect.
        std::weak_ptr<Banner> self = weak_from_this();
        network_.later(network_.settings().loadSeconds, [self] {
            if (auto banner = self.lock()) {
                const bool filled = banner->network_.fill();
                std::lock_guard lock(banner->network_.mutex_);
                // A later load without a fill takes an already filled banner off the screen. No
                // event is raised for banners.
                banner->loaded_ = filled;
            }
        });
    }
    void show() override { setVisible("show", true); }
    void hide() override { setVisible("hide", false); }
    void destroy() override {
        network_.check("destroy");  // destroying twice is harmless
        std::lock_guard lock(network_.mutex_);
        destroyed_ = true;
        visible_ = false;
    }

    // Under the network's mutex.
    bool alive() const { return !destroyed_; }
    // A hide() during a load is remembered: the load then sets loaded_, but visible_ stays false
    // and the banner stays off until show().
    bool onScreen() const { return !destroyed_ && visible_ && loaded_; }
    BannerOnScreen describe() const { return {network_.name_, size_, position_, adUnit_}; }

private:
    // Throws on a destroyed view. The mutex is released again on return, so callers take it
    // themselves for their own change.
    void use(const char* call) {
        network_.check(call);
        std::lock_guard lock(network_.mutex_);
        if (destroyed_) throw SdkError(std::string("ad network A: ") + call + " on a destroyed banner view");
    }
    void setVisible(const char* call, bool on) {
        use(call);
        std::lock_guard lock(network_.mutex_);
        visible_ = on;
    }

    // A plain reference, so the network must outlive its views.
    LocalAdNetworkA& network_;
    const std::string adUnit_;
    const AdSize size_;
    const AdPosition position_;
    bool loaded_ = false, visible_ = true, destroyed_ = false;  // a new view shows at once, as the real ones do
};

// [SECTION] Interstitials

class LocalAdNetworkA::Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(LocalAdNetworkA& network, std::string adUnit) : network_(network), adUnit_(std::move(adUnit)) {}

    void loadAd(const AdRequest&) override {
        use("loadAd");
        std::weak_ptr<Interstitial> self = weak_from_this();
        network_.later(network_.settings().loadSeconds, [self] {
            auto ad = self.lock();
            if (!ad) return;
            const bool filled = ad->network_.fill();
            {
                std::lock_guard lock(ad->network_.mutex_);
                if (ad->destroyed_) return;
                ad->loaded_ = filled;
            }
            ad->network_.post([self, filled] {
                // Locks the weak pointer again, since the ad may have been dropped between the
                // load's end and this step.
                if (auto a = self.lock()) filled ? a->OnAdLoaded.raise() : a->OnAdFailedToLoad.raise(kNoFill);
            });
        });
    }
    bool isLoaded() const override {
        network_.check("isLoaded");
        if (network_.capped()) return false;  // as a real network does: too soon after the last one
        std::lock_guard lock(network_.mutex_);
        // Nothing sets shown_ back, so one interstitial is good for one show; loading it again
        // still leaves this false, and a new one must be created.
        return loaded_ && !shown_ && !destroyed_;
    }
    void show() override {
        // Covers not loaded, already shown, destroyed and capped alike: the call does nothing and
        // raises no event.
        if (!isLoaded()) return;
        std::weak_ptr<Interstitial> self = weak_from_this();
        FullScreenAd ad;
        ad.kind = FullScreenKind::Interstitial;
        ad.label = adUnit_;
        LocalAdNetworkA* network = &network_;  // the interstitial itself may be gone when its ad ends
        // Ignores how the ad ended: OnAdClosed follows in each case.
        auto ended = [network, self](AdEnd, bool) {
            network->post([self] {
                if (auto a = self.lock()) a->OnAdClosed.raise();
            });
        };
        // When the ad is not taken, shown_ stays false and the same interstitial can be tried
        // again.
        if (!network_.present(ad, ended)) return;
        {
            std::lock_guard lock(network_.mutex_);
            shown_ = true;
        }
        // Queued only once present() has accepted the ad, so a refused show raises no OnAdOpening.
        network_.later(0, [network, self] {
            network->post([self] {
                if (auto a = self.lock()) a->OnAdOpening.raise();
            });
        });
    }
    void destroy() override {
        network_.check("destroy");
        std::lock_guard lock(network_.mutex_);
        destroyed_ = true;
    }

    bool alive() const { return !destroyed_; }  // under the network's mutex

private:
    void use(const char* call) {
        network_.check(call);
        std::lock_guard lock(network_.mutex_);
        if (destroyed_) throw SdkError(std::string("ad network A: ") + call + " on a destroyed interstitial");
    }

    LocalAdNetworkA& network_;
    const std::string adUnit_;
    bool loaded_ = false, shown_ = false, destroyed_ = false;
};

// [SECTION] The rewarded video

class LocalAdNetworkA::RewardedVideo : public RewardBasedVideoAd {
public:
    explicit RewardedVideo(LocalAdNetworkA& network) : network_(network) {}

    void loadAd(const AdRequest&, const std::string& adUnitId) override {
        network_.check("loadAd");
        // Captures this bare, as the network owns the object; queued steps must not run once the
        // network is gone.
        network_.later(network_.settings().loadSeconds, [this, adUnitId] {
            const bool filled = network_.fill();
            {
                std::lock_guard lock(network_.mutex_);
                // The last load to finish decides: one without a fill after a filled one makes
                // isLoaded() false again.
                loaded_ = filled;
                adUnit_ = adUnitId;
            }
            network_.post([this, filled] { filled ? OnAdLoaded.raise() : OnAdFailedToLoad.raise(kNoFill); });
        });
    }
    bool isLoaded() const override {
        network_.check("isLoaded");
        std::lock_guard lock(network_.mutex_);
        // No capped() test here, unlike for interstitials.
        return loaded_;
    }
    void show() override {
        if (!isLoaded()) return;
        FullScreenAd ad;
        ad.kind = FullScreenKind::RewardedVideo;
        {
            std::lock_guard lock(network_.mutex_);
            ad.label = adUnit_;
        }
        auto reward = [this] { network_.post([this] { OnAdRewarded.raise("coins", 1.0); }); };
        // An ad finished with watched false is paid here; with watched true the reward is left to
        // the callback given to present(), so that it is not paid twice. Any other end pays
        // nothing here.
        auto ended = [this, reward](AdEnd end, bool watched) {
            // Finished without waiting for the end: the reward comes first, as it would have.
            if (end == AdEnd::Finished && !watched) reward();
            network_.post([this] { OnAdClosed.raise(); });
        };
        if (!network_.present(ad, ended, reward)) return;
        {
            std::lock_guard lock(network_.mutex_);
            loaded_ = false;  // one load, one show
        }
        network_.later(0, [this] {
            network_.post([this] {
                // One step raises both, so OnAdStarted directly follows OnAdOpening.
                OnAdOpening.raise();
                OnAdStarted.raise();
            });
        });
    }

private:
    LocalAdNetworkA& network_;
    bool loaded_ = false;
    std::string adUnit_;
};

// [SECTION] The network

LocalAdNetworkA::LocalAdNetworkA(const StandInSettings& settings, AdNetworkATestIds testIds, FrameMailbox& mailbox,
                                 FullScreenPlace& place)
    : StandInNetwork("A", settings, mailbox, place), testIds_(std::move(testIds)),
      rewarded_(std::make_unique<RewardedVideo>(*this)) {}

// Defaulted here, where RewardedVideo is complete, as deleting it through a unique_ptr needs.
LocalAdNetworkA::~LocalAdNetworkA() = default;

void LocalAdNetworkA::initialize(const std::string& applicationId) {
    check("initialize");
    std::lock_guard lock(mutex_);
    applicationId_ = applicationId;
}

std::shared_ptr<BannerView> LocalAdNetworkA::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    check("createBanner");
    auto banner = std::make_shared<Banner>(*this, adUnitId, size, position);
    std::lock_guard lock(mutex_);
    // Expired entries go at each creation, so the list does not grow with every view ever made. A
    // view the caller drops without destroy() leaves the screen as well.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetworkA::createInterstitial(const std::string& adUnitId) {
    check("createInterstitial");
    auto ad = std::make_shared<Interstitial>(*this, adUnitId);
    std::lock_guard lock(mutex_);
    std::erase_if(interstitials_, [](const std::weak_ptr<Interstitial>& i) { return i.expired(); });
    interstitials_.push_back(ad);
    return ad;
}

RewardBasedVideoAd& LocalAdNetworkA::rewardBasedVideo() {
    check("rewardBasedVideo");
    return *rewarded_;
}

namespace {
// The caller must hold the mutex, as alive() reads a guarded flag. Destroyed ads that someone
// still holds are not counted.
template <class T>
int countAlive(const std::vector<std::weak_ptr<T>>& made) {
    int n = 0;
    for (const auto& m : made)
        if (auto ad = m.lock(); ad && ad->alive()) ++n;
    return n;
}
}  // namespace

int LocalAdNetworkA::bannersAlive() const {
    std::lock_guard lock(mutex_);
    return countAlive(banners_);
}

int LocalAdNetworkA::interstitialsAlive() const {
    std::lock_guard lock(mutex_);
    return countAlive(interstitials_);
}

// Takes no lock although onScreen() needs the mutex, so the caller must already hold it. Banners
// are listed oldest first.
void LocalAdNetworkA::addBanners(AdScreen& screen) const {
    for (const auto& b : banners_)
        if (auto banner = b.lock(); banner && banner->onScreen()) screen.banners.push_back(banner->describe());
}

}  // namespace eng::sdk
