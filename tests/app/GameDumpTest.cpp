// The game's sections of the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/GameDump.h"
#include "boss/BossS.h"
#include "engine/platform/StateDump.h"
#include "player/PlayerS.h"
#include "support/MiniScene.h"

namespace {

using test::MiniScene;

TEST(GameDumpTest, GameAndPlayerSectionsShowTheRunningGame) {
    GameDump::Register();  // as the harness does
    MiniScene mini;
    // The dump is a snapshot of the scene at this moment, so it has to be built again after the
    // game has moved on.
    nlohmann::json dump = eng::StateDump::Build(mini.scene);
    EXPECT_EQ(dump["game"]["GameMode"], "Unknown");
    EXPECT_EQ(dump["game"]["GameMaxX"], 23.625);
    EXPECT_EQ(dump["game"]["SoundVolume"], 0.9);
    EXPECT_TRUE(dump["player"].is_null()) << "no ship in the menu";

    PlayerS* ship = mini.StartGame(GameS::GameModes::Challenge);
    mini.StepSeconds(5);  // an enemy, an asteroid and a wall
    ship->Hit("test");
    // Built straight after the hit with no step between, so death and pause must both show at
    // once. The references below point into this dump and would dangle if it were assigned again.
    dump = eng::StateDump::Build(mini.scene);
    const nlohmann::json& game = dump["game"];
    EXPECT_EQ(game["GameMode"], "Challenge");
    EXPECT_EQ(game["Level"], 1);
    EXPECT_EQ(game["IsInGame"], true);
    EXPECT_EQ(game["IsPaused"], true);
    EXPECT_EQ(game["IsBossFight"], false);
    EXPECT_EQ(game["GameMinY"], -42);
    const nlohmann::json& player = dump["player"];
    EXPECT_EQ(player["isDead"], true);
    EXPECT_EQ(player["isShieldActive"], false);
    EXPECT_EQ(player["weaponType"], "WeaponBlastBall");
    EXPECT_EQ(player["position"], nlohmann::json::array({0, -30, 0}));
    EXPECT_EQ(player["enemiesSpawned"], 1);
    EXPECT_EQ(player["enemiesOut"], 0);
    EXPECT_EQ(player["levelBeginScore"], 0);
    ASSERT_EQ(player["enemies"].size(), 1u);
    EXPECT_EQ(player["enemies"][0]["name"], "EnemyShip");
    // The asteroid and the wall; the enemy is listed on its own under enemies.
    EXPECT_EQ(player["levelObjects"].size(), 2u);
    EXPECT_TRUE(dump["boss"].is_null()) << "no boss before the third level ends";
}

TEST(GameDumpTest, BossSectionFollowsTheBossUntilItIsDestroyed) {
    GameDump::Register();
    MiniScene mini;
    PlayerS* ship = mini.StartGame(GameS::GameModes::Challenge);
    mini.Game()->SetLevel(3);
    mini.StepSeconds(18);  // the level's six enemies are placed
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 6);
    // One report for each enemy counted above; the boss is looked for only after all six are out.
    for (int i = 0; i < 6; ++i) ship->EnemyIsOut();
    mini.StepSeconds(3.1);  // the boss warning, then the boss
    // This must stop the test when it fails, because back() on an empty list is undefined.
    ASSERT_FALSE(ship->Enemies().empty());
    BossS* boss = ship->Enemies().back()->Get<BossS>();
    ASSERT_NE(boss, nullptr);

    // 50 off leaves the 150 checked below, so the boss started with 200 and the later hit of 150
    // takes exactly the rest.
    boss->Hit(50);
    nlohmann::json dump = eng::StateDump::Build(mini.scene);
    ASSERT_TRUE(dump["boss"].is_object());
    EXPECT_EQ(dump["boss"]["health"], 150);
    EXPECT_EQ(dump["boss"]["model"], boss->ModelIndex());
    EXPECT_EQ(dump["boss"]["position"], eng::StateDump::Position(boss->GetObject().Position()));

    boss->Hit(150);  // destroyed: gone from the dump at once, before the frame ends
    EXPECT_TRUE(eng::StateDump::Build(mini.scene)["boss"].is_null());
    // The section must also stay null once the frame has ended; the boss pointer is not used from
    // here on.
    mini.Step();
    EXPECT_TRUE(eng::StateDump::Build(mini.scene)["boss"].is_null());
}

}  // namespace
