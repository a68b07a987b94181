#include "engine/core/Context.h"

namespace eng {

thread_local Context* Context::current_ = nullptr;

Context::~Context() {
    // Later states may refer to earlier ones (a scene to its audio), so they go first.
    // A state's destructor may still reach the context (an audio source leaving the
    // mixer's list), so this one is current while they go.
    Scope scope(*this);
    // One made again meanwhile is recorded anew and goes too.
    while (!made_.empty()) {
        Slot& slot = slots_[made_.back()];
        made_.pop_back();
        void* object = slot.object;
        slot.object = nullptr;
        slot.destroy(object);
    }
}

Context& Context::ThreadDefault() {
    thread_local Context context;
    return context;
}

size_t Context::NextIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

void* Context::Make(size_t index, void* (*make)(), void (*destroy)(void*)) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    // Made before it is recorded: a state whose constructor reaches another state of
    // this context gets that one made (and recorded) first, so it is destroyed after.
    void* object = make();
    slots_[index] = Slot{object, destroy};
    made_.push_back(index);
    return object;
}

}  // namespace eng
