// The boss in the real scene: placed by the level director after level 3, hit through the
// physics world's contacts by the ship's own shots, and destroyed once.
#include <gtest/gtest.h>

#include "boss/BossS.h"
#include "content/Content.h"
#include "engine/ui/Text.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "support/GameFixture.h"
#include "ui/UIScript.h"

namespace {

using eng::Vec3;
using test::GameFixture;

TEST(BossInGame, ThreeShotsInOneFrameDestroyItOnceForTwoHundredPointsAndLevelFour) {
    GameFixture game;
    PlayerS* ship = game.StartGame(GameS::GameModes::Challenge);
    GameS& g = *game.Game();
    g.SetLevel(3);
    for (int i = ship->EnemiesPerLevel(); i > 0; --i) ship->EnemyIsOut();  // the quota is done
    ASSERT_TRUE(game.RunUntil([&] { return game.Boss() != nullptr; }, 3.5));
    BossS* boss = game.Boss();
    EXPECT_EQ(boss->GetObject().Position(), Vec3(0, 20, 0));
    EXPECT_TRUE(g.IsBossFight);
    game.Step();  // the boss's first frame: model, bar, drift and schedule
    EXPECT_TRUE(g.BossHealth->ActiveSelf());
    eng::Ref<eng::Object> ref = &boss->GetObject();

    // Three of the ship's balls on the boss at once, 100 damage each.
    for (int i = 0; i < 3; ++i) {
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Player;
        shot.owner = &ship->GetObject();
        shot.colors = {eng::Color::White()};
        shot.damage = 100;
        shot.position = boss->GetObject().Position();
        FireShot(game.Scene(), content::Get().WeaponBlastBall, shot);
    }
    ASSERT_TRUE(game.RunUntil([&] { return !ref; }, 0.5)) << "the shots reach it";
    EXPECT_EQ(g.Score(), 200);
    EXPECT_FALSE(g.IsBossFight);
    EXPECT_FALSE(g.BossHealth->ActiveSelf());
    EXPECT_FALSE(g.BossHealthBack->ActiveSelf());
    eng::Object* caption = game.Ui()->TextLevel.get();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->ActiveSelf());
    ASSERT_NE(caption->Get<eng::Text>(), nullptr);
    EXPECT_EQ(caption->Get<eng::Text>()->text, "Level 4");
    game.RunSeconds(3.2);
    EXPECT_EQ(g.Level(), 4) << "one next level";
    EXPECT_EQ(g.Score(), 200);
}

}  // namespace
