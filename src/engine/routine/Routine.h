#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//     Routine Blinker::Flash() {
//         lit_ = true;
//         co_await Seconds(2);
//         lit_ = false;
//     }
//     ...
//     StartRoutine(Flash());
//
// `StartRoutine` runs the routine at once, inside the call, up to its first
// `co_await`. The scene resumes it later:
//   - `co_await NextFrame()`   in the routine step of the next frame;
//   - `co_await Seconds(s)`    in the routine step of the first later frame at which
//                              the engine clock has advanced by s seconds (the clock
//                              runs during the game's pause);
//   - `co_await EndOfFrame()`  after rendering, in the current frame.
//   - `co_await WaitWhile(f)`  not at all while f() is false; else in the routine step
//                              of the first later frame at which f() is false (f is
//                              asked once a frame, at that step);
//   - `co_await WaitUntil(f)`  the same with the condition the other way round.
// The conditions are plain functions (a lambda without captures will do): a routine's
// conditions must not hold on to anything that can go while it waits.
// A routine dies with its owner's scene object, by StopAllRoutines of its owner, or by
// StopRoutine with the handle that StartRoutine returned; the scheduler never resumes
// a routine whose owner is gone.
//
// Write routines as member functions taking their parameters by value; never as
// capturing lambdas (the captures would dangle), and put a value with a destructor
// into a named local before a co_await rather than inside the co_await expression.

#include <exception>
#include <utility>
#include "engine/routine/Coroutine.h"

namespace eng {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition };

using RoutineCondition = bool (*)();

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;                   // Seconds: engine clock at which it may resume
    long long frame = 0;                   // the frame in which the wait began
    RoutineCondition condition = nullptr;  // Condition: resume once this gives `until`
    bool until = true;
};

// Names one started routine, so that it can be stopped on its own. A default handle
// names none; a handle of a routine that has ended names nothing any more (stopping
// through it does nothing). Handles are ids, never pointers: they can be kept freely.
struct RoutineHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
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

// Waits for a frame at which `condition()` gives `until`; no wait when it already does.
struct WaitFor {
    WaitFor(RoutineCondition condition, bool until) : condition(condition), until(until) {}
    RoutineCondition condition;
    bool until;
    bool await_ready() const noexcept { return !condition || condition() == until; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Condition, 0, detail::RoutineFrame(), condition, until};
    }
    void await_resume() const noexcept {}
};

inline WaitFor WaitWhile(RoutineCondition condition) {
    return WaitFor(condition, false);
}
inline WaitFor WaitUntil(RoutineCondition condition) {
    return WaitFor(condition, true);
}

}  // namespace eng
