#pragma once
// Pointer input as the game reads it: the touch list and the mouse.
//
// The backend fills this at step 1 of each frame from its events (SDL mouse and
// finger events, or the harness's scripted pointer and touch lines). Positions
// are screen pixels with the origin at the bottom left of the window's play
// area, y up, as the camera's screen-to-world conversion expects.

#include <cstdint>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"
#include "engine/render/Screen.h"  // Screen, which the readers of positions ask for

namespace eng {

struct Touch {
    int64_t fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom left
};

// A press that went down and came up again before the interface looked: a quick click
// (a touchpad tap gives down and up a few milliseconds apart) or a tap within one frame.
struct BriefPress {
    int64_t pointerId = 0;  // a finger id, or -1 for the mouse's left button
    Vec2 down;              // where it went down, screen pixels
    Vec2 up;                // where it came up
};

class Input {
public:
    // Touches currently down, in the order they went down.
    static const std::vector<Touch>& Touches() { return S().touches_; }
    static int TouchCount() { return int(S().touches_.size()); }
    static Vec3 MousePosition() { return {S().mouse_.x, S().mouse_.y, 0}; }
    // The left mouse button is held.
    static bool MouseButton() { return S().mouseDown_; }

    // Written by the backends and the harness.
    static void TouchDown(int64_t fingerId, Vec2 position);
    static void TouchMove(int64_t fingerId, Vec2 position);
    static void TouchUp(int64_t fingerId);
    static void SetMouse(Vec2 position, bool down);
    // Clears every pointer, the back presses, the wheel and KeyInput.
    static void Reset();

    // The presses that came and went since the last call, oldest first; the presses still
    // held are marked as seen, so they end as ordinary releases. The interface calls this
    // once per frame, before it reads the touches and the mouse.
    static std::vector<BriefPress> TakeBriefPresses();

    // The back key: Escape on a desktop, the back key on Android. The backend counts each
    // press; the interface takes them once per frame (the count, then none until more come).
    static void PressBack() { ++S().backPresses_; }
    static int TakeBackPresses() {
        int n = S().backPresses_;
        S().backPresses_ = 0;
        return n;
    }

    // The mouse wheel: notches turned since the interface last took them (up positive).
    static void TurnWheel(float notches) { S().wheel_ += notches; }
    static float TakeWheel() {
        float n = S().wheel_;
        S().wheel_ = 0;
        return n;
    }

private:
    // The state of the current game (see Context.h).
    struct State {
        int backPresses_ = 0;
        float wheel_ = 0;
        std::vector<Touch> touches_{};
        Vec2 mouse_{};
        bool mouseDown_ = false;
        // Presses not yet seen by the interface: the fingers, and the mouse's with its start.
        std::vector<Touch> unseenTouches_{};
        bool mouseDownUnseen_ = false;
        Vec2 mouseDownAt_{};
        std::vector<BriefPress> briefPresses_{};
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
