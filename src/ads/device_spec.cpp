#include "ads/device_spec.h"

#include "platform/core/component_type.h"
#include "platform/core/engine.h"
#include "platform/render/rendering.h"
#include "platform/sdk/outside_services.h"

void Device_Spec::awake() {
    // A failed read leaves this step; the engine logs it and the quality stays as it was.
    SDK_INT = getSDKInt();
    engine().rendering().setQualityLevel(qualityFor(SDK_INT), true);
}

int Device_Spec::getSDKInt() {
    // The handle is released when it goes out of scope, also when the read raises.
    std::unique_ptr<eng::sdk::PlatformClass> version = eng::Engine::current().outside().androidClasses().openClass("android.os.Build$VERSION");
    return version->getStaticInt("SDK_INT");
}

int Device_Spec::qualityFor(int apiLevel) {
    if (apiLevel >= 26) return 5;
    if (apiLevel == 23 || apiLevel == 24 || apiLevel == 25) return apiLevel - 21;
    if (apiLevel >= 20) return 1;
    return 0;
}

EXPORT_COMPONENT(Device_Spec, [](eng::TypeBuilder<Device_Spec>& t) { t.field("SDK_INT", &Device_Spec::SDK_INT); });
