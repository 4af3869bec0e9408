// [SECTION] The service's thread
// [SECTION] Dependency check, defaults, activation, values
// [SECTION] Fetching
#include "platform/sdk/http_remote_config.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"
#include "platform/core/text_file.h"
#include "platform/device/log.h"

namespace eng::sdk {

using Clock = std::chrono::system_clock;

// What one fetch came to, passed from checkCache or readReply to finishFetch. After checkCache,
// `ok` false with an empty `why` means that neither the cache nor a throttle settled it and the
// server must be asked.
struct HttpRemoteConfig::Fetched {
    bool ok = false;
    bool cancelled = false;
    std::optional<std::map<std::string, std::string>> values;  // none: a cached fetch was reused
    FetchFailureReason reason = FetchFailureReason::Error;
    Clock::time_point throttledUntil{};
    std::string why;  // for the warning line
};

HttpRemoteConfig::HttpRemoteConfig(std::string url, double timeoutSeconds, Log& log)
    : log_(log), timeoutSeconds_(timeoutSeconds), url_(std::move(url)) {}

HttpRemoteConfig::~HttpRemoteConfig() {
    {
        // stopping_ changes under the mutex, so the thread cannot test it, miss the change and
        // then sleep through the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    // Cuts a request in flight short, so that the join below doesn't last until its timeout. A job
    // already running still finishes, its callback included.
    http_.cancel();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// [SECTION] The service's thread

PendingStep HttpRemoteConfig::post(std::function<void()> job) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<void>>();
    PendingStep step = promise->get_future().share();
    std::lock_guard lock(mutex_);
    if (stopping_) return step;  // going away: the step never runs
    jobs_.push_back([job = std::move(job), promise] {
        // The destructor marks the step done even when the job throws; the exception then travels
        // on to the loop that ran the job, not to whoever holds the step.
        struct Ready {
            std::promise<void>& p;
            ~Ready() { p.set_value(); }
        } ready{*promise};
        job();
    });
#ifdef __EMSCRIPTEN__
    scheduleInPage();
#else
    // The thread starts with the first job, so a service never asked for anything has none. Being
    // under the mutex, two posts at once cannot start two.
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    wake_.notify_one();
#endif
    return step;
}

#ifdef __EMSCRIPTEN__
// A page has one thread: the jobs run between its frames, in order, and a
// fetch's job ends only once the browser's answer has come (pageJobDone).
void HttpRemoteConfig::scheduleInPage() {
    // At most one call is pending or one job running, which keeps the jobs in order. Both
    // runInPage and pageJobDone call this again for the next job.
    if (running_ || pageJobScheduled_ || jobs_.empty()) return;  // under the mutex
    pageJobScheduled_ = true;
    emscripten_async_call([](void* self) { static_cast<HttpRemoteConfig*>(self)->runInPage(); }, this, 0);
}

void HttpRemoteConfig::runInPage() {
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        pageJobScheduled_ = false;
        if (stopping_ || jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Cleared before each job; fetchInPage sets it when the job will end later, in the
        // browser's callback.
        pageJobAsync_ = false;
    }
    try {
        job();
    } catch (const std::exception& e) {
        log_.error(std::string("remote config: a completion step failed: ") + e.what());
    }
    std::lock_guard lock(mutex_);
    // An asynchronous job leaves running_ set, so nothing else starts until pageJobDone clears it.
    if (!pageJobAsync_) {
        running_ = false;
        scheduleInPage();
    }
}

void HttpRemoteConfig::pageJobDone() {
    std::lock_guard lock(mutex_);
    running_ = false;
    scheduleInPage();
}

void HttpRemoteConfig::fetchInPage(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) {
    Fetched got;
    std::string address;
    checkCache(cacheExpiration, got, address);
    // Settled by the cache or a throttle: the job ends right here, and pageJobAsync_ stays false
    // so that runInPage moves on by itself.
    if (got.ok || !got.why.empty()) {
        done(finishFetch(address, std::move(got)));
        return;
    }
    {
        // Set before the browser is asked, so that runInPage sees it once this job returns.
        std::lock_guard lock(mutex_);
        pageJobAsync_ = true;
    }
    fetchInBrowser(address, timeoutSeconds_, [this, address, done = std::move(done)](const HttpReply& reply) {
        try {
            done(finishFetch(address, readReply(reply)));
        } catch (const std::exception& e) {
            log_.error(std::string("remote config: a completion step failed: ") + e.what());
        }
        // Reached even when the callback threw a std::exception; without it running_ would stay
        // set and later jobs would never start.
        pageJobDone();
    });
}
#endif

void HttpRemoteConfig::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // The job runs unlocked because jobs take this mutex themselves, in url(), checkCache and
        // finishFetch; holding it here would deadlock. It also lets other threads post meanwhile.
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            // Logged and dropped, so one failing callback doesn't end the thread or the jobs
            // behind it.
            log_.error(std::string("remote config: a completion step failed: ") + e.what());
        }
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

// True once the queue is empty and no job is running, false if the timeout comes first. Called
// from inside a job it could only time out, as that job itself counts as running.
bool HttpRemoteConfig::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !running_; });
}

