/*
 * Advances the current game's clock by a frame, or restarts it.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::BeginFrame(float delta) {
    State& s = Clock();
    s.delta = delta;
    s.now += delta;
    ++s.frame;
}

void Time::Reset() {
    Clock() = State{};
}

}  // namespace eng
