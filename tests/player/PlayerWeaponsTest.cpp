// The ship's automatic fire, loot and the rocket salvo.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "enemies/LootS.h"
#include "engine/core/ScriptedRandom.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "support/MiniScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Color;
using Loot = LootS::LootTypes;
using Modes = GameS::GameModes;
using Weapons = WeaponBaseS::WeaponTypes;
using test::MiniScene;

// MiniScene::Shots takes the owner as a plain int.
constexpr int kPlayerShot = int(WeaponBaseS::OwnerTypes::Player);

// Shots of the player made in the last frame: their first frame is still to come.
std::vector<WeaponBaseS*> NewShots(const MiniScene& mini) {
    // A shot counts as new until its first frame has run. Calling this once after each step
    // therefore finds each shot once; calling it twice without a step would give the same shots
    // again.
    std::vector<WeaponBaseS*> fresh;
    for (WeaponBaseS* w : mini.Shots(kPlayerShot))
        if (!w->HasStarted()) fresh.push_back(w);
    return fresh;
}

class WeaponsTest : public ::testing::Test {
protected:
    // The ship fires its first shot while the game starts, so a new shot is already there before a
    // test makes its first step.
    void SetUp() override { ship = mini.StartGame(Modes::Challenge); }
    void TakeLoot(Loot kind) {
        // The loot is handed straight to the ship, without a contact, so no frame passes and the
        // draws it needs happen inside TakeLootForTest.
        eng::Object* loot = mini.scene.Instantiate(mini.loot, {}, {});
        loot->Get<LootS>()->SetLootTypeForTest(kind);
        ship->TakeLootForTest(loot);
    }
    // Steps until the ship fires again (at most 2 s) and returns that shot.
    WeaponBaseS* NextShot() {
        // A frame lasts 0.025 s, so 80 of them make the 2 seconds.
        for (int i = 0; i < 80; ++i) {
            mini.Step();
            // The step comes before the look, so a shot that was new when this was called has
            // started by now and is not returned.
            if (auto fresh = NewShots(mini); !fresh.empty()) return fresh.front();
        }
        // Callers have to check for null before they use the shot.
        return nullptr;
    }

    MiniScene mini;
    PlayerS* ship = nullptr;
};

TEST_F(WeaponsTest, SingleBallsLeaveFivePerSecondWithDamageThreeAndSpeed222) {
    // 0.2 + 0 s apart: shots at 0, 0.2, 0.4, 0.6 and 0.8 s of the first second.
    int shots = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Frame 0 is looked at without a step to catch the shot made at the start. The 39 steps
        // after it reach 0.975 s, just short of the sixth shot.
        if (frame > 0) mini.Step();
        for (WeaponBaseS* w : NewShots(mini)) {
            ++shots;
            EXPECT_EQ(w->GetObject().Name(), "WeaponBlastBall");
            EXPECT_EQ(w->AmmoSpeed(), 222);
            EXPECT_FLOAT_EQ(w->Damage, 3.0f);
            EXPECT_EQ(w->AmmoVfxPrefab(), ship->CurrentWeaponVfx());
            EXPECT_EQ(w->AmmoColors(), ship->CurrentWeaponColors());
            EXPECT_EQ(w->Owner.get(), &ship->GetObject());
        }
    }
    EXPECT_EQ(shots, 5);
    mini.Step();
    EXPECT_EQ(NewShots(mini).size(), 1u) << "the sixth at 1.0 s";
}

TEST_F(WeaponsTest, PausedFiresNothingAndFiresOnTheFirstFrameAfterResuming) {
    // The shot from the start is still new at this point, but the first step below starts it, so
    // it is not counted.
    mini.Game()->PauseGame();
    int shots = 0;
    for (int i = 0; i < 40; ++i) {
        mini.Step();
        shots += int(NewShots(mini).size());
    }
    EXPECT_EQ(shots, 0);
    mini.Game()->ResumeGame();
    mini.Step();
    EXPECT_EQ(NewShots(mini).size(), 1u);
}

