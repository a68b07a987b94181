// The level director: spawners, quota, score, the boss fight, the next level, restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boss/BossS.h"
#include "enemies/AsteroidS.h"
#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "enemies/RouteS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerS.h"
#include "support/MiniScene.h"
#include "ui/UIScript.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Color;
using eng::Vec3;
using Modes = GameS::GameModes;
using Weapons = WeaponBaseS::WeaponTypes;
using test::MiniScene;

// Tests walk up to an interval's edge: 3 s is 120 frames, so they step 119, see nothing new, then
// step once more.
constexpr int kFramesPerSecond = 40;  // MiniScene::kDt = 1/40 s

class LevelTest : public ::testing::Test {
protected:
    // Has to run before the fixture's ship and game are used; both are null until then. The tests
    // rely on the mode's beat: in Challenge an enemy each 3 s, an asteroid each 4 s and a wall
    // each 5 s, in Relax 6, 9 and 7 s.
    void Start(Modes mode = Modes::Challenge) {
        ship = mini.StartGame(mode);
        game = mini.Game();
    }
    // Needs a live entry, as destroyed enemies can still hold a place in the list.
    EnemyS* EnemyAt(size_t i) const { return ship->Enemies()[i]->Get<EnemyS>(); }
    // Entries of objects that are gone.
    static long Stale(const std::vector<eng::Ref<eng::Object>>& list) {
        // A Ref reads as false once its object is destroyed, though its slot stays in the list.
        return std::count_if(list.begin(), list.end(), [](const auto& e) { return !e; });
    }
    Color MaterialColor(eng::Object* o) const {
        return o->Get<eng::MeshRenderer>()->GetMaterial().color;
    }

    MiniScene mini;
    PlayerS* ship = nullptr;
    GameS* game = nullptr;
};

TEST_F(LevelTest, QuotaIsLevelPlusThreeUpToLevelNineThenFifteen) {
    Start();
    // Level 9 gives 9 + 3 = 12, and level 10 jumps to 15 and stays there, hence the pairs on both
    // sides of the step.
    const std::pair<int, int> cases[] = {{1, 4}, {2, 5}, {9, 12}, {10, 15}, {11, 15}, {40, 15}};
    for (auto [level, quota] : cases) {
        game->SetLevel(level);
        EXPECT_EQ(ship->EnemiesPerLevel(), quota) << "level " << level;
    }
    // Overrides the level number: the level is still 40 here, which gave 15.
    ship->SetTestLevel(true);
    EXPECT_EQ(ship->EnemiesPerLevel(), 999);
}

TEST_F(LevelTest, LevelOneInChallengeThenLevelTwoWithDoubleBalls) {
    Start();
    // Four enemies, one every 3 s from the ship's first frame, each with single balls.
    for (int n = 1; n <= 4; ++n) {
        mini.Step(3 * kFramesPerSecond - 1);
        EXPECT_EQ(ship->EnemiesSpawnedCount(), n - 1);
        mini.Step();
        ASSERT_EQ(ship->EnemiesSpawnedCount(), n);
        eng::Object* enemy = ship->Enemies().back().get();
        EXPECT_FLOAT_EQ(enemy->Position().y, game->GameMaxY());
        EXPECT_TRUE(eng::ApproximatelyEqual(enemy->Rotation(), mini.enemy.rotation));
        EXPECT_EQ(enemy->Get<EnemyS>()->WeaponType(), Weapons::WeaponBlastBall);
        EXPECT_EQ(enemy->Get<EnemyS>()->Weapon(), &mini.blastBall);
        EXPECT_TRUE(enemy->Get<EnemyS>()->MovesByRoute());
    }
    // Long enough for two more intervals, so a spawner that ignored the quota would show.
    mini.StepSeconds(6);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 4) << "the quota is reached";

    for (size_t i = 0; i < 4; ++i) EnemyAt(0)->Hit();  // each hit removes its entry
    EXPECT_EQ(game->Score(), 400);
    EXPECT_EQ(ship->EnemiesOutCount(), 4);
    // The fourth exit shows the caption at once, but the level, the counts and the start score
    // change only when its 3 s are over.
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 2");
    EXPECT_TRUE(MiniScene::IsActive(mini.textLevel));
    mini.Step(3 * kFramesPerSecond - 1);
    EXPECT_EQ(game->Level(), 1);
    mini.Step();
    EXPECT_EQ(game->Level(), 2);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 0);
    EXPECT_EQ(ship->EnemiesOutCount(), 0);
    EXPECT_EQ(ship->LevelBeginScore(), 400);

    // Five intervals take 15 s, and level 2 allows 2 + 3 = 5 enemies.
    mini.StepSeconds(16);
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 5);
    ASSERT_EQ(ship->Enemies().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(EnemyAt(i)->WeaponType(), Weapons::WeaponDouble);
        EXPECT_EQ(EnemyAt(i)->Weapon(), &mini.doubleBall);
    }
}

