#pragma once
// The script verbs of the boards (BoardsPanelS), for tests against a score service:
//
//   boards open hardcore|daily   the daily card's Boards button, on that board's tab
//   boards watch N               a press on row N (1..10) of the board shown: its run is
//                                downloaded and watched (RunWatchers.h)
//   boards close                 the panel's close button
//   boards wait                  waits (at most 120 s of wall time, no frame run) until the
//                                answers the panel and the daily card asked for are in and
//                                a run being watched has ended
//
// They reach outside the game (the network), so a replay never holds them (IsReplayVerb).
// A verb that cannot apply says so with its script line and sets exit code 1
// (Harness::Refuse).

namespace app {

void RegisterBoardsVerbs();

}  // namespace app
