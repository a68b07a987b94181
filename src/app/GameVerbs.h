#pragma once
// The script verbs that play the game itself, each through the path a player's
// action takes:
//
//   start relax|challenge|hardcore   a mode button of the main menu's new-game panel
//   continue                         the main menu's Continue: the saved game, or the
//                                    paused one
//   pause                            the in-game menu button
//   resume                           the Continue of the menu over a paused game
//   kill                             a deadly contact on the ship, as an enemy shot
//                                    gives it
//
// A verb that cannot apply at its moment (no game controller yet, a game already
// running, no ship or a dead one, ...) says so with its script line, sets exit code 1,
// and the run goes on (Harness::Refuse).

namespace app {

void RegisterGameVerbs();

}  // namespace app
