// The remote-configuration service, as the game uses it: check that the
// service can be used, register defaults, fetch the parameters afresh,
// read how the last fetch went, activate what was fetched and read a
// parameter as a string.
//
// The check and the fetch are asynchronous: each takes a completion step
// that runs once the task has finished, on the service's own thread,
// never on the frame loop. A completion step therefore touches only what
// is safe to touch from another thread (the service, the log, values made
// for a hand-over); it never writes the progress store.
//
// Implementations: HttpRemoteConfig (http_remote_config.h).
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <string>

namespace eng::sdk {

// Whether the service can be used; 0 is the one usable state.
// Our service gives only Available, UnavailableInvalid and UnavailableOther; the rest keep the phone's numbering.
enum class DependencyStatus {
    Available = 0,                  // the game may fetch
    UnavailableDisabled = 1,        // the service is switched off on the device
    UnavailableInvalid = 2,         // ours: the address is not an http or https one
    UnavailableMissing = 3,         // the service is not installed
    UnavailablePermission = 4,      // the app may not use the service
    UnavailableUpdaterequired = 5,  // the service must be updated first (the odd case is the game's name)
    UnavailableUpdating = 6,        // the service is being updated now
    UnavailableOther = 7,  // unavailable for a reason not named above (no address set)
};

// How the last fetch went; Pending while any fetch asked for has not finished.
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
// Why it failed: Invalid also means no failure (nothing fetched yet, or the last fetch succeeded).
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// How a task ended. isCompleted is true for every finished task, also a
// cancelled or faulted one; callers test isCanceled and isFaulted first.
struct TaskState {
    bool isCanceled = false;  // cut short (the service went away mid-fetch)
    bool isFaulted = false;   // failed; the service's warning line says why
    bool isCompleted = true;  // always true once a step sees it
};

// The dependency check's outcome, handed to its completion step.
struct DependencyTask : TaskState {
    DependencyStatus result = DependencyStatus::UnavailableOther;  // what the check found
};

// A fetch's outcome, handed to its completion step; the values themselves wait for activateFetched().
struct FetchTask : TaskState {};

// What the service knows of its last fetch.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;  // Failure with reason Invalid: nothing fetched yet
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // meaningful after a Failure only
    std::chrono::system_clock::time_point throttledEndTime{};    // asking again before this fails at once
};

using PendingStep = std::shared_future<void>;  // ready once the completion step has run

// Every member may be called from any thread.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;  // the game reaches the service through this base

    // Checks (and on a phone would repair) what the service needs; then runs done.
    virtual PendingStep checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> done) = 0;
    // Values getString returns for keys nothing was fetched for.
    virtual void setDefaults(const std::map<std::string, std::string>& defaults) = 0;
    // Fetches the parameters, reusing a successful fetch younger than cacheExpiration; then runs done.
    virtual PendingStep fetchAsync(std::chrono::seconds cacheExpiration, std::function<void(const FetchTask&)> done) = 0;
    virtual ConfigInfo info() const = 0;                            // the last fetch's status
    virtual bool activateFetched() = 0;                             // fetched values take effect; false when there were none new
    virtual std::string getString(const std::string& key) const = 0; // active value, else the default, else ""
};

const char* dependencyStatusName(DependencyStatus status);                 // "Available", "UnavailableOther"...
std::string dateTimeText(std::chrono::system_clock::time_point time);     // "2026-12-23 14:05:00 UTC"

}  // namespace eng::sdk
