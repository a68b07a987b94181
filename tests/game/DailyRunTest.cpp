// The daily challenge in the game: the session's day, the best score of a day, and the
// daily run itself (the day's seed, one life, never a saved game nor a Hardcore best).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DailyRecord.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"
#include "support/MiniScene.h"
#include "ui/UIScript.h"

namespace {

using Modes = GameS::GameModes;
using test::MiniScene;

eng::PreferenceStore& Store() {
    return eng::PreferenceStore::Instance();
}

// Days since 1970-01-01, the unit of each day in these tests: 57 years of 365 days and 14 leap
// days reach 2027-01-01 at 20819, and three more give 20822.
constexpr int64_t kJan4 = 20822;  // 2027-01-04

// The session day outlives a single test, so it is fixed before each one and reset after it.
// Without the reset, a later test that expects today would still find January 4.
class DailySession : public ::testing::Test {
protected:
    void SetUp() override { DailyRecord::SetSessionDay(kJan4); }
    void TearDown() override { DailyRecord::ResetSessionDay(); }
};

// One table checks both directions. The rows without a day hold dates that do not exist, lie
// outside 1970 to 9999, or lack the two-digit month and day.
TEST(DailyRecordTest, ADateIsItsDayAndTheDayItsDate) {
    struct {
        const char* date;
        std::optional<int64_t> day;
    } const cases[] = {
        {"1970-01-01", 0},
        {"2000-02-29", 11016},
        {"2027-01-04", kJan4},
        {"2028-02-29", 21243},
        {"9999-12-31", 2932896},
        {"2027-02-30", std::nullopt},
        {"1969-12-31", std::nullopt},
        {"10000-01-01", std::nullopt},
        {"", std::nullopt},
        {"2027-1-4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DailyRecord::DayOfDate(c.date), c.day) << c.date;
        // Refused texts have no day to turn back into a date, so the way back is checked for the
        // real dates alone.
        if (c.day) {
            EXPECT_EQ(DailyRecord::ChallengeOf(*c.day).Date(), c.date);
        }
    }
}

// This test stands outside the fixture, so it resets the session day itself, first to see today
// and last to leave nothing set.
TEST(DailyRecordTest, TheSessionDayIsTheOneSetOrTodayAndNoDamagedValueTakesItsPlace) {
    DailyRecord::ResetSessionDay();
    EXPECT_EQ(DailyRecord::SessionDay(), DailyRecord::Today());
    DailyRecord::SetSessionDay(kJan4);
    EXPECT_EQ(DailyRecord::SessionDay(), kJan4);
    // The first two values lie just outside the range: -1 is the day before 1970-01-01, and
    // 2932897 the day after 9999-12-31. A fresh log in each round makes every value prove its own
    // message.
    for (int64_t bad : {int64_t(-1), int64_t(2932897), int64_t(INT32_MIN)}) {
        test::LogCapture log;
        DailyRecord::SetSessionDay(bad);
        EXPECT_EQ(DailyRecord::SessionDay(), kJan4) << bad;
        EXPECT_TRUE(log.Contains("is no day")) << bad;
    }
    DailyRecord::ResetSessionDay();
}

// The rows run in order on one store, so each builds on the record the row before it left: 0, 300,
// 300, then 50 and 50 for the new day. Moving a row changes what the later ones must expect.
TEST(DailyRecordTest, TheBestOfADayIsItsFirstRunOrAHigherOneAndANewDayStartsEmpty) {
    struct Offer {
        int64_t day;
        int score;
        std::optional<int> bestThatDay;
        std::optional<int> bestDayBefore;
    } const offers[] = {
        {kJan4, 0, 0, std::nullopt},        // a first run of 0 is a run
        {kJan4, 300, 300, std::nullopt},    // higher
        {kJan4, 200, 300, std::nullopt},    // lower: kept as it was
        {kJan4 + 1, 50, 50, std::nullopt},  // the next day starts again, lower or not
        {kJan4 + 1, 50, 50, 0},             // equal: as it was (the day before is not asked)
    };
    Store().DeleteAll();
    for (size_t i = 0; i < std::size(offers); ++i) {
        const Offer& o = offers[i];
        DailyRecord::Offer(o.day, o.score);
        EXPECT_EQ(DailyRecord::BestOn(o.day), o.bestThatDay) << i;
        // In the fourth row the day before is January 4, which held 300 until then. It must now be
        // empty, because an offer for a new day replaces the old record.
        if (i < 4) {
            EXPECT_EQ(DailyRecord::BestOn(o.day - 1), o.bestDayBefore) << i;
        }
    }
    Store().DeleteAll();
}

// The first run draws nothing beforehand and the second draws five values, so the shared source
// stands at different places when the daily run starts. Equal draws afterwards show that the start
// sets the seed anew.
TEST_F(DailySession, ADailyRunIsAHardcoreGameOnTheDaysSeedWhateverWasDrawnBefore) {
    std::vector<float> draws[2];
    for (int run = 0; run < 2; ++run) {
        MiniScene mini;
        // Whatever the game source held before, the daily run starts from the day's seed.
        for (int i = 0; i < 5 * run; ++i) eng::Random::Game().Value();
        GameS* game = mini.Game();
        mini.Ui()->StartDailyChallenge();
        EXPECT_EQ(game->GameMode(), Modes::Hardore);
        EXPECT_TRUE(game->IsDailyRun());
        EXPECT_EQ(game->DailyRunDay(), kJan4);
        EXPECT_EQ(game->Level(), 1);
        EXPECT_EQ(game->Score(), 0);
        EXPECT_TRUE(game->IsInGame);
        EXPECT_FALSE(MiniScene::IsActive(mini.panelMenu));
        // Four seconds of play let the game draw from the source too. The four values taken next
        // agree if both runs also used up the same number of draws on the way.
        mini.StepSeconds(4);
        for (int i = 0; i < 4; ++i) draws[run].push_back(eng::Random::Game().Value());
    }
    EXPECT_EQ(draws[0], draws[1]);
}

TEST_F(DailySession, ADailyRunKeepsTheSavedGameAndTheHardcoreBestAndGivesItsScoreToTheDay) {
    MiniScene mini;
    // The stored values differ from those of the daily run, so an overwrite would show. The
    // Hardcore best of 100 lies below the 700 scored later, which the usual best-score rule would
    // store.
    Store().SetInt("LastGameMode", int(Modes::Relax));
    Store().SetInt("LastLevel", 4);
    Store().SetInt("LastScore", 900);
    Store().SetInt("HighscoreHardcore", 100);
    GameS* game = mini.Game();
    mini.Ui()->StartDailyChallenge();
    mini.Step();
    game->SetScore(700);
    game->SetLevel(2);
    mini.scene.SendApplicationPause(true);  // the moment a running game is saved
    EXPECT_EQ(Store().GetInt("LastGameMode"), int(Modes::Relax));
    EXPECT_EQ(Store().GetInt("LastLevel"), 4);
    EXPECT_EQ(Store().GetInt("LastScore"), 900);
    EXPECT_EQ(Store().GetInt("HighscoreHardcore"), 100);
    EXPECT_EQ(DailyRecord::BestOn(kJan4), 700);
    EXPECT_TRUE(game->IsPaused) << "paused behind the menu as any game";

    // A new game after it is no daily run; the daily score went to the day alone.
    game->SetScore(800);
    // The new game has the same mode as the daily run, so the mode cannot tell them apart. The
    // score of 800 must be handed on before the start sets it back to 0, and it must go to the day
    // although it beats the Hardcore best of 100.
    game->StartNewGame(Modes::Hardore);
    EXPECT_FALSE(game->IsDailyRun());
    EXPECT_EQ(DailyRecord::BestOn(kJan4), 800);
    EXPECT_EQ(Store().GetInt("HighscoreHardcore"), 100);
    Store().DeleteAll();
}

TEST_F(DailySession, ADeathEndsTheDailyRunWithNoContinueAndRecordsTheDay) {
    MiniScene mini;
    GameS* game = mini.Game();
    mini.Ui()->StartDailyChallenge();
    mini.Step();
    PlayerS* ship = PlayerS::Instance();
    ASSERT_NE(ship, nullptr);
    game->SetScore(450);
    // A touch by an enemy kills the ship through the ordinary collision path, and the seconds
    // stepped next let the death run its course up to the menu.
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("EnemyRam"));
    mini.StepSeconds(3);
    EXPECT_FALSE(game->IsInGame) << "one life: the game is over";
    EXPECT_FALSE(MiniScene::IsActive(mini.panelOnDead)) << "no continue offered";
    EXPECT_TRUE(MiniScene::IsActive(mini.panelMenu));
    EXPECT_EQ(DailyRecord::BestOn(kJan4), 450);
    EXPECT_FALSE(Store().HasKey("HighscoreHardcore"));
    EXPECT_FALSE(Store().HasKey("LastGameMode"));
    Store().DeleteAll();
}

TEST_F(DailySession, AContinuedSavedGameIsNoDailyRun) {
    MiniScene mini;
    GameS* game = mini.Game();
    mini.Ui()->StartDailyChallenge();
    mini.Step();
    game->EndHardcoreGame();
    // The saved game is written after the daily run has ended, so nothing done at that end can
    // change what is continued.
    Store().SetInt("LastGameMode", int(Modes::Challenge));
    Store().SetInt("LastLevel", 2);
    Store().SetInt("LastScore", 40);
    game->ContinueSavedGame();
    EXPECT_FALSE(game->IsDailyRun());
    mini.Step();
    game->SetScore(5000);
    mini.scene.SendApplicationPause(true);
    EXPECT_EQ(Store().GetInt("HighscoreChallenge"), 5000);
    // The record holds 0 rather than being empty: the daily run counted with the score it had, and
    // the 5000 of the continued game went to the Challenge best instead.
    EXPECT_EQ(DailyRecord::BestOn(kJan4), 0) << "the daily run's own score only";
    Store().DeleteAll();
}

}  // namespace
