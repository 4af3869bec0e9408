/*
 * Queues work under a mutex and hands over the whole batch, so it can run outside the lock.
 */
#include "platform/sdk/frame_mailbox.h"

#include <utility>

namespace eng::sdk {

void FrameMailbox::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

std::vector<std::function<void()>> FrameMailbox::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(posted_, {});
}

}  // namespace eng::sdk
