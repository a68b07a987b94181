#pragma once
// Typed text as the interface reads it: the text the system's input method commits, the
// text it is still composing (with its cursor), and the editing keys that came between
// them, in the order they came.
//
// Text input is off until a text field takes the focus (Start) and off again when the
// field lets go (Stop); while it is off nothing is queued. The backend is told through a
// Sink: on the desktop SDL_StartTextInput, SDL_SetTextInputRect (the input method shows
// its window at the field) and SDL_StopTextInput; in the browser a hidden HTML input is
// focused so that a phone opens its keyboard.
//
// Text events (PlatformEvent::Kind::Text and Kind::Composition) come from outside: a
// backend, a script, a replay. Their text is checked here (IsValidText) before anything
// holds it; an event with a bad text does nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Context.h"
#include "engine/input/KeyInput.h"

namespace eng {

// One thing that happened to the text of the field being edited.
struct TextEditStep {
    enum class Kind {
        Commit,   // `text` was typed (committed by the input method)
        Compose,  // the input method is composing `text`, its cursor `cursor` code points in;
                  // an empty `text` ends the composition
        Key,      // editing key `key` went down
    };
    Kind kind = Kind::Commit;
    std::string text;
    int cursor = 0;
    Key key = Key::None;
};

class TextInput {
public:
    // The most bytes one text event carries: an input method commits a word or a phrase.
    static constexpr size_t kMaxTextBytes = 256;
    // The most steps queued between two frames; beyond it further ones are dropped.
    static constexpr size_t kMaxSteps = 256;

    // Valid UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF), at most
    // kMaxTextBytes, with no control character (U+0000..U+001F, U+007F..U+009F).
    static bool IsValidText(std::string_view text);

    // The area of the screen the field takes, in play-area pixels (origin bottom left, as
    // Input), for the input method's window.
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
    };
    // What the backend does when text input starts, moves and stops.
    struct Sink {
        std::function<void(const Area&)> start;  // also called when the field moves
        std::function<void()> stop;
    };
    // Installed by the backend; an empty sink (the headless harness) does nothing.
    static void SetSink(Sink sink);

    // A field took the focus at `area`: steps are queued from now on.
    static void Start(const Area& area);
    // The field let go: the queue and the composition are dropped.
    static void Stop();
    static bool Active() { return S().active_; }

    // Written through PlatformEvents (ignored while text input is off or the text is bad).
    static void Commit(std::string_view text);
    static void Compose(std::string_view text, int cursor);
    // A key went down; the editing keys (Backspace, Delete, Left, Right, Home, End, Enter,
    // Escape) are queued while text input is on.
    static void KeyDown(Key key);
    static bool IsEditingKey(Key key);

    // The steps since the last call, oldest first; the queue is empty after.
    static std::vector<TextEditStep> TakeSteps();
    static void Reset();

private:
    static void Push(TextEditStep step);

    // The state of the current game (see Context.h).
    struct State {
        bool active_ = false;
        std::vector<TextEditStep> steps_;
        Sink sink_;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

// Reads one code point of strict UTF-8 at `at`, moving `at` past it; false (and `at`
// unchanged) at the end or at a malformed sequence.
bool NextCodePoint(std::string_view text, size_t& at, char32_t& out);

}  // namespace eng
