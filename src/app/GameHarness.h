#pragma once
// The game's own harness extensions, registered from RegisterExtensions:
//
//   --start relax|challenge|hardcore|continue
//       starts a game at launch, on the first frame after the game controller has
//       started, the way the menu's buttons do (a mode button, or Continue).
//   script verb:  loot <LootTypes member name>      e.g. "loot WeaponRocketSalvo"
//       the ship takes loot of that kind as if it had touched it (nothing, with a log
//       line, while no ship exists).

// The verbs that play the game (start, continue, pause, resume, kill) are in GameVerbs.h.

namespace app {

void RegisterGameHarness();

}  // namespace app