TEST_F(LevelTest, FromLevelThreeTheWeaponIsDrawn) {
    Start();
    game->SetLevel(3);
    // Both ends of the middle band belong to the double ball: below 0.3 gives the single ball,
    // above 0.7 the triple.
    struct {
        double v;
        Weapons weapon;
    } const cases[] = {{0.29, Weapons::WeaponBlastBall},
                       {0.3, Weapons::WeaponDouble},
                       {0.7, Weapons::WeaponDouble},
                       {0.71, Weapons::WeaponTriple}};
    for (const auto& c : cases) {
        mini.Step(3 * kFramesPerSecond - 1);
        // Scripted only for the frame that ends the interval, since walls and asteroids draw on
        // frames in between and would take the values.
        mini.Random().Expect(
            {D::Float(-21.625f, 21.625f, 5.0), D::Value(c.v)});  // x, then the weapon draw
        mini.Step();
        EXPECT_EQ(ship->Enemies().back()->Get<EnemyS>()->WeaponType(), c.weapon) << c.v;
    }
}

TEST_F(LevelTest, RouteBySideOfTheCentreLine) {
    // An x of exactly 0 goes with the negative side and takes the right-hand route; just above 0
    // it is the left-hand one.
    struct {
        float x;
        const char* route;
        RouteS::RouteTypes type;
    } const cases[] = {{0.0f, "RouteCircleRight", RouteS::RouteTypes::CircleRight},
                       {0.1f, "RouteCircleLeft", RouteS::RouteTypes::CircleLeft},
                       {-3.0f, "RouteCircleRight", RouteS::RouteTypes::CircleRight}};
    for (const auto& c : cases) {
        // A new game for each case keeps its enemy and route the first and only ones.
        MiniScene m;
        PlayerS* p = m.StartGame(Modes::Relax);  // 6 s apart
        m.Step(6 * kFramesPerSecond - 1);
        m.Random().Expect(D::Float(-21.625f, 21.625f, c.x));
        m.Step();
        ASSERT_EQ(p->Enemies().size(), 1u);
        EXPECT_FLOAT_EQ(p->Enemies()[0]->Position().x, c.x);
        std::vector<eng::Object*> routes = m.Named("RouteCircle");
        ASSERT_EQ(routes.size(), 1u) << c.x;
        EXPECT_EQ(routes[0]->Name(), c.route) << c.x;
        EXPECT_FLOAT_EQ(routes[0]->Position().x, c.x);
        EXPECT_FLOAT_EQ(routes[0]->Position().y, 20.0f) << "the route template's own y";
        EXPECT_EQ(routes[0]->Child(0)->Get<RouteS>()->RouteType, c.type) << c.x;
    }
}

