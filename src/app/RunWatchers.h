#pragma once
// Watching a run from the boards (RunWatcher, BoardsPanelS) on the desktop and in the
// headless harness: the replay is checked here first (the hardened reader, this version
// of the game), written into a private scratch folder, and played by a second process of
// the game itself, `velkaro --watch --replay FILE --data-dir SCRATCH`. That process has
// its own scene, its own preference store in its own scratch folder and its own window, so
// nothing the watched run does can reach the player's preferences, saved game or bests,
// and the player's game goes on under the boards as it was. The command line holds only
// our own executable and paths we made; nothing of the download reaches it.
//
// --watch: a replay played as a watched run is refused (exit code 2) unless it was
// recorded by this version with this content, and the back key (Escape, a phone's back)
// ends it, as closing its window does.
//
// The browser has no second process: there, no watcher is installed and the boards offer
// no run to watch.

namespace app {

// Registers --watch and installs the platform's watcher (none in the browser).
void RegisterRunWatchers();
// A session has started: a run watched from it plays headless when it runs headless.
void WatchRunsHeadless(bool headless);

}  // namespace app
