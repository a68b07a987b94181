#pragma once
// Keyboard and gamepad input as the game reads it: which keys and pad buttons are held,
// the left stick, the presses of this frame, and which input devices the player has.
//
// The backends (SDL's keyboard and game controllers, or the harness's `key` and `pad`
// lines) deliver PlatformEvents that write here. All connected gamepads act as one pad:
// a button is held while any pad holds it. At the start of each frame's interface step
// (EventSystem::ProcessFrame) BeginFrame turns the presses that arrived since the last
// frame into this frame's presses; the interface and then the game take the ones they
// act on, so one press does one thing.
//
// Key and button codes are plain numbers in events (the enum values below), so that a
// recorded run stays readable and replayable.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"

namespace eng {

// The keys the game uses. The values are the codes in PlatformEvents: append, never renumber.
enum class Key : int {
    None = 0,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    P,
    Space,
    Enter,
    Tab,
    Escape,
    Backspace,
    F11,
    Shift,
    // Keys a player may bind an action to (KeyBindings.h), and M, the mute key.
    M,
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    N,
    O,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F12,
    Ctrl,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Count
};

// Gamepad buttons, in the layout SDL's game-controller interface gives every pad (A at
// the bottom of the four face buttons, B at the right). Codes as for Key.
enum class PadButton : int {
    A = 0,
    B,
    X,
    Y,
    Back,
    Start,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftShoulder,
    RightShoulder,
    Count
};

// Gamepad axes, -1..1. The sticks' y is positive up (SDL's is positive down; the backend
// turns it round).
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, Count };

// One press of a key or a pad button in this frame.
struct KeyPress {
    bool pad = false;    // a pad button, else a key
    int code = 0;        // Key or PadButton value
    bool shift = false;  // Shift was held (keys only)
    bool taken = false;  // something has acted on it
};

// What the player has to play with, for the game to name in its help.
struct InputDevices {
    bool keyboard = true;
    bool mouse = true;
    bool touchScreen = false;
    int pads = 0;  // game controllers connected now
};

class KeyInput {
public:
    // Held state.
    static bool Held(Key key);
    static bool Held(PadButton button);
    static float Axis(PadAxis axis);

    // Where the player steers with keys and pad: x right, y up, length 0..1. The keys and
    // pad buttons of the four directions (KeyBindings.h: arrows, WASD and the d-pad unless
    // rebound) give full length (a diagonal too); the left stick gives its deflection, 0
    // inside the dead zone.
    static Vec2 SteerDirection();
    static constexpr float kStickDeadZone = 0.2f;
    // The left stick pushed past kStickPress from within kStickRelease of the middle is
    // also a press of the d-pad that way (a press only: it holds no button).
    static constexpr float kStickPress = 0.6f;
    static constexpr float kStickRelease = 0.4f;

    // This frame's presses, in the order they came.
    static const std::vector<KeyPress>& Presses() { return S().presses_; }
    // Takes an untaken press of that key or button this frame: true once per press.
    static bool Take(Key key);
    static bool Take(PadButton button);
    static void MarkTaken(size_t index) { S().presses_[index].taken = true; }

    static const InputDevices& Devices() { return S().devices_; }
    // Set by the backend when it knows better than the desktop default.
    static void SetTouchScreen(bool present) { S().devices_.touchScreen = present; }
    static void SetKeyboardAndMouse(bool present) {
        S().devices_.keyboard = S().devices_.mouse = present;
    }

    // Written through PlatformEvents.
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static void PadDown(PadButton button);
    static void PadUp(PadButton button);
    static void SetAxis(PadAxis axis, float value);
    static void PadAdded();
    // The last pad going lets go of every pad button and centres the sticks.
    static void PadRemoved();

    // The presses since the last call become this frame's (see the top of this file).
    static void BeginFrame();
    static void Reset();

    // Names as the harness writes them ("left", "space", "f11", "m", "7", "page-up"; "a",
    // "dpad-up", "start").
    static const char* Name(Key key);
    static bool FromName(const std::string& name, Key& out);
    static const char* Name(PadButton button);
    static bool FromName(const std::string& name, PadButton& out);

private:
    // The state of the current game (see Context.h).
    struct State {
        bool keys_[int(Key::Count)] = {};
        bool buttons_[int(PadButton::Count)] = {};
        float axes_[int(PadAxis::Count)] = {};
        bool stickArmed_[2] = {true, true};  // LeftX, LeftY may press again
        std::vector<KeyPress> pending_{};
        std::vector<KeyPress> presses_{};
        InputDevices devices_{};
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