TEST_F(LevelTest, ObstructionDrawsPickTheWall) {
    // The first and last draw of each kind: 0 to 32 is static, 33 to 66 double, 67 to 99 moving.
    struct {
        int a;
        const char* wall;
    } const cases[] = {{0, "WallStatic"},  {32, "WallStatic"}, {33, "WallDouble"},
                       {66, "WallDouble"}, {67, "WallMoving"}, {99, "WallMoving"}};
    const Color color{100 / 255.0f, 150 / 255.0f, 200 / 255.0f};
    for (const auto& c : cases) {
        MiniScene m;
        PlayerS* p = m.StartGame(Modes::Challenge);  // a wall every 5 s
        m.Step(5 * kFramesPerSecond - 1);
        // The order is part of the check. All six values are drawn for the double wall as well,
        // although it uses neither x nor width: it stays at x 0 with scale 1.
        m.Random().Expect({D::Float(-23.625f, 23.625f, -3.5), D::Int(0, 100, double(c.a)),
                           D::Int(7, 20, 12), D::Int(55, 244, 100), D::Int(55, 244, 150),
                           D::Int(55, 244, 200)});  // x, a, width, colour
        m.Step();
        EXPECT_EQ(m.Random().Remaining(), 0u);
        ASSERT_EQ(p->LevelObjects().size(), 2u) << "an asteroid at 4 s, the wall at 5 s";
        eng::Object* wall = p->LevelObjects()[1].get();
        EXPECT_EQ(wall->Name(), c.wall) << c.a;
        if (std::string(c.wall) == "WallDouble") {
            EXPECT_EQ(wall->Position(), Vec3(0, 42, 0));
            EXPECT_EQ(wall->LocalScale(), Vec3(1, 1, 1));
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(wall->Child(i)->Get<eng::MeshRenderer>()->GetMaterial().color, color);
        } else {
            EXPECT_EQ(wall->Position(), Vec3(-3.5f, 42, 0));
            EXPECT_EQ(wall->LocalScale(), Vec3(12, 2, 3)) << "width, template y and z";
            EXPECT_EQ(wall->Get<eng::MeshRenderer>()->GetMaterial().color, color);
        }
        EXPECT_EQ(p->EnemiesSpawnedCount(), 1) << "walls do not count";
    }
}

TEST_F(LevelTest, AsteroidsComeAtTheTopEveryNineSecondsInRelax) {
    Start(Modes::Relax);
    mini.Step(9 * kFramesPerSecond - 1);
    ASSERT_EQ(ship->LevelObjects().size(), 1u) << "the wall of 7 s";
    mini.Random().Expect(D::Float(-23.625f, 23.625f, 7.5));
    mini.Step();
    ASSERT_EQ(ship->LevelObjects().size(), 2u);
    eng::Object* rock = ship->LevelObjects()[1].get();
    EXPECT_EQ(rock->Name(), "Asteroid");
    EXPECT_EQ(rock->Position(), Vec3(7.5f, 42, 0));
}

// The pause is looked at only between intervals: the one running at 1 s still ends at 3 s and
// places its enemy, and the next starts after the game resumes.
TEST_F(LevelTest, PauseOneSecondIntoAnIntervalStillYieldsThatEnemyThenNoneUntilResumed) {
    Start();
    mini.StepSeconds(1);
    mini.Ui()->OnBtnMenuClick();  // pause behind the menu
    ASSERT_TRUE(game->IsPaused);
    mini.Step(2 * kFramesPerSecond);
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 1);
    eng::Object* enemy = ship->Enemies()[0].get();
    mini.StepSeconds(6);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 1);
    EXPECT_FLOAT_EQ(enemy->Position().y, game->GameMaxY()) << "frozen at the top edge";

    mini.Ui()->OnBtnGameContinueClick();  // resumes
    ASSERT_FALSE(game->IsPaused);
    // One frame to see that the pause is over plus 120 for the interval makes 121, so after 120
    // the count has not moved.
    mini.Step(3 * kFramesPerSecond);  // the first frame looks, then a new interval runs
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 1);
    mini.Step();
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 2);
}

