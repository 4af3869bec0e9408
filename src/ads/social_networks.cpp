/*
 * Opens the plugin class, takes its instance and hands it the text, each step needing the one
 * before; a null handle raises SdkError before anything is shared.
 */
#include "ads/social_networks.h"

#include "platform/core/class_field.h"
#include "platform/core/engine.h"
#include "platform/sdk/outside_services.h"
#include "platform/sdk/sdk_error.h"

HIDDEN_CLASS_FIELD(SocialNetworks, pluginClass);
HIDDEN_CLASS_FIELD(SocialNetworks, jObject);

void SocialNetworks::ShareURL(const std::string& title, const std::string& url) {
    pluginClass = eng::Engine::current().outside().openSharePlugin();
    // When this throws, pluginClass is already null, while jObject still holds the previous
    // share's object.
    if (!pluginClass) throw eng::sdk::SdkError("SocialNetworks: the share plugin class is not there");
    jObject = pluginClass->instance();
    if (!jObject) throw eng::sdk::SdkError("SocialNetworks: the share plugin gave no instance");
    jObject->ShareOnClick(title + "\n" + url);
}
