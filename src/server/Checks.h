#pragma once
// What the service asks of a run beyond replaying exactly: the checks that need no game.
//
// A run holds only inputs a player makes: the platform's events (pointer, touch, keys,
// pads, the wheel, background and foreground, screen size) and the script verbs that
// deliver nothing else (pointer, touch, key, pad, background, foreground). No harness verb
// that acts on the game directly (press, slider, toggle, start, continue, pause, resume,
// kill, loot, autopilot, ad), no game option but the advertising one (no --start, no
// --autopilot, no --skip-ad-video; --quiet changes only the log). Frame times are ones a display
// gives: each between the window's own bounds (0.0001 s and 0.1 s), and half of them or more at
// most 1/24 s and at least 1/360 s (a display of 24 to 360 Hz).
//
// A run's own replay (its `run` line) names its kind, which is the board's, and a daily run
// its day, which is the day of the run's ticket; its seed is then the run's (a daily run's
// the day's), and it holds no game option at all. A whole-session replay (no `run` line)
// holds no game option but the advertising one, and a daily one plays the day's seed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/GameS.h"

namespace app {
struct ReplayFile;
}

namespace server {

enum class Board { Hardcore, Daily };
const char* BoardName(Board board);
std::optional<Board> BoardFromName(std::string_view name);

// Why a run is refused: a short reason (a metric label, and what the API reports) and a
// sentence for the player.
struct Refusal {
    std::string reason, detail;
};

constexpr double kMinFrameTime = 0.0001, kMaxFrameTime = 0.1;
constexpr double kMinDisplayFrame = 1.0 / 360, kMaxDisplayFrame = 1.0 / 24;
// The largest window or screen side a run may have, in pixels.
constexpr int kMaxScreenSide = 8192;
// The longest run the service replays, in game seconds.
constexpr double kMaxRunSeconds = 3 * 3600;

struct Expectation {
    Board board = Board::Hardcore;
    std::optional<uint64_t> seed;                       // a daily run's: the day's
    std::optional<int64_t> day;                         // a daily run's (from 1970-01-01)
    std::string version;                                // the game's version here
    GameS::GameModes mode = GameS::GameModes::Hardore;  // both boards play Hardcore
};

std::optional<Refusal> CheckReplay(const app::ReplayFile& file, const Expectation& expected);

// The clock: the game time from the new game to the replay's end against the server's
// wall-clock time from the ticket to the submission. A run cannot hold more game time
// than passed (one second allowed for the ticket's answer to reach the game), nor much
// less (a game slowed down): at most 10 s plus 5 % of the wall-clock time short, which
// the menu after a game, frames the window dropped and the upload take (`behind`: the
// 10 s, a setting of the service).
//
// The wall-clock time ends when the game told the service that the run ended (a small
// request sent at once, with the digest of the replay as it ended) or, when it could not,
// at the submission. A run sent later (queued over an outage) is measured to its end; a
// run whose end was never told and that falls short of the submission's clock is
// verified but unranked (`Late`), since a queued run and a slowed-down game look alike
// then. A run ahead of the clock, or short of a told end, is refused as ever.
constexpr double kClockAhead = 1.0, kClockBehind = 10.0, kClockBehindShare = 0.05;
std::optional<Refusal> CheckClock(double gameSeconds, double wallSeconds,
                                  double behind = kClockBehind);
struct ClockVerdict {
    enum class Kind { Ranked, Late, Refused } kind = Kind::Ranked;
    Refusal refusal;  // Late and Refused: why
};
// `endedSeconds`: from the ticket to the told end, or nullopt when it was not told.
ClockVerdict JudgeClock(double gameSeconds, std::optional<double> endedSeconds,
                        double submittedSeconds, double behind = kClockBehind);

}  // namespace server
