#include "engine/backend/sdl/SdlKeys.h"

#include <SDL.h>

#include <utility>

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
};

}  // namespace

Key SdlKeys::FromSdl(const SDL_Keysym& keysym) {
    for (auto [code, key] : kByPlace)
        if (code == keysym.scancode) return key;
    for (auto [sym, key] : kByName)
        if (sym == keysym.sym) return key;
    return Key::None;
}

bool SdlKeys::Handle(const SDL_Event& event, const Deliver& deliver) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key = FromSdl(event.key.keysym);
            // Alt+Enter belongs to the window (fullscreen), not to the focused control.
            if (key == Key::Enter && (event.key.keysym.mod & KMOD_ALT)) key = Key::None;
            if (key == Key::None || event.key.repeat) return true;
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
            e.y = event.wheel.preciseY;
            if (e.x != 0 || e.y != 0) deliver(e);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace eng
