// The tuning the director and the loot are built with: a tuning that would break the
// game is named, and the components play by the tuning they hold, not by values of
// their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/LevelTuning.h"
#include "content/LootTuning.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "engine/core/ScriptedRandom.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "support/MiniScene.h"

namespace {

using D = eng::ScriptedDraw;

// One way to spoil a level tuning, with the exact complaint it must draw. Problem() gives back a
// single text, so each row changes one field and leaves the rest at their defaults.
struct BrokenLevel {
    // Also becomes the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters and digits, without spaces.
    const char* what;
    std::function<void(LevelTuning&)> breakIt;
    const char* problem;
};

class LevelTuningProblem : public testing::TestWithParam<BrokenLevel> {};

// Starts from a default tuning, so the one change made by the row is what Problem() has to find.
TEST_P(LevelTuningProblem, IsNamed) {
    LevelTuning tuning;
    GetParam().breakIt(tuning);
    const char* problem = tuning.Problem();
    // Must stop the test here: building a std::string from a null pointer below would be
    // undefined.
    ASSERT_NE(problem, nullptr) << GetParam().what;
    EXPECT_EQ(std::string(problem), GetParam().problem);
}

// The two rows that divide zero by zero produce NaN, which compares false with everything. A check
// written as "interval <= 0" or "chance < 0 || chance > 1" would let it through, so these rows
// hold the checks to rejecting it.
INSTANTIATE_TEST_SUITE_P(
    Broken, LevelTuningProblem,
    testing::Values(
        BrokenLevel{"RelaxEnemiesWithoutPause", [](LevelTuning& t) { t.relax.enemyInterval = 0; },
                    "a spawner's interval is not above 0 seconds"},
        BrokenLevel{"ChallengeWallsBackwards",
                    [](LevelTuning& t) { t.challenge.obstructionInterval = -1; },
                    "a spawner's interval is not above 0 seconds"},
        BrokenLevel{"AsteroidIntervalNotANumber",
                    [](LevelTuning& t) { t.challenge.asteroidInterval = 0.0 / 0.0; },
                    "a spawner's interval is not above 0 seconds"},
        BrokenLevel{"StandingEnemies", [](LevelTuning& t) { t.relax.enemySpeed = 0; },
                    "a speed is not above 0"},
        BrokenLevel{"RisingAsteroids", [](LevelTuning& t) { t.challenge.asteroidSpeed = -22; },
                    "a speed is not above 0"},
        BrokenLevel{"EmptyTestLevel", [](LevelTuning& t) { t.testLevelQuota = 0; },
                    "the test level's quota is not above 0"},
        BrokenLevel{"BossCostsPoints", [](LevelTuning& t) { t.bossPoints = -200; },
                    "points below 0"},
        BrokenLevel{"LootChanceAboveOne", [](LevelTuning& t) { t.lootChance = 1.5f; },
                    "the loot chance is outside 0..1"},
        BrokenLevel{"LootChanceNotANumber", [](LevelTuning& t) { t.lootChance = 0.0f / 0.0f; },
                    "the loot chance is outside 0..1"}),
    [](const testing::TestParamInfo<BrokenLevel>& info) { return info.param.what; });

// Both ends of 0..1 are allowed. A null result also shows that the other defaults raise no
// complaint, which the broken rows rely on.
TEST(LevelTuningProblem, TheEdgesOfTheLootChanceAreSound) {
    for (const float chance : {0.0f, 1.0f}) {
        LevelTuning tuning;
        tuning.lootChance = chance;
        EXPECT_EQ(tuning.Problem(), nullptr) << chance;
    }
}

// Zero would leave the loot hanging and a negative speed would make it rise; both must be refused.
TEST(LootTuningProblem, LootThatDoesNotFallIsNamed) {
    for (const float speed : {0.0f, -11.0f}) {
        LootTuning tuning{speed};
        ASSERT_NE(tuning.Problem(), nullptr) << speed;
    }
}

TEST(TunedComponents, TheDirectorScoresAndDropsByItsTuning) {
    test::MiniScene mini;
    PlayerS* ship = mini.StartGame(GameS::GameModes::Challenge);
    LevelDirectorS* director = ship->GetObject().Get<LevelDirectorS>();
    ASSERT_NE(director, nullptr);
    // Changed on the running director before any time passes, so both spawns and hits happen under
    // these values.
    director->Tuning.enemyPoints = 7;
    director->Tuning.asteroidPoints = 3;
    director->Tuning.lootChance = 0.2f;
    mini.StepSeconds(4);  // an enemy at 3 s, an asteroid at 4 s
    ASSERT_EQ(ship->Enemies().size(), 1u);
    ASSERT_EQ(ship->LevelObjects().size(), 1u);

    // Scripted before the hit, because the hit is what leads to the draw.
    mini.Random().Expect(D::Value(0.3));  // above this tuning's chance, below the game's
    ship->Enemies()[0]->Get<EnemyS>()->Hit();
    EXPECT_EQ(mini.Game()->Score(), 7);
    ASSERT_EQ(ship->LevelObjects().size(), 2u) << "the asteroid and the loot";
    // The asteroid was there first, so it is still at index 0 after the loot joins the list. Its 3
    // points bring the score from 7 to 10.
    ship->LevelObjects()[0]->Get<AsteroidS>()->Hit();
    EXPECT_EQ(mini.Game()->Score(), 10);
}

TEST(TunedComponents, LootFallsAtItsTuningsSpeed) {
    test::MiniScene mini;
    mini.StartGame(GameS::GameModes::Challenge);
    eng::Object* loot = mini.scene.Instantiate(mini.loot, eng::Vec3{0, 10, 0}, {});
    auto* ls = loot->Get<LootS>();
    ls->Tuning.fallSpeed = 20.0f;
    // Runs after the speed is set, so whatever it takes from the tuning is already the 20 given
    // here.
    ls->Init();
    mini.Step(8);
    EXPECT_NEAR(loot->Position().y, 10 - 8 * 20 * test::MiniScene::kDt, 1e-4f);
}

}  // namespace
