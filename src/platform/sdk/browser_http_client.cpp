// The browser build's HttpClient: a page cannot wait for a reply on its one
// thread, so a blocking get answers at once with an error; the remote
// settings ask through the browser's fetch instead (HttpRemoteConfig).
#ifdef __EMSCRIPTEN__
#include <mutex>

#include "platform/sdk/http_client.h"

namespace eng::sdk {

HttpReply HttpClient::get(const std::string&, double) {
    HttpReply reply;
    std::lock_guard lock(mutex_);
    reply.cancelled = cancelled_;
    reply.error = cancelled_ ? "cancelled" : "a page cannot wait for a reply: the browser's fetch asks instead";
    return reply;
}

void HttpClient::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

}  // namespace eng::sdk
#endif
