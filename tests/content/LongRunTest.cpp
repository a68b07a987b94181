// Long headless runs of the whole game, flown by the autopilot: they go deep into the
// game, and a seeded run replays exactly. (Headless frames are cheap: ten simulated
// minutes take a few seconds.)
#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "support/GameFixture.h"

namespace {

using test::GameFixture;

// Plays the whole game for minutes of simulated time with the autopilot at the controls and boils
// each run down to a few numbers. Fly builds a fresh game from a seed, runs it and reads the
// totals while the game still exists, so two runs share no scene. The tests then ask for steady
// progress, or for two equal results from one seed.
struct RunResult {
    int level = 0;
    int score = 0;
    int continues = 0;
    size_t objects = 0;
    eng::Vec3 ship;
};

// The seed must be in the config before the game is built. If the ship or the pilot is missing at
// the end, its field keeps the default value.
RunResult Fly(GameS::GameModes mode, uint64_t seed, double seconds) {
    GameFixture::Config config;
    config.seed = seed;
    GameFixture game(config);
    EXPECT_TRUE(game.ApplyOption("autopilot"));
    game.StartGame(mode);
    game.RunSeconds(seconds);
    RunResult r;
    r.level = game.Game()->Level();
    r.score = game.Game()->Score();
    if (auto* pilot = app::Autopilot::Of(game.Scene())) r.continues = pilot->ContinuesPressed();
    r.objects = game.Scene().ObjectCount();
    if (PlayerS* p = game.Player()) r.ship = p->GetObject().Position();
    return r;
}

TEST(LongRun, TenMinutesOfRelaxWithTheAutopilotReachLevelThreeOrBeyond) {
    const RunResult r = Fly(GameS::GameModes::Relax, 1, 600);
    RecordProperty("level", r.level);
    RecordProperty("score", r.score);
    RecordProperty("continues", r.continues);
    EXPECT_GE(r.level, 3);
    EXPECT_GT(r.score, 0);
}

TEST(LongRun, TenMinutesOfChallengeWithTheAutopilotGoOnPastTheFirstBoss) {
    const RunResult r = Fly(GameS::GameModes::Challenge, 7, 600);
    RecordProperty("level", r.level);
    RecordProperty("score", r.score);
    RecordProperty("continues", r.continues);
    // Level 4 cannot start while the boss stands, so reaching it proves the fight was won.
    EXPECT_GE(r.level, 4) << "the boss after level 3 was destroyed";
}

// The ship's position is compared without tolerance, so even a tiny drift shows. The last check
// rules out two runs that match because nothing happened.
TEST(LongRun, ASeededRunReplaysExactly) {
    const RunResult a = Fly(GameS::GameModes::Challenge, 42, 90);
    const RunResult b = Fly(GameS::GameModes::Challenge, 42, 90);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.continues, b.continues);
    EXPECT_EQ(a.objects, b.objects);
    EXPECT_EQ(a.ship, b.ship);
    EXPECT_GT(a.score, 0);
}

}  // namespace
