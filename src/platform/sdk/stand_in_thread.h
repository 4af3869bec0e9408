// The thread a stand-in ad network works on. Its jobs (a load finishing, a
// video reaching its end, a player's tap answered) are due at a time of
// the game clock and run on this thread, never on the frame loop; what
// they tell the game goes through the frame mailbox.
//
// The clock only moves in settle(): at the start of every frame the frame
// loop hands over the time, the thread runs each job due by then (in order
// of time, then of scheduling) and the frame loop waits until it is done.
// So a stand-in network answers on its own thread, yet a headless run sees
// every answer in the same frame each time it is played. A single-thread
// build (PARKING_SINGLE_THREAD, the browser's) starts no thread: settle()
// runs the due jobs itself, in the same order.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::sdk {

// One per stand-in network. Its jobs run only inside settle(), while the frame loop waits, so they never race the game.
class StandInThread {
public:
    StandInThread();   // starts the thread; the clock at 0
    ~StandInThread();  // stops the thread; jobs not yet due are dropped
    StandInThread(const StandInThread&) = delete;  // its thread points at it: never copied
    StandInThread& operator=(const StandInThread&) = delete;  // nor assigned

    void at(double due, std::function<void()> job);  // any thread: run the job on this thread once the clock reaches due
    void settle(double now);                         // the frame loop: the clock moves to now (never back); returns when every job due has run
    double now() const;                              // the clock as last settled
    bool onThisThread() const;                       // true inside a job

private:
    struct Job {  // one piece of work due at a game-clock time
        double due;                  // the game-clock time it may run from
        std::uint64_t order;         // when it was scheduled: breaks ties between jobs due at once
        std::function<void()> run;   // the work itself
    };
    void loop();             // the thread: waits for a settle, runs what is due, then wakes settle()
    bool hasDueJob() const;  // under the mutex
    void runDueJobs(std::unique_lock<std::mutex>& lock);  // under the mutex, released while each job runs

    mutable std::mutex mutex_;                // guards everything below but thread_
    std::condition_variable wake_, settled_;  // wake_: a settle or the stop; settled_: the due jobs have run
    std::vector<Job> jobs_;                   // not run yet, unsorted: the loop picks the earliest due
    std::uint64_t nextOrder_ = 0;             // the next job's order
    double clock_ = 0;                        // the game clock as last settled
    bool settling_ = false;                   // a settle is under way; settle() waits while it holds
    bool stopping_ = false;                   // the destructor has begun
    bool inlineJob_ = false;                  // a single-thread build: settle() is running a job now
    std::thread thread_;                      // declared last: it starts once every member above is made
};

}  // namespace eng::sdk
