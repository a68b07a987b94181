/*
 * Builds events, applies them to the game's state and translates their kinds to and from words.
 * The factories set a few fields and leave the rest at their defaults; id and x are shared between
 * kinds, so their meaning depends on kind. ForKey and ForPadButton decide on a Back event when the
 * list is made, from the bindings of that moment, whereas Apply itself consults no bindings.
 * Feeding stored events back through Apply therefore does not add a second Back.
 */
#include "engine/platform/PlatformEvent.h"

#include <iterator>
#include <utility>

#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"
#include "engine/platform/AppLifecycle.h"

namespace eng {
namespace {

struct KindWord {
    PlatformEvent::Kind kind;
    const char* name;
};

// Read in both directions by KindName and KindFromName, so the words must stay unique, and a new
// kind needs a row here or it is named "?" and cannot be read back.
constexpr KindWord kKindWords[] = {
    {PlatformEvent::Kind::PointerDown, "pointer-down"},
    {PlatformEvent::Kind::PointerMove, "pointer-move"},
    {PlatformEvent::Kind::PointerUp, "pointer-up"},
    {PlatformEvent::Kind::TouchDown, "touch-down"},
    {PlatformEvent::Kind::TouchMove, "touch-move"},
    {PlatformEvent::Kind::TouchUp, "touch-up"},
    {PlatformEvent::Kind::Back, "back"},
    {PlatformEvent::Kind::Background, "background"},
    {PlatformEvent::Kind::Foreground, "foreground"},
    {PlatformEvent::Kind::Close, "close"},
    {PlatformEvent::Kind::ScreenSize, "screen-size"},
    {PlatformEvent::Kind::KeyDown, "key-down"},
    {PlatformEvent::Kind::KeyUp, "key-up"},
    {PlatformEvent::Kind::PadDown, "pad-down"},
    {PlatformEvent::Kind::PadUp, "pad-up"},
    {PlatformEvent::Kind::PadAxis, "pad-axis"},
    {PlatformEvent::Kind::PadAdded, "pad-added"},
    {PlatformEvent::Kind::PadRemoved, "pad-removed"},
    {PlatformEvent::Kind::Wheel, "wheel"},
    {PlatformEvent::Kind::Text, "text"},
    {PlatformEvent::Kind::Composition, "composition"},
};

}  // namespace

PlatformEvent PlatformEvent::Pointer(Kind kind, float x, float y) {
    PlatformEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent PlatformEvent::Touch(Kind kind, int64_t finger, float x, float y) {
    PlatformEvent e = Pointer(kind, x, y);
    e.id = finger;
    return e;
}

PlatformEvent PlatformEvent::Simple(Kind kind) {
    PlatformEvent e;
    e.kind = kind;
    return e;
}

PlatformEvent PlatformEvent::Screen(int width, int height, float dpi) {
    PlatformEvent e;
    e.kind = Kind::ScreenSize;
    e.width = width;
    e.height = height;
    e.dpi = dpi;
    return e;
}

// The number goes into id and the value into x, which Apply reads for PadAxis but not for keys or
// buttons.
PlatformEvent PlatformEvent::Code(Kind kind, int64_t code, float value) {
    PlatformEvent e;
    e.kind = kind;
    e.id = code;
    e.x = value;
    return e;
}

PlatformEvent PlatformEvent::Typed(std::string text) {
    PlatformEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    return e;
}

PlatformEvent PlatformEvent::Composing(std::string text, int cursor) {
    PlatformEvent e;
    e.kind = Kind::Composition;
    e.text = std::move(text);
    // The cursor travels in id, and Apply narrows it back to int.
    e.id = cursor;
    return e;
}

std::vector<PlatformEvent> PlatformEvent::ForKey(int key, bool down) {
    std::vector<PlatformEvent> events{Code(down ? Kind::KeyDown : Kind::KeyUp, key)};
    // Back follows the key itself and only on the way down: a bound key gives {KeyDown, Back} when
    // pressed and {KeyUp} when released. The tests run before the KeyDown is applied, so they see
    // the state from before this key.
    if (down && !KeyBindings::Listening() && !TextInput::Active() &&
        KeyBindings::Is(Action::Back, Key(key)))
        events.push_back(Simple(Kind::Back));
    return events;
}

std::vector<PlatformEvent> PlatformEvent::ForPadButton(int button, bool down) {
    std::vector<PlatformEvent> events{Code(down ? Kind::PadDown : Kind::PadUp, button)};
    // No TextInput test here, unlike ForKey: a pad button bound to Back still gives Back while a
    // text field is edited.
    if (down && !KeyBindings::Listening() && KeyBindings::Is(Action::Back, PadButton(button)))
        events.push_back(Simple(Kind::Back));
    return events;
}

void PlatformEvent::Apply(AppLifecycle& lifecycle) const {
    switch (kind) {
        case Kind::PointerDown:
            Input::SetMouse({x, y}, true);
            break;
        case Kind::PointerMove:
            // A move says nothing of the button, so its current state is passed back in; a fixed
            // false would end a drag and a fixed true would start a press.
            Input::SetMouse({x, y}, Input::MouseButton());
            break;
        case Kind::PointerUp:
            Input::SetMouse({x, y}, false);
            break;
        case Kind::TouchDown:
            KeyInput::SetTouchScreen(true);  // a finger on the screen: it is a touch screen
            Input::TouchDown(id, {x, y});
            break;
        case Kind::TouchMove:
            Input::TouchMove(id, {x, y});
            break;
        case Kind::TouchUp:
            Input::TouchUp(id);
            break;
        case Kind::Back:
            Input::PressBack();
            break;
        case Kind::Background:
            lifecycle.GoToBackground();
            break;
        case Kind::Foreground:
            lifecycle.ComeBack();
            break;
        case Kind::Close:
            lifecycle.GoToBackground();
            lifecycle.RequestQuit();
            break;
        case Kind::ScreenSize:
            // A size with a zero or negative side is ignored and the last one stays. The eng:: is
            // needed because the factory PlatformEvent::Screen hides the other Screen in this
            // scope.
            if (width > 0 && height > 0) eng::Screen::Set(width, height, dpi);
            break;
        case Kind::KeyDown:
            KeyInput::KeyDown(Key(id));
            TextInput::KeyDown(Key(id));
            break;
        case Kind::KeyUp:
            KeyInput::KeyUp(Key(id));
            break;
        case Kind::PadDown:
            KeyInput::PadDown(PadButton(id));
            break;
        case Kind::PadUp:
            KeyInput::PadUp(PadButton(id));
            break;
        case Kind::PadAxis:
            KeyInput::SetAxis(eng::PadAxis(id), x);
            break;
        case Kind::PadAdded:
            KeyInput::PadAdded();
            break;
        case Kind::PadRemoved:
            KeyInput::PadRemoved();
            break;
        case Kind::Wheel:
            Input::TurnWheel(y);
            break;
        case Kind::Text:
            TextInput::Commit(text);
            break;
        case Kind::Composition:
            TextInput::Compose(text, int(id));
            break;
    }
}

const char* PlatformEvent::KindName(Kind kind) {
    for (const KindWord& w : kKindWords)
        if (w.kind == kind) return w.name;
    return "?";
}

bool PlatformEvent::KindFromName(const std::string& name, Kind& out) {
    // Matching is exact, including letter case, and out is written only on a match, so the
    // caller's value survives an unknown word.
    for (const KindWord& w : kKindWords)
        if (name == w.name) {
            out = w.kind;
            return true;
        }
    return false;
}

}  // namespace eng
