#include "ads/ad_initialize.h"

#include "ads/ads_manager.h"
#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/device/log.h"

void adInitialize::awake() {
    engine().time().setTimeScale(1);
    try {
        AdsManager& ads = AdsManager::Instance();
        ads.InitializeBanner();
        ads.InitializePlumoInterstitial();
        ads.InitializeBannerMedium();
        ads.Inilize_Vexa();  // does nothing while "Removeads" is set
    } catch (const std::exception& e) {
        // The manager catches the networks' own errors; what is left stops the bootstrap here.
        engine().log().exception(e.what(), gameObject().name());
    }
}

EXPORT_COMPONENT(adInitialize, [](eng::TypeBuilder<adInitialize>&) {});