TEST_F(LevelTest, HitGivesPointsAndMayDropLootLeavingTheBottomOnlyCounts) {
    Start();
    mini.StepSeconds(6);
    ASSERT_EQ(ship->Enemies().size(), 2u);
    eng::Ref<eng::Object> first = ship->Enemies()[0];
    eng::Ref<eng::Object> second = ship->Enemies()[1];

    // Off the bottom: counted, no points, the entry stays (stale once gone).
    second->SetPosition({0, -43, 0});
    mini.Step();
    EXPECT_EQ(ship->EnemiesOutCount(), 1);
    EXPECT_EQ(game->Score(), 0);
    // The exit is counted in the first step and the object is gone by the second.
    mini.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(ship->Enemies().size(), 2u);

    // A hit: 100 points, counted, removed from the list; a draw above 0.7 drops loot
    // where the enemy was.
    first->SetPosition({4, 10, 0});
    mini.Random().Expect(D::Value(0.71));
    first->Get<EnemyS>()->Hit();
    EXPECT_EQ(game->Score(), 100);
    EXPECT_EQ(ship->EnemiesOutCount(), 2);
    // The one entry left is the stale one of the enemy that fell out.
    EXPECT_EQ(ship->Enemies().size(), 1u);
    ASSERT_EQ(ship->LevelObjects().size(), 3u) << "an asteroid, a wall and the loot";
    eng::Object* loot = ship->LevelObjects()[2].get();
    EXPECT_EQ(loot->Name(), "Loot");
    EXPECT_EQ(loot->Position(), Vec3(4, 10, 0));

    mini.StepSeconds(3);  // the third enemy, at 9 s
    // Taken right before the hit, because the asteroid of 8 s has joined the list since the last
    // check.
    const size_t objects = ship->LevelObjects().size();
    mini.Random().Expect(D::Value(0.7));
    ship->Enemies().back()->Get<EnemyS>()->Hit();
    EXPECT_EQ(ship->LevelObjects().size(), objects) << "0.7 drops nothing";
}

// A long game without a restart (one long level here): rocks drifting out of the field,
// loot taken, walls passing by. The level's objects are what may still be in play, not
// every object of the game so far. (The enemies keep their destroyed entries: the
// salvo fires at each.)
TEST_F(LevelTest, ALongGameKeepsNoEntriesOfLevelObjectsLongGone) {
    Start();
    // Lifts the quota to 999 so that one level lasts the 200 x 1.5 = 300 s, room for 100 enemies.
    ship->SetTestLevel(true);
    for (int i = 0; i < 200; ++i) {
        mini.StepSeconds(1.5);
        for (const eng::Ref<eng::Object>& e : ship->LevelObjects())
            if (e && e->Get<AsteroidS>()) e->SetPosition({0, -60, 0});  // out of the field
    }
    // A dead ship gets no new objects, which would let the limit below hold for nothing.
    ASSERT_FALSE(ship->IsDead());
    ASSERT_GT(ship->EnemiesSpawnedCount(), 90) << "the game went on";
    // Cleaning up may lag a little, so up to 3 stale entries pass; 300 s bring about 75 asteroids
    // and 60 walls, which would pile up otherwise.
    EXPECT_LE(Stale(ship->LevelObjects()), 3);
}

// The enemies gone in a level leave the list when the next begins (a salvo there fires
// at the enemies of its own level); within a level they stay, as the salvo counts them.
TEST_F(LevelTest, ANewLevelLetsGoOfTheEnemiesGoneBefore) {
    Start();
    long staleInLevelOne = 0;
    // Gives up after 120 x 0.25 = 30 s if the level never changes.
    for (int i = 0; i < 120 && game->Level() == 1; ++i) {
        mini.StepSeconds(0.25);
        // The highest count is kept because the list is emptied of gone enemies when level 2
        // begins.
        staleInLevelOne = std::max(staleInLevelOne, Stale(ship->Enemies()));
        for (const eng::Ref<eng::Object>& e : ship->Enemies())
            if (e) e->SetPosition({0, -43, 0});  // off the bottom
    }
    ASSERT_EQ(game->Level(), 2);
    EXPECT_EQ(staleInLevelOne, 4) << "the four of level one stayed while it lasted";
    EXPECT_EQ(Stale(ship->Enemies()), 0);
}

