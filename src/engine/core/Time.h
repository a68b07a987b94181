#pragma once
// Frame time and the scene clock.
//
// The clock is the engine's: it runs on while the game's own pause flag is set,
// so waits for a number of seconds keep counting during a pause. In windowed
// runs the frame time is the real time since the previous frame, clamped so a
// stall never turns into a jump; headless runs use a fixed frame time.

#include <cstdint>

#include "engine/core/Context.h"

namespace eng {

class Time {
public:
    // Seconds since the previous frame (the frame time of the current frame).
    static float DeltaTime() { return Clock().delta; }
    // Seconds since the scene was loaded, at the start of the current frame.
    static float SinceLevelLoad() { return float(Clock().now); }
    static double SinceLevelLoadPrecise() { return Clock().now; }
    // Frames begun since the scene was loaded (1 during the first frame).
    static int64_t FrameCount() { return Clock().frame; }

    // The largest frame time a windowed run may report, seconds.
    static constexpr float kMaxDeltaTime = 0.1f;

    // Called by the scene: begins a frame of `delta` seconds.
    static void BeginFrame(float delta);
    // Called by the scene when it is loaded.
    static void Reset();

private:
    // The clock of the current game.
    struct State {
        float delta = 0.0f;
        double now = 0.0;
        int64_t frame = 0;
    };
    static State& Clock() { return Context::Current().Get<State>(); }
};

}  // namespace eng
