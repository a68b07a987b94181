#pragma once
// Moves a visible focus between the interface's controls with the keyboard and the
// gamepad, and activates the focused one.
//
// The controls it offers are the ones a pointer could reach now: interactable Selectables
// on the active canvases whose centre is not covered by anything else (a modal panel's
// backdrop covers the menu under it, a scroll view's clip hides what scrolled away). They
// come in reading order: rows from the top down, each row from the left.
//
// Keys (KeyInput's presses of the frame; each press it acts on is taken). The directions and
// Activate are the keys and pad buttons bound to them (KeyBindings.h; the defaults shown):
//   Down, Right, Tab, pad d-pad down/right   the next control (after the last: the first)
//   Up, Left, Shift+Tab, d-pad up/left       the previous one
//   Left/Right on a slider                   moves its value by sliderStep
//   Up/Down on a scroll bar                  scrolls by half a page; at its end, moves on
//   Enter, Space, pad A                      activates: a button's press, a toggle's tap
// (The left stick pushed out is a d-pad press, KeyInput.h.)
// The focus shows only once a key or the pad has been used; a pointer press hides it again,
// so touch and mouse players never see it. Until it shows, the first of those keys only
// shows it (Space is left to the game then). When the focused control goes away (its panel
// closed, or covered by the panel it opened), the focus goes back to the control that
// opened what has just closed, else to the control the opened panel asked for (Prefer),
// else to the first control offered.
//
// The event system runs this at frame step 1, after the pointer.

#include <functional>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class Scene;
class Selectable;

class FocusNavigator {
public:
    // While this returns true the navigator does nothing and shows no focus (the game uses
    // the same keys to steer, say). Empty: never.
    std::function<bool()> suspendWhile;
    // While this returns true the navigator keeps the focus where it is and leaves every key
    // to others (a page reading the next key as a new binding). Empty: never.
    std::function<bool()> holdWhile;
    float sliderStep = 0.1f;

    void Process(const Scene& scene);
    // A pointer went down: the focus hides until the next key.
    void PointerUsed();

    // The control the focus goes to when it next has to move because the focused one went
    // (a panel that opens names the control that starts on it), if that one is offered then.
    // `show`: the focus shows on it now, as after a key (the panel was opened by one).
    void Prefer(Selectable* s, bool show = false);

    // The control showing the focus, or null when none shows.
    Selectable* Focused() const;
    bool IsShown() const { return shown_; }

    // The controls offered now, in reading order.
    static std::vector<Selectable*> Controls(const Scene& scene);
    // Is this control one of them (interactable, its centre not covered)?
    static bool IsOffered(const Selectable* s, const Scene& scene);

    // What a press asks of the navigator.
    enum class Command { None, Next, Previous, Left, Right, Up, Down, Activate };

private:
    void SetFocus(Selectable* s);
    // Does `command` with the focused control, one of `controls` (which an activation
    // refreshes); false when the press is left to others.
    bool Handle(Command command, std::vector<Selectable*>& controls, const Scene& scene);
    void Move(int step, const std::vector<Selectable*>& controls);

    // The control to focus when the focused one has gone.
    Selectable* Default(const std::vector<Selectable*>& controls);

    Ref<Selectable> focused_;
    Ref<Selectable> preferred_;
    bool shown_ = false;
    // Controls whose activation covered them (a button that opened a panel), oldest first.
    std::vector<Ref<Selectable>> opened_;
};

}  // namespace eng