TEST_F(LevelTest, ReportsOfWallsRocksAndLootRemoveThemAsteroidsScoreFifty) {
    Start();
    mini.StepSeconds(5);  // an asteroid at 4 s, a wall at 5 s
    ASSERT_EQ(ship->LevelObjects().size(), 2u);
    eng::Object* rock = ship->LevelObjects()[0].get();
    eng::Object* wall = ship->LevelObjects()[1].get();
    // The report only removes the wall: the score of 50 below comes from the asteroid alone.
    ship->WallDestroyed(wall);
    EXPECT_EQ(ship->LevelObjects().size(), 1u);
    rock->Get<AsteroidS>()->Hit();
    EXPECT_EQ(game->Score(), 50);
    EXPECT_TRUE(ship->LevelObjects().empty());
    ship->LootDestroyed(nullptr);  // nothing to remove
    EXPECT_TRUE(ship->LevelObjects().empty());
}

TEST_F(LevelTest, ADeathPlacesNothingWhenAnIntervalEnds) {
    Start();
    mini.StepSeconds(2);
    // The ship dies at 2 s, before the shortest interval ends at 3 s, so the empty lists show that
    // nothing was placed.
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("WallX"));
    mini.Step();
    mini.StepSeconds(
        4);  // the enemy interval ends at 3 s, the asteroid one at 4 s, the wall at 5 s
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 0);
    EXPECT_TRUE(ship->Enemies().empty());
    EXPECT_TRUE(ship->LevelObjects().empty());
}

TEST_F(LevelTest, AnEnemyFinishingWhileTheShipIsDeadIsNotCounted) {
    Start();
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("WallX"));
    mini.Step();
    // Ignored while dead, or the report could meet the quota and start the next level without a
    // living ship.
    ship->EnemyIsOut();
    EXPECT_EQ(ship->EnemiesOutCount(), 0);
}

TEST_F(LevelTest, LevelThreeEndsInTheBossWarningAndTheBossThenLevelFour) {
    Start();
    game->SetLevel(3);
    mini.StepSeconds(18);  // the level's six enemies are placed, walls and rocks with them
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 6);
    ASSERT_GE(ship->LevelObjects().size(), 2u);
    eng::Ref<eng::Object> wall = ship->LevelObjects()[1];
    game->SetScore(600);
    // Named also returns objects with longer names, so only the exact one is kept.
    auto bosses = [this] {
        std::vector<eng::Object*> found;
        for (eng::Object* o : mini.Named("Boss"))
            if (o->Name() == "Boss") found.push_back(o);
        return found;
    };

    // Reports six exits without hitting anyone, so no points join the 600 and the quota of 3 + 3
    // is met within one frame.
    for (int i = 0; i < 6; ++i) ship->EnemyIsOut();
    EXPECT_TRUE(ship->LevelObjects().empty()) << "walls and asteroids vanish";
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Warning: BOSS!");
    EXPECT_TRUE(MiniScene::IsActive(mini.textLevel));
    // The list drops its entries at once, but the objects themselves go with the next step.
    mini.Step();
    EXPECT_FALSE(wall);

    // One frame of the 120 has already run above, so 118 more stop just short of the end.
    mini.Step(3 * kFramesPerSecond - 2);
    EXPECT_TRUE(bosses().empty());
    mini.Step();
    ASSERT_EQ(bosses().size(), 1u);
    eng::Object* bossObject = bosses()[0];
    EXPECT_EQ(bossObject->Position(), Vec3(0, 20, 0));
    EXPECT_EQ(ship->Enemies().back().get(), bossObject);
    auto* boss = bossObject->Get<BossS>();
    EXPECT_EQ(boss->Health.get(), mini.bossHealth);
    EXPECT_EQ(boss->HealthBack.get(), mini.bossHealthBack);
    EXPECT_EQ(boss->Player.get(), &ship->GetObject());
    EXPECT_TRUE(game->IsBossFight);
    EXPECT_EQ(game->Level(), 3);

    // During the fight nothing else comes.
    const size_t enemies = ship->Enemies().size();
    // Outlasts the 3, 4 and 5 s intervals, so each spawner had its chance.
    mini.StepSeconds(10);
    EXPECT_TRUE(ship->LevelObjects().empty());
    EXPECT_EQ(ship->Enemies().size(), enemies);

    ship->BossDestroyed();
    EXPECT_EQ(game->Score(), 800);
    EXPECT_FALSE(game->IsBossFight);
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 4");
    mini.StepSeconds(3);
    EXPECT_EQ(game->Level(), 4);
    EXPECT_EQ(ship->LevelBeginScore(), 800);
}

