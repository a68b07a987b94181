#pragma once
// What the device is and can do beyond its input: whether it is a phone held sideways,
// and its vibrator. The backend says so (the browser's page on a phone); elsewhere the
// device is never sideways and has no vibrator, so vibrating does nothing.
//
// Main thread only.

#include "engine/core/Context.h"

namespace eng {

class Device {
public:
    using Vibrator = void (*)(int milliseconds);

    // A phone held sideways: the game pauses and asks for it to be turned upright.
    // Tablets and desktops are never "sideways", whatever their shape.
    static bool HeldSideways() { return S().sideways_; }
    static void SetHeldSideways(bool sideways) { S().sideways_ = sideways; }

    // The device's vibrator (null: none).
    static void SetVibrator(Vibrator vibrator) { S().vibrator_ = vibrator; }
    static bool CanVibrate() { return S().vibrator_ != nullptr; }
    // A short vibration; nothing without a vibrator.
    static void Vibrate(int milliseconds) {
        if (S().vibrator_ && milliseconds > 0) S().vibrator_(milliseconds);
    }

    // Upright, no vibrator (a new run, a test).
    static void Reset() {
        S().sideways_ = false;
        S().vibrator_ = nullptr;
    }

private:
    // The state of the current game (see Context.h).
    struct State {
        bool sideways_ = false;
        Vibrator vibrator_ = nullptr;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
