/*
 * Translates SDL key and wheel events into PlatformEvents, keeping no state of its own. A key
 * event passes through FromSdl, which tries the table by place and then the one by name; Handle
 * then filters out Alt+Enter and unwanted repeats before delivering. Whether a repeat passes
 * depends on TextInput at that moment.
 */
#include "engine/backend/sdl/SdlKeys.h"

#include <SDL.h>

#include <utility>

#include "engine/input/TextInput.h"

namespace eng {
namespace {

// Steering keys by their place on the keyboard, whatever letters it has.
constexpr std::pair<SDL_Scancode, Key> kByPlace[] = {
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
};

// The others by what they say.
constexpr std::pair<SDL_Keycode, Key> kByName[] = {
    {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},
    {SDLK_UP, Key::Up},
    {SDLK_DOWN, Key::Down},
    {SDLK_p, Key::P},
    {SDLK_SPACE, Key::Space},
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_TAB, Key::Tab},
    {SDLK_ESCAPE, Key::Escape},
    {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_F11, Key::F11},
    {SDLK_LSHIFT, Key::Shift},
    {SDLK_RSHIFT, Key::Shift},
    {SDLK_m, Key::M},
    {SDLK_b, Key::B},
    {SDLK_c, Key::C},
    {SDLK_e, Key::E},
    {SDLK_f, Key::F},
    {SDLK_g, Key::G},
    {SDLK_h, Key::H},
    {SDLK_i, Key::I},
    {SDLK_j, Key::J},
    {SDLK_k, Key::K},
    {SDLK_l, Key::L},
    {SDLK_n, Key::N},
    {SDLK_o, Key::O},
    {SDLK_q, Key::Q},
    {SDLK_r, Key::R},
    {SDLK_t, Key::T},
    {SDLK_u, Key::U},
    {SDLK_v, Key::V},
    {SDLK_x, Key::X},
    {SDLK_y, Key::Y},
    {SDLK_z, Key::Z},
    {SDLK_0, Key::Digit0},
    {SDLK_1, Key::Digit1},
    {SDLK_2, Key::Digit2},
    {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4},
    {SDLK_5, Key::Digit5},
    {SDLK_6, Key::Digit6},
    {SDLK_7, Key::Digit7},
    {SDLK_8, Key::Digit8},
    {SDLK_9, Key::Digit9},
    {SDLK_F1, Key::F1},
    {SDLK_F2, Key::F2},
    {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},
    {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},
    {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10},
    {SDLK_F12, Key::F12},
    {SDLK_LCTRL, Key::Ctrl},
    {SDLK_RCTRL, Key::Ctrl},
    {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},
    {SDLK_PAGEUP, Key::PageUp},
    {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert},
    {SDLK_DELETE, Key::Delete},
};

}  // namespace

// Place is tried first and wins. On a French keyboard the key that types Z sits where W is
// elsewhere: its scancode is SDL_SCANCODE_W, so it returns Key::W and the SDLK_z entry is not
// reached. Several SDL keys may share one engine key, as both Shifts do.
Key SdlKeys::FromSdl(const SDL_Keysym& keysym) {
    for (auto [code, key] : kByPlace)
        if (code == keysym.scancode) return key;
    for (auto [sym, key] : kByName)
        if (sym == keysym.sym) return key;
    return Key::None;
}

// True means a key or wheel event, even one that delivered nothing; false leaves the event to the
// caller.
bool SdlKeys::Handle(const SDL_Event& event, const Deliver& deliver) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = FromSdl(event.key.keysym);
            // Alt+Enter belongs to the window (fullscreen), not to the focused control.
            if (key == Key::Enter && (event.key.keysym.mod & KMOD_ALT)) key = Key::None;
            // A held key repeats only while a field is edited (Backspace, the arrows).
            if (key == Key::None) return true;
            // The first press has repeat at 0 and passes. Enter and Escape are held back even
            // while editing, so holding one acts once.
            if (event.key.repeat && !(TextInput::Active() && TextInput::IsEditingKey(key) &&
                                      key != Key::Enter && key != Key::Escape))
                return true;
            // One key can make more than one event: Escape or Backspace going down also gives the
            // back key.
            for (const PlatformEvent& e :
                 PlatformEvent::ForKey(int(key), event.type == SDL_KEYDOWN))
                deliver(e);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            PlatformEvent e = PlatformEvent::Simple(PlatformEvent::Kind::Wheel);
            // As the system gives it: with "natural scrolling" the text moves as it does
            // everywhere else on that desktop.
            e.x = event.wheel.preciseX;
            // The precise values keep fractions of a notch, which smooth wheels and touchpads
            // send.
            e.y = event.wheel.preciseY;
            // A turn that moves on neither axis is swallowed without an event.
            if (e.x != 0 || e.y != 0) deliver(e);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