TEST_F(LevelTest, ClearAllObjectsTakesEverythingOfTheLevelButNotTheShipsRoutines) {
    Start();
    mini.StepSeconds(5.1);
    // No boss has come yet, so the bars are switched on by hand to show that clearing hides them.
    mini.bossHealth->SetActive(true);
    mini.bossHealthBack->SetActive(true);
    ASSERT_FALSE(mini.Named("RouteCircle").empty());
    ASSERT_FALSE(mini.Shots(int(WeaponBaseS::OwnerTypes::Player)).empty());
    // Upper bound for later: the routines of removed objects may end with them, while the ship's
    // own must go on.
    const size_t routines = mini.scene.RoutineCount();
    game->IsBossFight = true;

    ship->ClearAllObjects();
    mini.Step();
    EXPECT_TRUE(ship->Enemies().empty());
    EXPECT_TRUE(ship->LevelObjects().empty());
    EXPECT_TRUE(mini.Named("EnemyShip").empty());
    EXPECT_TRUE(mini.Named("RouteCircle").empty());
    EXPECT_TRUE(mini.Named("Wall").empty());
    EXPECT_FALSE(mini.bossHealth->ActiveSelf());
    EXPECT_FALSE(mini.bossHealthBack->ActiveSelf());
    EXPECT_TRUE(game->IsBossFight) << "left as it was";
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 1) << "the counts stay";
    EXPECT_GE(mini.scene.RoutineCount(), 4u);
    EXPECT_LE(mini.scene.RoutineCount(), routines);
    mini.StepSeconds(0.3);
    EXPECT_FALSE(mini.Shots(int(WeaponBaseS::OwnerTypes::Player)).empty()) << "still firing";
}

// Timeline: enemies at 3 and 6 s, death at 7 s, restart at 8 s, a third enemy at 9 s during the
// caption, counts back to 0 at 11 s. The restart clears the first two; the third stays in play,
// outside the new count.
TEST_F(LevelTest, EnemiesPlacedDuringARestartCaptionCountForTheRestartedLevelOnce) {
    Start();
    mini.StepSeconds(6);  // two enemies
    mini.StepSeconds(1);
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("EnemyRam"));
    mini.Step();
    mini.StepSeconds(1);
    ship->RestartLevel();  // at about 8 s; the caption runs to about 11 s
    mini.StepSeconds(1.5);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 3) << "placed at 9 s on the old count";
    mini.StepSeconds(1.5);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 0);
    ASSERT_EQ(ship->Enemies().size(), 1u) << "the 9-s enemy is still in play";

    mini.StepSeconds(12.5);  // 12, 15, 18 and 21 s: the restarted level's four
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 4);
    ASSERT_EQ(ship->Enemies().size(), 5u);
    // Finishing all five: the quota is met at the fourth, and passed by the fifth.
    while (!ship->Enemies().empty()) ship->Enemies()[0]->Get<EnemyS>()->Hit();
    // Five exits against a quota of 4: the level must end on reaching the quota and not again on
    // passing it.
    EXPECT_EQ(ship->EnemiesOutCount(), 5);
    mini.StepSeconds(3.1);
    EXPECT_EQ(mini.Game()->Level(), 2) << "the level ends once";
    // A second ending would show here as level 3, its caption also lasting 3 s.
    mini.StepSeconds(5);
    EXPECT_EQ(mini.Game()->Level(), 2);
}

}  // namespace
