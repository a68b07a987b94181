// The game's sections of the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/StateDump.h"
#include "game/GameDump.h"
#include "player/PlayerS.h"
#include "support/MiniScene.h"

namespace {

using test::MiniScene;

// The dump is built twice from one scene, first in the menu and then after a death, so both the
// empty and the filled player section are covered.
TEST(GameDumpTest, GameAndPlayerSectionsShowTheRunningGame) {
    MiniScene mini;
    nlohmann::json dump = eng::StateDump::Build(mini.scene);
    EXPECT_EQ(dump["game"]["GameMode"], "Unknown");
    // Half the field's width on a 9:16 screen: 42 * 9 / 16 = 23.625.
    EXPECT_EQ(dump["game"]["GameMaxX"], 23.625);
    // The comparison is made in double. A float of 0.9 merely widened would read 0.89999998 and
    // fail.
    EXPECT_EQ(dump["game"]["SoundVolume"], 0.9);
    EXPECT_TRUE(dump["player"].is_null()) << "no ship in the menu";

    PlayerS* ship = mini.StartGame(GameS::GameModes::Challenge);
    mini.StepSeconds(5);  // an enemy, an asteroid and a wall
    ship->Hit("test");
    dump = eng::StateDump::Build(mini.scene);
    const nlohmann::json& game = dump["game"];
    EXPECT_EQ(game["GameMode"], "Challenge");
    EXPECT_EQ(game["Level"], 1);
    EXPECT_EQ(game["IsInGame"], true);
    // A death pauses the game but does not end it, so IsInGame and IsPaused are both true here.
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
    // This has to stop the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(player["enemies"].size(), 1u);
    EXPECT_EQ(player["enemies"][0]["name"], "EnemyShip");
    EXPECT_EQ(player["levelObjects"].size(), 2u);
}

}  // namespace
