#pragma once
// The one place where the harness learns the options and script verbs that the
// rest of the game adds (advertising, screenshots, autopilot, ...). RunHarness
// calls it first; registering is idempotent, so calling it again does no harm.

namespace app {

void RegisterExtensions();

}  // namespace app
