// The thread a stand-in ad network works on. Its jobs (a load finishing, a
// video reaching its end, a player's tap answered) are due at a time of
// the game clock and run on this thread, never on the frame loop; what
// they tell the game goes through the frame mailbox.
//
// The clock only moves in settle(): at the start of every frame the frame
// loop hands over the time, the thread runs each job due by then (in order
// of time, then of scheduling) and the frame loop waits until it is done.
// So a stand-in network answers on its own thread, yet a headless run sees
// every answer in the same frame each time it is played.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::sdk {

class StandInThread {
public:
    StandInThread();
    ~StandInThread();  // stops the thread; jobs not yet due are dropped
    StandInThread(const StandInThread&) = delete;
    StandInThread& operator=(const StandInThread&) = delete;

    void at(double due, std::function<void()> job);  // any thread: run the job on this thread once the clock reaches due
    void settle(double now);                         // the frame loop: the clock moves to now; returns when every job due has run
    double now() const;                              // the clock as last settled
    bool onThisThread() const;                       // true inside a job

private:
    struct Job {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void loop();
    bool hasDueJob() const;  // under the mutex

    mutable std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::vector<Job> jobs_;
    std::uint64_t nextOrder_ = 0;
    double clock_ = 0;
    bool settling_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng::sdk
