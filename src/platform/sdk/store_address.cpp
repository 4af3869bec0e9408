/*
 * Builds the store page address from a configured host and an application identifier, refusing an
 * unusable host with SdkError.
 */
#include "platform/sdk/store_address.h"

#include "platform/sdk/http_client.h"
#include "platform/sdk/sdk_error.h"

namespace eng::sdk {

std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Without the cast a byte above 127 could be negative and index outside kHex. The bytes C3
        // BC become %C3%BC, a space %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string storeDetailsAddress(const std::string& host, const std::string& applicationId) {
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Slashes at the end are gone by now, so a path other than "/" means the setting holds more
    // than scheme and host.
    const auto address = splitHttpAddress(base);
    if (!address || address->pathAndQuery != "/")
        throw SdkError("the store host '" + host + "' is not an http or https address (store.host in settings.json)");
    return base + "/store/apps/details?id=" + percentEncoded(applicationId);
}

}  // namespace eng::sdk
