#pragma once
// What reaches the game from outside, one event at a time, in a form that does
// not depend on the backend.
//
// The backends (SDL's window, the headless harness's script lines) turn what they
// receive into PlatformEvents and hand each one to Platform::Deliver, which shows it
// to the platform's observer (a recorder, say) and then applies it: pointer and touch
// positions and the wheel into Input, keys and gamepads into KeyInput, the back key, the
// screen size, and the lifecycle calls. A
// run's events in order, with the frames they arrived in, are therefore all that a
// replay needs to feed back.
//
// Positions are play-area pixels, origin bottom left, y up, as Input holds them.
// Keys, pad buttons and axes are the plain numbers of eng::Key, eng::PadButton and
// eng::PadAxis (KeyInput.h). Typed text goes to TextInput (TextInput.h).

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AppLifecycle;

struct PlatformEvent {
    enum class Kind {
        PointerDown,  // the mouse's left button went down at (x, y)
        PointerMove,  // the mouse moved to (x, y), with the button as it is
        PointerUp,    // the mouse's left button came up at (x, y)
        TouchDown,    // finger `id` went down at (x, y)
        TouchMove,    // finger `id` moved to (x, y)
        TouchUp,      // finger `id` lifted
        Back,         // the back key (Escape on a desktop)
        Background,   // the application went to the background
        Foreground,   // the application came back
        Close,        // the window was closed: to the background, then quit
        ScreenSize,   // the play area is now `width` x `height` pixels at `dpi`
        KeyDown,      // key `id` (an eng::Key value) went down
        KeyUp,        // key `id` came up
        PadDown,      // gamepad button `id` (an eng::PadButton value) went down
        PadUp,        // gamepad button `id` came up
        PadAxis,      // gamepad axis `id` (an eng::PadAxis value) is now at `x`, -1..1
        PadAdded,     // gamepad `id` (the backend's number for it) was connected
        PadRemoved,   // gamepad `id` was disconnected
        Wheel,        // the mouse wheel turned by `y` notches (up positive), `x` sideways
        Text,         // the input method committed `text` (UTF-8) to the field being edited
        Composition,  // the input method is composing `text`, its cursor `id` code points in;
                      // an empty `text` ends the composition
    };

    Kind kind = Kind::PointerMove;
    int64_t id = 0;  // the finger of a touch; the key, button, axis or pad of the others
    float x = 0, y = 0;
    int width = 0, height = 0;
    float dpi = 160.0f;
    std::string text;  // of Text and Composition: checked by TextInput::IsValidText

    static PlatformEvent Pointer(Kind kind, float x, float y);
    static PlatformEvent Touch(Kind kind, int64_t finger, float x, float y);
    static PlatformEvent Simple(Kind kind);
    static PlatformEvent Screen(int width, int height, float dpi);
    static PlatformEvent Code(Kind kind, int64_t code, float value = 0);
    static PlatformEvent Typed(std::string text);
    static PlatformEvent Composing(std::string text, int cursor);

    // What a key or a pad button going down or up delivers, in order: the key itself, and
    // on the way down of a key or button bound to Back (KeyBindings.h: Escape, Backspace, the
    // pad's B unless rebound) the back key too, except while a new binding is listened for
    // and, for keys, while a text field is being edited (Backspace and Escape edit there).
    static std::vector<PlatformEvent> ForKey(int key, bool down);
    static std::vector<PlatformEvent> ForPadButton(int button, bool down);

    // Applies the event to Input, Screen and the lifecycle.
    void Apply(AppLifecycle& lifecycle) const;

    // The kind's name as a word ("pointer-down", "touch-up", "back", ...), and back;
    // false for a word that names no kind.
    static const char* KindName(Kind kind);
    static bool KindFromName(const std::string& name, Kind& out);
};

}  // namespace eng
