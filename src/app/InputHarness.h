#pragma once
// The keyboard's and the gamepad's script verbs, registered from RegisterExtensions:
//
//   key back                     the back key (Escape on a desktop) is pressed
//   key <name> down|up           a key goes down or comes up: left, right, up, down, w, a,
//                                s, d, p, space, enter, tab, escape, backspace, f11, shift,
//                                m, the other letters, 0..9, f1..f10, f12, ctrl, home, end,
//                                page-up, page-down, insert, delete (a key bound to Back,
//                                KeyBindings.h, going down is the back key too: escape and
//                                backspace unless rebound)
//   pad connect|disconnect       a virtual gamepad is plugged in or pulled out
//   pad <button> down|up         a pad button: a, b, x, y, back, start, dpad-up, dpad-down,
//                                dpad-left, dpad-right, left-shoulder, right-shoulder
//                                (b going down is the back key too, unless rebound)
//   pad stick X Y                the left stick, each -1..1, Y up
//
// Each becomes the PlatformEvents the SDL backend would deliver for the same thing, so a
// scripted run and a played one look alike to the game and to an event recorder.

namespace app {

void RegisterInputHarness();

}  // namespace app
