// Our remote-configuration service: the parameters are one JSON object of
// strings, e.g. {"Plumo_Banner_Show": "true"}, at an http or https address
// (the settings file's remoteConfig.url, or --remote-config URL).
//
// The dependency check says Available when an address is set,
// UnavailableOther when none is and UnavailableInvalid when it is not an
// http or https address. A fetch is one GET on the service's own thread,
// with the settings' timeout:
//   200 with a JSON object of strings  success: the values wait for activateFetched()
//   429                                failure, throttled until now + Retry-After (60 s
//                                      when it says nothing usable); until then a fetch
//                                      fails at once as throttled, without asking
//   anything else                      failure, error: no connection, a timeout, another
//                                      status, a body that is not an object of strings
// A failed fetch ends faulted, and each failure also gets a warning line
// saying what went wrong. Completion steps run on the service's thread,
// one at a time, in the order the tasks were asked for.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdk/http_client.h"
#include "platform/sdk/remote_config.h"

namespace eng {
class Log;
}

namespace eng::sdk {

// Every member is safe from any thread; the fetches and the completion steps run on the service's own one.
class HttpRemoteConfig : public RemoteConfig {
public:
    static constexpr std::chrono::seconds kThrottleWithoutRetryAfter{60};  // a 429 whose Retry-After says nothing usable

    HttpRemoteConfig(std::string url, double timeoutSeconds, Log& log);  // no thread yet: it starts with the first task
    ~HttpRemoteConfig() override;  // cuts a fetch in flight short; steps not run yet are dropped
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;  // its thread points at it: never copied
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;  // nor assigned

    PendingStep checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> done) override;  // judges the address only; it asks nothing
    void setDefaults(const std::map<std::string, std::string>& defaults) override;  // replaces the earlier defaults as a whole
    PendingStep fetchAsync(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) override;  // by the table above
    ConfigInfo info() const override;  // a copy, safe from any thread
    bool activateFetched() override;  // the last fetched values replace every active one; each fetch activates once
    std::string getString(const std::string& key) const override;  // active, else default, else ""

    // Before the first check: the address to use instead of the settings' (the command line's).
    void setUrl(std::string url);
    std::string url() const;  // the address the next task uses
    // Tests: waits until every task asked for so far has finished and its step has run; false on timeout.
    bool waitIdle(std::chrono::milliseconds timeout);

private:
    struct Fetched;                                   // what one GET brought
    PendingStep post(std::function<void()> job);      // runs on the service's thread, in order
    void loop();  // the service's thread: one job at a time until the destructor stops it
    FetchTask fetch(std::chrono::seconds cacheExpiration);  // the service's thread
    Fetched request(const std::string& url);                // one GET, read into values or a failure
    // The phases of a fetch: the cache and the throttle (a Fetched that is ok
    // or says why not: no GET needed), the reply read, the task's outcome.
    void checkCache(std::chrono::seconds cacheExpiration, Fetched& got, std::string& address);
    Fetched readReply(const HttpReply& reply);
    FetchTask finishFetch(const std::string& address, Fetched got);
#ifdef __EMSCRIPTEN__
    // One thread in a page: the jobs between its frames, a GET through the browser's fetch.
    void scheduleInPage();  // under the mutex: the next job after this frame, when none runs
    void runInPage();
    void pageJobDone();     // a job that waited for the browser has ended
    void fetchInPage(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done);
    bool pageJobScheduled_ = false;  // runInPage is due
    bool pageJobAsync_ = false;      // the running job ends when the browser answers
#endif

    Log& log_;               // a warning per failed fetch; an error per completion step that throws
    double timeoutSeconds_;  // for every GET
    HttpClient http_;        // the destructor cancels it, so a hanging GET does not hold the exit up

    mutable std::mutex mutex_;  // everything below
    std::condition_variable wake_, idle_;  // wake_: a job or the stop came; idle_: the queue ran empty
    std::string url_;           // as constructed or set
    std::deque<std::function<void()>> jobs_;  // asked for and not started yet, oldest first
    bool running_ = false;      // a job is running now
    bool stopping_ = false;     // the destructor has begun: no job is queued or started any more
    std::thread thread_;        // started with the first task
    std::map<std::string, std::string> defaults_, active_;  // as setDefaults gave them; as activateFetched made them live
    std::optional<std::map<std::string, std::string>> fetched_;  // not activated yet
    ConfigInfo info_;           // what info() reports
    int fetchesAsked_ = 0;      // fetches asked for and not finished: the status reads Pending meanwhile
    std::optional<std::chrono::steady_clock::time_point> lastSuccess_;  // the last GET that brought values: cacheExpiration counts from here
};

}  // namespace eng::sdk
