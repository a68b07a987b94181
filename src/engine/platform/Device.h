#pragma once
// What the device is and can do beyond its input: whether it is a phone held sideways,
// and its vibrator. The backend says so (the browser's page on a phone); elsewhere the
// device is never sideways and has no vibrator, so vibrating does nothing.
//
// Main thread only.

namespace eng {

class Device {
public:
    using Vibrator = void (*)(int milliseconds);

    // A phone held sideways: the game pauses and asks for it to be turned upright.
    // Tablets and desktops are never "sideways", whatever their shape.
    static bool HeldSideways() { return sideways_; }
    static void SetHeldSideways(bool sideways) { sideways_ = sideways; }

    // The device's vibrator (null: none).
    static void SetVibrator(Vibrator vibrator) { vibrator_ = vibrator; }
    static bool CanVibrate() { return vibrator_ != nullptr; }
    // A short vibration; nothing without a vibrator.
    static void Vibrate(int milliseconds) {
        if (vibrator_ && milliseconds > 0) vibrator_(milliseconds);
    }

    // Upright, no vibrator (a new run, a test).
    static void Reset() {
        sideways_ = false;
        vibrator_ = nullptr;
    }

private:
    static inline bool sideways_ = false;
    static inline Vibrator vibrator_ = nullptr;
};

}  // namespace eng
