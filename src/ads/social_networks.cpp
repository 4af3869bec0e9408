/*
 * Opens the device's share plugin, asks it for its object and hands that object the text, throwing
 * SdkError at the first handle that comes back null.
 */
#include "ads/social_networks.h"

#include "platform/core/engine.h"
#include "platform/core/program_start.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdk/sdk_error.h"

std::shared_ptr<eng::sdk::SharePluginClass> SocialNetworks::pluginClass;
std::shared_ptr<eng::sdk::SharePluginObject> SocialNetworks::jObject;
PROGRAM_START(SocialNetworks::pluginClass.reset(); SocialNetworks::jObject.reset());

void SocialNetworks::ShareURL(const std::string& title, const std::string& url) {
    pluginClass = eng::Engine::current().outside().openSharePlugin();
    // Thrown before jObject is touched, so an object from an earlier share stays in place.
    if (!pluginClass) throw eng::sdk::SdkError("SocialNetworks: the share plugin class is not there");
    jObject = pluginClass->instance();
    if (!jObject) throw eng::sdk::SdkError("SocialNetworks: the share plugin gave no instance");
    jObject->ShareOnClick(title + "\n" + url);
}
