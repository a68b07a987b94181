// Loot: its kind by a draw in slices of 14 (the last takes the remainder), its fall at
// 11 units per second, and its report once below the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/EnemyS.h"
#include "enemies/LootS.h"
#include "engine/core/ScriptedRandom.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec3;
using Loot = LootS::LootTypes;
using Modes = GameS::GameModes;
using test::HazardScene;

// The slice is r / 14, held at 6: 97 / 14 is 6, while 98 and 99 would give 7 and are taken into
// WeaponTriple. That slice therefore has sixteen values.
TEST(LootS, KindBySlicesOfFourteenTheLastTakingTheRemainder) {
    const std::pair<int, Loot> cases[] = {
        {0, Loot::WeaponDefault},     {13, Loot::WeaponDefault},     {14, Loot::WeaponDouble},
        {27, Loot::WeaponDouble},     {28, Loot::WeaponLaserBeam},   {41, Loot::WeaponLaserBeam},
        {42, Loot::WeaponLaserPulse}, {55, Loot::WeaponLaserPulse},  {56, Loot::WeaponRocketAuto},
        {69, Loot::WeaponRocketAuto}, {70, Loot::WeaponRocketSalvo}, {83, Loot::WeaponRocketSalvo},
        {84, Loot::WeaponTriple},     {97, Loot::WeaponTriple},      {98, Loot::WeaponTriple},
        {99, Loot::WeaponTriple}};
    HazardScene s;
    for (auto [r, kind] : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        // The kind is drawn while the loot is placed, so the script must be ready before.
        s.Random().Expect(D::Int(0, 100, r));
        LootS* loot = s.PlaceLoot({0, 20, 0});
        EXPECT_EQ(loot->LootType(), kind);
        // Exactly the look of the drawn kind may be active; every other child has to be off.
        for (eng::Object* look : loot->GetObject().Children())
            EXPECT_EQ(look->ActiveSelf(), look->Name() == LootS::ChildName(kind)) << look->Name();
        eng::Destroy(&loot->GetObject());
    }
}

// The harness finds a kind by its member name and the look by its child name: each kind
// has its own of both, and a number of no kind reads as the number.
TEST(LootS, EveryKindHasItsOwnMemberNameAndLook) {
    const std::pair<Loot, const char*> names[] = {
        {Loot::WeaponDefault, "WeaponDefault"},        {Loot::WeaponDouble, "WeaponDouble"},
        {Loot::WeaponTriple, "WeaponTriple"},          {Loot::WeaponLaserBeam, "WeaponLaserBeam"},
        {Loot::WeaponLaserPulse, "WeaponLaserPulse"},  {Loot::WeaponRocketAuto, "WeaponRocketAuto"},
        {Loot::WeaponRocketSalvo, "WeaponRocketSalvo"}};
    std::vector<std::string> looks;
    for (auto [kind, name] : names) {
        EXPECT_EQ(LootS::TypeName(kind), name);
        looks.emplace_back(LootS::ChildName(kind));
        EXPECT_FALSE(looks.back().empty()) << name;
    }
    // Sorting brings equal names side by side, so adjacent_find reports any look shared by two
    // kinds.
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(std::adjacent_find(looks.begin(), looks.end()), looks.end());
    // 7 is one past the seven kinds, so the name falls back to the number as text.
    EXPECT_EQ(LootS::TypeName(Loot(7)), "7");
    EXPECT_STREQ(LootS::ChildName(Loot(-1)), "");
}

TEST(LootS, DroppedLootFallsAtElevenPerSecondHoldsWhilePausedAndIsReportedBelow) {
    for (Modes mode : {Modes::Relax, Modes::Challenge}) {
        SCOPED_TRACE(GameS::ModeName(mode));
        HazardScene s({.mode = mode});
        PlayerS& ship = s.Player();
        // Gives the director a template to drop; the draw of 0.8 below then makes it drop one.
        ship.Director()->Loot = &s.loot;
        // The enemy stands low in the field, so the loot has only a short way to fall before it
        // leaves.
        EnemyS* enemy = s.PlaceEnemy({2, -35, 0}, 0);
        s.Step();
        // The director drops loot (v > 0.7), the loot draws its kind, then the explosion.
        s.Random().Expect({D::Value(0.8), D::Int(0, 100, 84), D::Value(0.9)});
        s.mini.Touch(s.PlayerShot({0, 0, 0}), HazardScene::ModelOf(enemy->GetObject()));
        s.Step();
        ASSERT_EQ(ship.LevelObjects().size(), 1u);
        eng::Ref<eng::Object> loot = ship.LevelObjects().front();
        ASSERT_TRUE(loot);
        EXPECT_EQ(loot->Get<LootS>()->LootType(), Loot::WeaponTriple);
        EXPECT_TRUE(loot->FindChild("TripleBall")->ActiveSelf());

        // Eight frames at 0.025 s and 11 units per second make 2.2 units, in both modes.
        const float y0 = loot->Position().y;
        s.Step(8);
        EXPECT_NEAR(loot->Position().y, y0 - 8 * 11 * test::MiniScene::kDt, 1e-4f);
        EXPECT_EQ(loot->Position().x, 2.0f);

        s.Pause();
        const Vec3 held = loot->Position();
        // Unheld, the loot would fall 11 units in this second.
        s.StepSeconds(1);
        ASSERT_TRUE(loot);
        EXPECT_EQ(loot->Position(), held);
        s.Resume();

        // The loop tests the Ref before the position, because the loot can vanish during a step.
        // It also stops when the loot is below the bound but still alive, and the next check then
        // fails instead of the loop running on.
        const float minY = s.Game().GameMinY();
        while (loot && loot->Position().y >= minY) s.Step();
        EXPECT_FALSE(loot) << "destroyed in the frame it went below";
        EXPECT_TRUE(ship.LevelObjects().empty()) << "LootDestroyed unlisted it";
    }
}

}  // namespace