void HttpRemoteConfig::setUrl(std::string url) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
}

std::string HttpRemoteConfig::url() const {
    std::lock_guard lock(mutex_);
    return url_;
}

// [SECTION] Dependency check, defaults, activation, values

PendingStep HttpRemoteConfig::checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> done) {
    return post([this, done = std::move(done)] {
        // Read when the job runs, not when it was posted, so a setUrl made in between counts.
        const std::string address = url();
        DependencyTask task;
        std::string why;
        if (address.empty()) task.result = DependencyStatus::UnavailableOther;
        else if (!splitHttpAddress(address, &why)) task.result = DependencyStatus::UnavailableInvalid;
        else task.result = DependencyStatus::Available;
        if (task.result == DependencyStatus::UnavailableInvalid)
            log_.warning("remote config: '" + excerpt(address, 80) + "' is refused (" + why + "); nothing is fetched");
        done(task);
    });
}

void HttpRemoteConfig::setDefaults(const std::map<std::string, std::string>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

ConfigInfo HttpRemoteConfig::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

bool HttpRemoteConfig::activateFetched() {
    std::lock_guard lock(mutex_);
    // Each fetched set can be activated once; a second call without a new fetch returns false and
    // leaves the active values alone.
    if (!fetched_) return false;
    // Replaces the whole set: a key missing from the new document falls back to its default, not
    // to its former value.
    active_ = std::move(*fetched_);
    fetched_.reset();
    return true;
}

// An activated value wins over a default, and a key in neither gives "". Values fetched but not
// yet activated are not seen here.
std::string HttpRemoteConfig::getString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

// [SECTION] Fetching

PendingStep HttpRemoteConfig::fetchAsync(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) {
    {
        std::lock_guard lock(mutex_);
        // Counted at the call, not when the job starts, so info() shows Pending at once.
        // finishFetch takes the count down again, so each fetch must reach it exactly once.
        ++fetchesAsked_;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
#ifdef __EMSCRIPTEN__
    return post([this, cacheExpiration, done = std::move(done)] { fetchInPage(cacheExpiration, done); });
#else
    return post([this, cacheExpiration, done = std::move(done)] { done(fetch(cacheExpiration)); });
#endif
}

FetchTask HttpRemoteConfig::fetch(std::chrono::seconds cacheExpiration) {
    Fetched got;
    std::string address;
    checkCache(cacheExpiration, got, address);
    if (!got.ok && got.why.empty()) got = request(address);
    return finishFetch(address, std::move(got));
}

// Fills in `got` only when no request is needed, and copies the address under the lock so that the
// request and its warning line name the same one.
void HttpRemoteConfig::checkCache(std::chrono::seconds cacheExpiration, Fetched& got, std::string& address) {
    {
        std::lock_guard lock(mutex_);
        address = url_;
        // The age uses the steady clock, which changes to the system time don't affect. An
        // expiration of 0 is never fresh, so it asks unless throttled.
        const bool fresh = lastSuccess_ && std::chrono::steady_clock::now() - *lastSuccess_ < cacheExpiration;
        if (fresh) got.ok = true;
        else if (Clock::now() < info_.throttledEndTime) {
            // The stored end time is handed back unchanged, so finishFetch doesn't lengthen the
            // throttle.
            got.reason = FetchFailureReason::Throttled;
            got.throttledUntil = info_.throttledEndTime;
            got.why = "still throttled; not asked again";
        }
    }
}

// The one place where a fetch's outcome is stored, whether from cache, throttle or server. A
// failure leaves fetched_ and the active values as they were.
FetchTask HttpRemoteConfig::finishFetch(const std::string& address, Fetched got) {
    std::lock_guard lock(mutex_);
    --fetchesAsked_;
    // With two fetches asked, the first to end leaves a count of 1 and the status stays Pending;
    // the second leaves 0 and sets the result.
    const bool later = fetchesAsked_ > 0;  // a later fetch is still to come: the status waits for it
    FetchTask task;
    if (got.ok) {
        // A reused cached fetch carries no values, so lastSuccess_ stays put and the cache's age
        // still runs from the last real download.
        if (got.values) {
            fetched_ = std::move(got.values);
            lastSuccess_ = std::chrono::steady_clock::now();
        }
        info_.lastFetchStatus = later ? LastFetchStatus::Pending : LastFetchStatus::Success;
        info_.lastFetchFailureReason = FetchFailureReason::Invalid;
        return task;
    }
    if (got.reason == FetchFailureReason::Throttled) info_.throttledEndTime = got.throttledUntil;
    info_.lastFetchFailureReason = got.reason;
    info_.lastFetchStatus = later ? LastFetchStatus::Pending : LastFetchStatus::Failure;
    task.isCanceled = got.cancelled;
    task.isFaulted = !got.cancelled;
    log_.warning("remote config: " + excerpt(address, 200) + ": " + got.why);
    return task;
}

HttpRemoteConfig::Fetched HttpRemoteConfig::request(const std::string& address) {
    return readReply(http_.get(address, timeoutSeconds_));
}

// Uses no lock and stores nothing; it only judges the reply. The order matters: no usable reply,
// then throttling, other statuses, a damaged body, and last the JSON.
HttpRemoteConfig::Fetched HttpRemoteConfig::readReply(const HttpReply& reply) {
    Fetched got;
    // `cancelled` is tested on its own because a cancelled reply may still carry a status.
    if (reply.status == 0 || reply.cancelled) {
        got.cancelled = reply.cancelled;
        got.why = reply.error;
        return got;
    }
    if (reply.status == 429) {
        const auto now = Clock::now();
        got.reason = FetchFailureReason::Throttled;
        // Without a usable Retry-After header the fixed wait applies, so a 429 always sets an end
        // time.
        got.throttledUntil = retryAfterTime(reply.retryAfter, now).value_or(now + kThrottleWithoutRetryAfter);
        got.why = "throttled (HTTP 429, Retry-After '" + excerpt(reply.retryAfter) + "')";
        return got;
    }
    if (reply.status != 200) {
        got.why = "HTTP status " + std::to_string(reply.status);
        return got;
    }
    // A 200 can still carry an error from reading the rest of the reply, so the body must not be
    // parsed before this check.
    if (!reply.error.empty()) {
        got.why = reply.error;
        return got;
    }
    nlohmann::json document;
    std::string unreadable;
    if (!parseJsonText(reply.body, document, unreadable) || !document.is_object()) {
        got.why = "the reply is not a JSON object";
        return got;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items()) {
        // One parameter of another type refuses the whole document: {"a":"1","b":2} yields
        // nothing, not even "a", so a half-read set can't be activated.
        if (!value.is_string()) {
            got.why = "parameter '" + key + "' is not a string";
            return got;
        }
        values[key] = value.get<std::string>();
    }
    got.ok = true;
    got.values = std::move(values);
    return got;
}

}  // namespace eng::sdk
