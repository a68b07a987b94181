#pragma once
// The one place where the harness learns the options and script verbs that the
// rest of the game adds (advertising, screenshots, autopilot, ...). RunHarness
// calls it first. The tables are the process's, filled once (by the first call, on
// whichever thread), and read-only after it; every call also gives the current game
// (context) the services a run starts with, so each game calls it before it is built.

namespace app {

void RegisterExtensions();

}  // namespace app