TEST_F(WeaponsTest, DeadShipInARunningGameFiresNothingAndLooksEverySecond) {
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("EnemyRam"));
    mini.StepSeconds(0.5);      // paused: the routine looks every frame
    // Resumed directly, without ContinueLevel, to get a running game with a dead ship. While the
    // game is paused the routine looks every frame and the one-second wait would not begin.
    mini.Game()->ResumeGame();  // running, but the ship is dead
    mini.Step();                // the routine sees it dead: it looks again in 1 s
    int shots = 0;
    // 20 frames dead and 19 alive make 39, or 0.975 s of the routine's wait. The 40th frame
    // completes the second and brings the shot.
    for (int i = 0; i < 20; ++i) {
        mini.Step();
        shots += int(NewShots(mini).size());
    }
    ship->ContinueLevel();
    for (int i = 0; i < 19; ++i) {
        mini.Step();
        shots += int(NewShots(mini).size());
    }
    EXPECT_EQ(shots, 0) << "alive again, but the routine still waits its second";
    mini.Step();
    EXPECT_EQ(NewShots(mini).size(), 1u);
}

// ---- Loot ----

struct LootCase {
    Loot loot;
    Weapons weapon;
    // A pointer to a member, because the table is built before any MiniScene exists. The test
    // applies it to its own scene with mini.*.
    const eng::Template MiniScene::*weaponTemplate;
    std::vector<eng::ScriptedDraw> draws;  // what the loot draws, in order
    std::vector<Color> colors;             // the colours afterwards; empty: unchanged
    const eng::Template MiniScene::*vfx;   // the effect afterwards; null: unchanged
    int speed;
    // True for the ball weapons; the laser and rocket cases expect a shot without an effect even
    // though the ship keeps the one it had.
    bool shotHasVfx;
    float damage;
};

void PrintTo(const LootCase& c, std::ostream* os) {
    *os << "loot " << int(c.loot);
}

class LootTable : public WeaponsTest, public ::testing::WithParamInterface<LootCase> {};

TEST_P(LootTable, ChangesWeaponLookAndTheNextShot) {
    const LootCase& c = GetParam();
    // Kept for the cases that leave the look as it was, marked in the table by empty colours or a
    // null effect.
    const auto colorsBefore = ship->CurrentWeaponColors();
    const auto vfxBefore = ship->CurrentWeaponVfx();
    eng::Object* loot = mini.scene.Instantiate(mini.loot, {}, {});
    loot->Get<LootS>()->SetLootTypeForTest(c.loot);
    eng::Ref<eng::Object> lootRef = loot;
    for (const eng::ScriptedDraw& d : c.draws) mini.Random().Expect(d);
    ship->TakeLootForTest(loot);
    // Nothing left over means the loot made all the draws listed, and made them at once, since no
    // frame has run yet.
    EXPECT_EQ(mini.Random().Remaining(), 0u) << "draws as given";

    EXPECT_EQ(ship->CurrentWeaponType(), c.weapon);
    EXPECT_EQ(ship->CurrentWeapon(), &(mini.*c.weaponTemplate));
    EXPECT_EQ(ship->CurrentWeaponColors(), c.colors.empty() ? colorsBefore : c.colors);
    EXPECT_EQ(ship->CurrentWeaponVfx(), c.vfx ? &(mini.*c.vfx) : vfxBefore);
    mini.Step();
    EXPECT_FALSE(lootRef) << "the loot is used up";

    // The shot made before the loot was taken has started in the step above, so this one comes
    // from the new weapon.
    WeaponBaseS* shot = NextShot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetObject().Name(), (mini.*c.weaponTemplate).name);
    EXPECT_EQ(shot->AmmoSpeed(), c.speed);
    EXPECT_FLOAT_EQ(shot->Damage, c.damage);
    EXPECT_EQ(shot->AmmoVfxPrefab(), c.shotHasVfx ? ship->CurrentWeaponVfx() : nullptr);
    EXPECT_EQ(shot->AmmoColors(), ship->CurrentWeaponColors());
}

