#pragma once
// Which keys and pad buttons do what: the seven actions a player may rebind.
//
//   action    keys (default)      pad (default)
//   Up        Up arrow, W         d-pad up
//   Down      Down arrow, S       d-pad down
//   Left      Left arrow, A       d-pad left
//   Right     Right arrow, D      d-pad right
//   Pause     P                   Start
//   Back      Escape, Backspace   B
//   Activate  Enter               A
//
// The directions steer the ship (KeyInput::SteerDirection) and walk the menus
// (FocusNavigator); Pause pauses and resumes a game; Back is the back key
// (PlatformEvent::ForKey); Activate presses the focused control. A few keys keep their own
// use and are never bound (IsReserved): Space (pause in flight, activate in menus), Tab and
// Shift (walking the menus), F11 (fullscreen) and M (mute).
//
// Binding a key replaces that action's keys with it alone, and a pad button its button; it
// is refused when another action has that key or button, or the key is reserved. The store
// keeps what differs from the defaults under one key per action and device ("KeyUp" holds a
// key code, "PadUp" a button code; Key and PadButton values, KeyInput.h); a value that is
// unknown, reserved or shared is reported and the defaults of that device hold, while the
// stored values stay as they are until the player binds again.
//
// One set for the process, like KeyInput; main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/input/KeyInput.h"

namespace eng {

class PreferenceStore;

enum class Action : int { Up = 0, Down, Left, Right, Pause, Back, Activate, Count };

class KeyBindings {
public:
    static const std::vector<Key>& Keys(Action action);
    static PadButton Button(Action action);

    // The action a key or pad button is bound to, if any.
    static std::optional<Action> ActionOf(Key key);
    static std::optional<Action> ActionOf(PadButton button);
    static bool Is(Action action, Key key) { return ActionOf(key) == action; }
    static bool Is(Action action, PadButton button) { return ActionOf(button) == action; }
    // One of the action's keys or its button is held.
    static bool Held(Action action);
    // Takes an untaken press of this frame of one of the action's keys or its button.
    static bool Take(Action action);

    static bool IsReserved(Key key);

    // What a bind did.
    struct Outcome {
        bool bound = false;
        bool reserved = false;          // refused: a key with its own use
        std::optional<Action> takenBy;  // refused: another action has it
    };
    // Binds and, when bound, writes the store (the store may be null: nothing is written).
    static Outcome Bind(Action action, Key key, PreferenceStore* store);
    static Outcome Bind(Action action, PadButton button, PreferenceStore* store);
    // Every action back to its defaults; the store's keys for them are removed.
    static void ResetToDefaults(PreferenceStore* store);
    static bool AreDefaults();

    // Reads the stored bindings (see the top of this file); logs what it cannot use.
    static void Load(PreferenceStore& store);

    // "Up", "Pause", ...: the action's name in the store's keys and the state dump.
    static const char* Name(Action action);
    // "KeyUp", "PadUp".
    static std::string KeyPreference(Action action);
    static std::string PadPreference(Action action);

    // While set (the Controls page waits for the player's new key), the back key is not
    // made from key presses, so the key pressed can be read as the new binding.
    static void SetListening(bool listening) { S().listening_ = listening; }
    static bool Listening() { return S().listening_; }

private:
    // The state of the current game (see Context.h).
    struct State {
        bool listening_ = false;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
