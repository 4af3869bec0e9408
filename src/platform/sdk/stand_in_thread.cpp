#include "platform/sdk/stand_in_thread.h"

#include <algorithm>

namespace eng::sdk {

#ifdef PARKING_SINGLE_THREAD
StandInThread::StandInThread() = default;  // one thread: settle() runs the due jobs itself
#else
StandInThread::StandInThread() : thread_([this] { loop(); }) {}
#endif

StandInThread::~StandInThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StandInThread::at(double due, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({due, nextOrder_++, std::move(job)});
    // A job scheduled from a job may be due in the same settle: the loop looks again.
}

void StandInThread::settle(double now) {
    std::unique_lock lock(mutex_);
    clock_ = std::max(clock_, now);
    // Most frames nothing is due: waking the thread only to hear that costs
    // the frame loop two thread switches.
    if (!hasDueJob()) return;
    if (!thread_.joinable()) {
        runDueJobs(lock);
        return;
    }
    settling_ = true;
    wake_.notify_all();
    settled_.wait(lock, [this] { return !settling_; });
}

double StandInThread::now() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

bool StandInThread::onThisThread() const {
    if (!thread_.joinable()) return inlineJob_;
    return std::this_thread::get_id() == thread_.get_id();
}

bool StandInThread::hasDueJob() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [this](const Job& j) { return j.due <= clock_; });
}

void StandInThread::runDueJobs(std::unique_lock<std::mutex>& lock) {
    while (hasDueJob()) {
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [this](const Job& a, const Job& b) {
            const bool aDue = a.due <= clock_, bDue = b.due <= clock_;
            if (aDue != bDue) return aDue;
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        Job job = std::move(*next);
        jobs_.erase(next);
        lock.unlock();
        inlineJob_ = !thread_.joinable();
        job.run();
        inlineJob_ = false;
        lock.lock();
    }
}

void StandInThread::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || settling_; });
        if (stopping_) return;
        runDueJobs(lock);
        settling_ = false;
        settled_.notify_all();
    }
}

}  // namespace eng::sdk
