#pragma once
// The keyboard and the mouse wheel of the SDL backend as PlatformEvents.
//
// Each key the game uses (KeyInput.h) goes down and up as KeyDown and KeyUp with its
// engine code; a key held down does not repeat. W, A, S and D are read by their place on
// the keyboard (ZQSD on a French one), the others by what they say. Escape and Backspace
// going down are also the back key (PlatformEvent::ForKey); Enter with Alt held is left to
// the window. A wheel turn is one Wheel event in notches, up positive (as the system reports
// it, natural scrolling included).

#include <functional>

#include "engine/input/KeyInput.h"
#include "engine/platform/PlatformEvent.h"

// SDL's own types, so that this header needs no SDL header.
union SDL_Event;
struct SDL_Keysym;

namespace eng {

class SdlKeys {
public:
    using Deliver = std::function<void(const PlatformEvent&)>;

    // The engine key for an SDL key, Key::None for one the game does not use.
    static Key FromSdl(const SDL_Keysym& keysym);
    // Delivers what a key or wheel event means; false for any other event.
    static bool Handle(const SDL_Event& event, const Deliver& deliver);
};

}  // namespace eng
