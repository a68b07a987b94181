#pragma once
// The script verbs of the boards (BoardsPanelS), for tests against a score service:
//
//   boards open hardcore|daily   the daily card's Boards button, on that board's tab
//   boards close                 the panel's close button
//   boards wait                  waits (at most 20 s of wall time, no frame run) until the
//                                answers the panel and the daily card asked for are in
//
// They reach outside the game (the network), so a replay never holds them (IsReplayVerb).
// A verb that cannot apply says so with its script line and sets exit code 1
// (Harness::Refuse).

namespace app {

void RegisterBoardsVerbs();

}  // namespace app
