// The app store's details page of an application: the store's host (a
// setting, "https://play.google.com"), the path /store/apps/details and the
// query key id with the application identifier, percent-encoded.
#pragma once

#include <string>

namespace eng::sdk {

// Trailing slashes of the host are dropped; raises SdkError when the rest is not a bare http or https
// address (a path or query after the host is refused too).
std::string storeDetailsAddress(const std::string& host, const std::string& applicationId);
std::string percentEncoded(const std::string& text);  // every byte but letters, digits and -._~ as %XX

}  // namespace eng::sdk
