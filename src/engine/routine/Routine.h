#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//     Routine PlayerS::ActivateShield() {
//         _isShieldActive = true;
//         co_await Seconds(2);
//         _isShieldActive = false;
//     }
//     ...
//     StartRoutine(ActivateShield());
//
// `StartRoutine` runs the routine at once, inside the call, up to its first
// `co_await`. The scene resumes it later:
//   - `co_await NextFrame()`   in the routine step of the next frame;
//   - `co_await Seconds(s)`    in the routine step of the first later frame at which
//                              the engine clock has advanced by s seconds (the clock
//                              runs during the game's pause);
//   - `co_await EndOfFrame()`  after rendering, in the current frame.
// A routine dies with its owner's scene object or by StopAllRoutines of its owner;
// the scheduler never resumes a routine whose owner is gone.
//
// Write routines as member functions taking their parameters by value; never as
// capturing lambdas (the captures would dangle), and put a value with a destructor
// into a named local before a co_await rather than inside the co_await expression.

#include "engine/routine/Coroutine.h"
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;    // Seconds: engine clock at which it may resume
    long long frame = 0;    // the frame in which the wait began
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// The clock and frame the awaitables stamp their waits with.
double RoutineClock();
long long RoutineFrame();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::NextFrame, 0, detail::RoutineFrame()};
    }
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Seconds, detail::RoutineClock() + seconds,
                            detail::RoutineFrame()};
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::EndOfFrame, 0, detail::RoutineFrame()};
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