// Draws: a ball effect (70 of 0..99: element 2), then two bright colours of three draws
// each (v, n, w); an ordinary colour takes three whole numbers 55..243.
const std::vector<eng::ScriptedDraw> kBallDraws{
    D::Int(0, 100, 70), D::Value(0.1),     D::Int(1, 254, 100), D::Value(0.9),
    D::Value(0.5),      D::Int(1, 254, 7), D::Value(0.2)};
// The first draw of a colour picks the channel that takes the whole number, and the last picks
// which of the other two is full. So 0.1, 100, 0.9 gives (100/255, 0, 1), and 0.5, 7, 0.2 gives
// (1, 0, 7/255).
const std::vector<Color> kBallColors{{100 / 255.0f, 0, 1}, {1, 0, 7 / 255.0f}};

// The ball weapons draw an effect and two bright colours, the beam two ordinary colours, the pulse
// a single bright one, and the automatic rocket nothing at all. The pulse's 0.9, 50, 0.7 puts
// 50/255 in green and makes blue full. The damages of the balls are 3/1, 3/2 and 3/3.
INSTANTIATE_TEST_SUITE_P(
    Table, LootTable,
    ::testing::Values(
        LootCase{Loot::WeaponDefault, Weapons::WeaponBlastBall, &MiniScene::blastBall, kBallDraws,
                 kBallColors, &MiniScene::vfx2, 222, true, 3.0f},
        LootCase{Loot::WeaponDouble, Weapons::WeaponDouble, &MiniScene::doubleBall, kBallDraws,
                 kBallColors, &MiniScene::vfx2, 144, true, 1.5f},
        LootCase{Loot::WeaponTriple, Weapons::WeaponTriple, &MiniScene::tripleBall, kBallDraws,
                 kBallColors, &MiniScene::vfx2, 144, true, 1.0f},
        LootCase{
            Loot::WeaponLaserBeam,
            Weapons::WeaponLaserBeam,
            &MiniScene::laserBeam,
            {D::Int(55, 244, 60), D::Int(55, 244, 70), D::Int(55, 244, 80), D::Int(55, 244, 90),
             D::Int(55, 244, 100), D::Int(55, 244, 110)},
            {{60 / 255.0f, 70 / 255.0f, 80 / 255.0f}, {90 / 255.0f, 100 / 255.0f, 110 / 255.0f}},
            nullptr,
            0,
            false,
            6.0f},
        LootCase{Loot::WeaponLaserPulse,
                 Weapons::WeaponLaserPulse,
                 &MiniScene::laserPulse,
                 {D::Value(0.9), D::Int(1, 254, 50), D::Value(0.7)},
                 {{0, 50 / 255.0f, 1}},
                 nullptr,
                 222,
                 false,
                 2.0f},
        LootCase{Loot::WeaponRocketAuto,
                 Weapons::WeaponRocketAuto,
                 &MiniScene::rocket,
                 {},
                 {},
                 nullptr,
                 55,
                 false,
                 3.0f},
        // The salvo (with no enemies: no rocket) and an unknown kind leave the weapon.
        LootCase{Loot::WeaponRocketSalvo,
                 Weapons::WeaponBlastBall,
                 &MiniScene::blastBall,
                 {},
                 {},
                 nullptr,
                 222,
                 true,
                 3.0f},
        LootCase{Loot(9),
                 Weapons::WeaponBlastBall,
                 &MiniScene::blastBall,
                 {},
                 {},
                 nullptr,
                 222,
                 true,
                 3.0f}));

TEST_F(WeaponsTest, SameKindAgainDrawsANewLook) {
    TakeLoot(Loot::WeaponTriple);
    // Queued after the first pickup, so that the second one consumes it. The effect draw of 10
    // lies in 0..32, which gives element 0.
    mini.Random().Expect({D::Int(0, 100, 10), D::Value(0.5), D::Int(1, 254, 20), D::Value(0.9),
                          D::Value(0.9), D::Int(1, 254, 30),
                          D::Value(0.1)});  // element 0, two new colours
    TakeLoot(Loot::WeaponTriple);
    EXPECT_EQ(ship->CurrentWeaponType(), Weapons::WeaponTriple);
    EXPECT_EQ(ship->CurrentWeaponVfx(), &mini.vfx0);
    EXPECT_EQ(ship->CurrentWeaponColors(),
              (std::vector<Color>{{0, 1, 20 / 255.0f}, {1, 30 / 255.0f, 0}}));
}

