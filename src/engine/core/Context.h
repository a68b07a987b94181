#pragma once
// The context of one game: every piece of mutable state that the engine and the game
// keep for a running game (the scene being run, the clock, the random sources, the
// audio system, the preference store, the advertising service, input, the log, the
// game's own unique objects) lives in one Context, so that several games can run in
// one process, each on its own thread.
//
// A thread runs one game at a time: the context current on a thread is the one the
// thread's innermost live Context::Scope installed, else a context of the thread's
// own (made on first use, gone with the thread). The process-wide accessors
// (Time::DeltaTime(), Random::Game(), Scene::Current(), PreferenceStore::Instance(),
// GameS::Instance(), ...) are faces of the current context.
//
// Each subsystem keeps its state as a struct of its own (default-constructible) and
// reaches it with Context::Current().Get<State>(): the context makes it on first use
// and destroys the states in the reverse order of their making. Nothing in a context
// is shared with another one; a context is used by one thread at a time.
//
//     eng::Context game;
//     eng::Context::Scope scope(game);   // this thread now runs `game`
//     ... build the scene, step it ...

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Context {
public:
    Context() = default;
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of this thread's running game.
    static Context& Current() {
        Context* c = current_;
        return c ? *c : ThreadDefault();
    }

    // This context's T, made on first use; it lives as long as the context.
    template <class T>
    T& Get() {
        // Slot 0 is never filled, so a type with no slot yet takes the slow way too.
        if (void* object = objects_[slotOf<T>.load(std::memory_order_relaxed)])
            return *static_cast<T*>(object);
        return *static_cast<T*>(Make(
            slotOf<T>, [] { return static_cast<void*>(new T()); },
            [](void* p) { delete static_cast<T*>(p); }));
    }

    // How many kinds of state a process may have (each subsystem has one or two).
    static constexpr size_t kMaxStates = 255;

    // Makes `context` (null: the thread's own) current on this thread; returns the one
    // that was current (null: the thread's own). Scope is the usual way.
    static Context* SwapCurrent(Context* context) {
        Context* previous = current_;
        current_ = context;
        return previous;
    }

    // Makes `context` current on this thread until the scope ends (then the one
    // before it is current again). Scopes nest and end in reverse order.
    class Scope {
    public:
        explicit Scope(Context& context) : previous_(current_) { current_ = &context; }
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Context* previous_;
    };

private:
    static Context& ThreadDefault();
    // Gives the type its slot on its first use in the process, then makes its state here.
    void* Make(std::atomic<size_t>& slot, void* (*make)(), void (*destroy)(void*));

    // One slot per state type, the same in every context: 1..kMaxStates, given on first
    // use (0 until then; constant-initialised, so it holds even for a use during
    // start-up, and reading it costs a plain load).
    template <class T>
    static inline std::atomic<size_t> slotOf{0};

    // Defined here, constant-initialised, so reading it is a plain thread-local load
    // (no call to a thread-local wrapper) wherever the accessors are inlined.
    static inline thread_local Context* current_ = nullptr;

    std::array<void*, kMaxStates + 1> objects_{};
    std::array<void (*)(void*), kMaxStates + 1> destroys_{};
    std::vector<size_t> made_;  // slots in the order their states were made
};

}  // namespace eng
