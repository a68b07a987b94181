#include "engine/core/Context.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

Context::~Context() {
    {
        // Later states may refer to earlier ones (a scene to its audio), so they go
        // first. A state's destructor may still reach the context (an audio source
        // leaving the mixer's list), so this one is current while they go; one made
        // again meanwhile is recorded anew and goes too.
        Scope scope(*this);
        while (!made_.empty()) {
            const size_t slot = made_.back();
            made_.pop_back();
            void* object = objects_[slot];
            objects_[slot] = nullptr;
            destroys_[slot](object);
        }
    }
    if (current_ == this) current_ = nullptr;  // a thread's own, at the thread's end
}

Context& Context::ThreadDefault() {
    thread_local Context context;
    // Current from now on, so the next look-up is a plain load (until a scope or a
    // swap to null asks again).
    current_ = &context;
    return context;
}

void* Context::Make(std::atomic<size_t>& slot, void* (*make)(), void (*destroy)(void*)) {
    size_t index = slot.load();
    if (index == 0) {
        static std::atomic<size_t> next{1};
        const size_t mine = next.fetch_add(1);
        if (mine > kMaxStates) {
            std::fputs("Context: more kinds of state than kMaxStates\n", stderr);
            std::abort();
        }
        // A slot lost to another thread's first use stays unused: harmless.
        index = slot.compare_exchange_strong(index, mine) ? mine : index;
    }
    // Made before it is recorded: a state whose constructor reaches another state of
    // this context gets that one made (and recorded) first, so it is destroyed after.
    void* object = make();
    objects_[index] = object;
    destroys_[index] = destroy;
    made_.push_back(index);
    return object;
}

}  // namespace eng
