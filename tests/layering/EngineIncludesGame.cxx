// Compiled by CTest as an engine source would be, with only the engine's include root.
// With GAME_HEADER defined it includes a game header and must fail to compile; without,
// it includes an engine header and must compile (so the failure is the layering's).
#include "engine/core/Time.h"
#ifdef GAME_HEADER
#include "game/GameS.h"
#endif

int LayeringProbe() {
    return eng::Time::FrameCount() > 0 ? 1 : 0;
}
