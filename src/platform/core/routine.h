// Timed sequences: C++20 coroutines that a component starts and the engine
// resumes once per frame, after the per-frame ticks.
//
//   eng::Routine Blink() {
//       co_await eng::WaitForSeconds{0.5f};   // game clock seconds; 0 = next frame
//       co_await eng::NextFrame{};            // after the next frame's per-frame ticks
//       co_await OtherRoutine();              // runs the other sequence to its end
//   }
//   startRoutine("Blink", Blink());
//
// A newly started sequence runs at once up to its first wait.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace eng {

struct WaitForSeconds { float seconds = 0; };  // resume once the game clock has advanced this far (at a later frame)
struct NextFrame {};                           // resume in the next frame

class Routine {  // a timed sequence: a C++ coroutine that waits on seconds, frames or an inner sequence
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;  // the coroutine this Routine owns

    // What the innermost running sequence is waiting for.
    struct Wait {
        enum Kind { None, Seconds, Frame } kind = None;  // None: it waits for nothing, so ready() holds
        double until = 0;          // game clock time for Seconds
        std::uint64_t frame = 0;   // frame count when the wait began
    };

    struct promise_type {  // the compiler's hook: where the waits and the chain of nested sequences live
        Wait wait;  // (root only) what the chain waits for now
        promise_type* root = this;          // the outermost sequence, which the engine resumes
        Handle leaf;                        // (root only) the innermost sequence now suspended
        std::coroutine_handle<> caller;     // the sequence that awaits this one, if any
        std::exception_ptr error;  // (root only) what a sequence in the chain threw; resume() rethrows it

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }  // the Routine that owns the new coroutine
        std::suspend_always initial_suspend() noexcept { return {}; }  // nothing runs before the first resume() (startRoutine resumes it at once)
        // At its end an inner sequence hands control straight back to its caller (not after an error).
        auto final_suspend() noexcept {
            struct ToCaller {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle h) noexcept {
                    promise_type& p = h.promise();
                    if (p.caller && !p.root->error) {
                        p.root->leaf = Handle::from_address(p.caller.address());
                        return p.caller;
                    }
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return ToCaller{};
        }
        void return_void() {}  // a sequence returns nothing
        void unhandled_exception() { root->error = std::current_exception(); }  // kept for the root's resume() to rethrow

        std::suspend_always await_transform(WaitForSeconds w);  // co_await WaitForSeconds{s}: the root waits on the clock
        std::suspend_always await_transform(NextFrame);  // co_await NextFrame{}: the root waits one frame
        auto await_transform(Routine&& inner);  // co_await an inner sequence: it runs now, in the outer one's place
    };

    Routine() = default;  // empty: valid() is false, done() is true
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}  // o is left empty
    Routine& operator=(Routine&& o) noexcept;  // destroys the sequence it held
    Routine(const Routine&) = delete;  // one owner per coroutine
    Routine& operator=(const Routine&) = delete;  // nor copied by assignment
    ~Routine();  // destroys the coroutine, wherever it is suspended

    bool valid() const { return static_cast<bool>(handle_); }  // holds a sequence
    bool done() const { return !handle_ || handle_.done(); }  // finished or empty
    // Runs until the next wait or the end. Rethrows what the sequence threw.
    void resume();
    // Whether the current wait is over at this frame and game clock.
    bool ready(std::uint64_t frame, double clock) const;

private:
    explicit Routine(Handle h) : handle_(h) { h.promise().leaf = h; }  // a fresh coroutine is its own leaf
    Handle handle_;  // owned; null when empty or moved from
};

// The engine's clock as sequences see it: set by the engine before it resumes them.
struct RoutineClock {
    static inline std::uint64_t frame = 0;  // the frame count now
    static inline double clock = 0;  // the game clock now (the fixed clock inside fixed steps)
};

inline std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    root->wait = {Wait::Seconds, RoutineClock::clock + static_cast<double>(w.seconds), RoutineClock::frame};
    root->leaf = Handle::from_promise(*this);
    return {};
}

inline std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    root->wait = {Wait::Frame, 0, RoutineClock::frame};
    root->leaf = Handle::from_promise(*this);
    return {};
}

inline auto Routine::promise_type::await_transform(Routine&& inner) {
    struct RunInner {
        Routine inner;
        promise_type* outer;
        bool await_ready() { return !inner.handle_ || inner.handle_.done(); }
        std::coroutine_handle<> await_suspend(Handle self) {
            promise_type& p = inner.handle_.promise();
            p.root = outer->root;
            p.caller = self;
            outer->root->leaf = inner.handle_;
            return inner.handle_;  // the inner sequence starts at once
        }
        void await_resume() {}
    };
    return RunInner{std::move(inner), this};
}

}  // namespace eng
