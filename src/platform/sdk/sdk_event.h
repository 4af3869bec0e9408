// An event of an outside service: handlers subscribe, the service raises
// it. The stand-in services raise their events on the frame loop (see
// stand_in_thread.h), so handlers may touch the game freely.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng::sdk {

// One event and its handlers; Args are what the service hands every handler.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;  // one subscriber's callback

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }  // called at every raise, in order
    std::size_t subscribers() const { return handlers_.size(); }                   // handlers subscribed so far
    void raise(Args... args) const {                                               // calls every handler
        const auto copy = handlers_;  // a handler may subscribe more
        for (const Handler& h : copy) h(args...);
    }

private:
    std::vector<Handler> handlers_;  // in the order they subscribed; none is ever removed
};

}  // namespace eng::sdk