// With three effects a slice is 100 / 3 = 33 wide in whole numbers, and the element is the draw
// divided by 33: 32 gives 0, 33 gives 1, 66 gives 2. For 99 that would be 3, past the end, so
// element 0 is used.
TEST_F(WeaponsTest, BallEffectSlicesOfTheDrawWithThreeEffects) {
    struct {
        int draw;
        const eng::Template MiniScene::*vfx;
    } const cases[] = {{0, &MiniScene::vfx0},  {32, &MiniScene::vfx0}, {33, &MiniScene::vfx1},
                       {65, &MiniScene::vfx1}, {66, &MiniScene::vfx2}, {98, &MiniScene::vfx2},
                       {99, &MiniScene::vfx0}};  // past the last slice: element 0
    for (const auto& c : cases) {
        // Only the effect draw is scripted; the colours drawn after it do not matter here.
        mini.Random().Expect(D::Int(0, 100, c.draw));
        TakeLoot(Loot::WeaponDefault);
        EXPECT_EQ(ship->CurrentWeaponVfx(), &(mini.*c.vfx)) << c.draw;
    }
}

TEST_F(WeaponsTest, SalvoSendsOneRocketPerEntryStaleOnesIncluded) {
    ship->SetTestLevel(true);
    while (ship->Enemies().size() < 5) mini.StepSeconds(1);
    // The addresses are copied while all the enemies are alive, because the entry of a destroyed
    // one gives null afterwards.
    std::vector<eng::Object*> enemies;
    for (const auto& e : ship->Enemies()) enemies.push_back(e.get());
    eng::Destroy(enemies[1]);  // gone without a hit: stale entries stay in the list
    eng::Destroy(enemies[3]);
    mini.Step();
    // Still five entries although two enemies are gone, which is what the salvo has to cope with.
    ASSERT_EQ(ship->Enemies().size(), 5u);

    TakeLoot(Loot::WeaponRocketSalvo);
    EXPECT_EQ(ship->CurrentWeaponType(), Weapons::WeaponBlastBall) << "the weapon stays";
    std::vector<WeaponBaseS*> rockets;
    // Picked out by name, since the ship's ordinary balls are shots of the player too.
    for (WeaponBaseS* w : mini.Shots(kPlayerShot))
        if (w->GetObject().Name() == "WeaponRocketAuto") rockets.push_back(w);
    ASSERT_EQ(rockets.size(), 5u);
    // No frame runs between the pickup and the checks, so the rockets have not moved yet and their
    // position can be compared exactly.
    const eng::Vec3 at = ship->GetObject().Position() + eng::Vec3{0, 2, 0};  // PositionShift
    for (size_t i = 0; i < rockets.size(); ++i) {
        WeaponBaseS* w = rockets[i];
        EXPECT_EQ(w->AmmoSpeed(), 55);
        EXPECT_EQ(w->AmmoVfxPrefab(), nullptr);
        EXPECT_EQ(w->AmmoColors().size(), 2u);
        EXPECT_EQ(w->Owner.get(), &ship->GetObject());
        EXPECT_EQ(w->GetObject().Position(), at);
        // Rocket i belongs to entry i of the list. The rockets for the destroyed enemies 1 and 3
        // have no target, and the old addresses of those two are not used.
        const bool stale = i == 1 || i == 3;
        EXPECT_EQ(w->GetComponent<WeaponRocketAutoS>()->Target().get(),
                  stale ? nullptr : enemies[i]);
    }
    EXPECT_NE(rockets[0]->AmmoColors(), rockets[2]->AmmoColors()) << "each its own colours";
}

}  // namespace
