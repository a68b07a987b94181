#pragma once
// How often frames are wanted, and whether the world needs drawing: the game says what its
// screen shows, the platform paces frames by it and the renderer draws by it.
//
//   Motion::Full     the game is played: a frame at every display refresh.
//   Motion::Ambient  a static interface over a slowly moving background (a menu over the
//                    drifting star field): frames at kAmbientRate.
//   Motion::Still    the world is a still picture (a pause, the death panel): the renderer
//                    keeps its last picture of the world and draws only the interface over
//                    it, and only when that changes; frames at kStillRate.
//
// Input (a pointer, a touch, a key) brings frames at the display's rate for kInputGrace
// seconds, so a press and what it sets off look smooth; in the background frames come at
// kBackgroundRate. The low rates stay at or above 1 / Time::kMaxDeltaTime, so the frame
// time is never clamped and the game's clocks keep real time.
//
// Headless runs ignore the pacing (their frame time is fixed) and draw only when asked.
// Main thread only.

#include "engine/core/Context.h"

namespace eng {

enum class Motion { Full, Ambient, Still };

class FramePolicy {
public:
    static constexpr double kAmbientRate = 10.0;     // frames per second
    static constexpr double kStillRate = 10.0;       // frames per second
    static constexpr double kBackgroundRate = 10.0;  // frames per second
    static constexpr double kInputGrace = 0.5;       // seconds

    static void SetMotion(Motion motion) { S().motion_ = motion; }
    static Motion GetMotion() { return S().motion_; }
    // Whether the renderer may keep its last picture of the world.
    static bool WorldStill() { return S().motion_ == Motion::Still; }

    // An input event arrived at `now` (seconds of any steady clock, the same as Interval's).
    static void NoteInput(double now) { S().lastInput_ = now; }

    // The shortest time between the starts of two frames at `now`, seconds; 0 for "every
    // display refresh".
    static double Interval(double now, bool inBackground);

    // Back to Full, no input seen (a new run).
    static void Reset();

private:
    // The state of the current game (see Context.h).
    struct State {
        Motion motion_ = Motion::Full;
        double lastInput_ = -1e300;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
