#include "platform/core/routine.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Destroying the outer frame destroys the awaiting RunInner, and with it
    // the inner sequence: nested sequences stop together.
    if (handle_) handle_.destroy();
}

void Routine::resume() {
    if (done()) return;
    promise_type& root = handle_.promise();
    root.wait = {};
    Handle leaf = root.leaf ? root.leaf : handle_;
    leaf.resume();
    if (root.error) std::rethrow_exception(std::exchange(root.error, nullptr));
}

bool Routine::ready(std::uint64_t frame, double clock) const {
    if (done()) return false;
    const Wait& w = handle_.promise().wait;
    switch (w.kind) {
        case Wait::None: return true;
        case Wait::Frame: return frame > w.frame;
        case Wait::Seconds: return frame > w.frame && clock >= w.until;
    }
    return false;
}

}  // namespace eng
