// Work handed from an outside service's own thread to the frame loop: any
// thread posts, the frame loop takes everything posted so far and runs it,
// in the order it was posted.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng::sdk {

// The outside services own one; both stand-in networks post into it, so their events keep one order.
class FrameMailbox {
public:
    void post(std::function<void()> work);       // any thread
    std::vector<std::function<void()>> take();   // the frame loop: everything posted so far, oldest first

private:
    std::mutex mutex_;                          // guards posted_
    std::vector<std::function<void()>> posted_;  // posted and not taken yet, oldest first
};

}  // namespace eng::sdk
