#pragma once
// The harness's presentation verbs and options: pressing interface controls by
// name, setting sliders and toggles, and screenshots.
//
//   press NAME             the button of that object, or the button a label of that
//                          name sits in (`press TextbtnNewGame` presses New Game)
//   slider NAME VALUE      sets the slider as a drag would (0..1)
//   toggle NAME on|off     taps the toggle when its state differs
//   screenshot FILE        draws the scene now and writes it as PNG
//   --screenshot FILE      the same after the last frame

namespace app {

void RegisterPresentationHarness();

}  // namespace app
