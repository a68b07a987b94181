/*
 * Advances the scene clock by each frame's time and resets it.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::BeginFrame(float delta) {
    delta_ = delta;
    now_ += delta;
    ++frame_;
}

void Time::Reset() {
    delta_ = 0.0f;
    now_ = 0.0;
    frame_ = 0;
}

}  // namespace eng
