#pragma once
// The game's own keys on a desktop: the Pause keys (KeyBindings.h: P and the gamepad's Start
// unless rebound) and Space pause a running game and resume it from the paused menu, as the
// menu button and the menu's Continue button do. On a desktop build M mutes the music and the
// sound effects and unmutes them again; the volumes stay as they are (what the settings show
// and the store keeps), and a short note says which. A new game starts with the sound on.
// Each acts only when its button could be pressed now (shown, enabled and not covered by
// another panel), so the keys never do what the screen does not offer.
//
// It also keeps the interface's focus navigation out of the way while a game is flown:
// the arrows then steer the ship (PlayerS), they do not walk the menu button.
//
// Lives on the interface's root next to UIScript; Space that the focus navigation used
// (a focused control activated) is not seen here.

#include "engine/scene/Component.h"

namespace eng {
class Button;
}

class ControlKeysS : public eng::Component {
protected:
    void Start() override;
    void Update() override;

private:
    // Presses `button` when the focus navigation would offer it; false when it is not there.
    bool PressIfOffered(eng::Button* button);
    void ToggleMute();
};
