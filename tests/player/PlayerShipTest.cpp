// The ship itself: creation, following the pointer, contacts, death, continue and
// restart.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "enemies/LootS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"
#include "support/MiniScene.h"
#include "ui/UIScript.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec3;
using Modes = GameS::GameModes;
using Weapons = WeaponBaseS::WeaponTypes;
using test::MiniScene;

// Compares axis by axis, so a failure names the axis that is off. The default tolerance covers
// float rounding of a single move. Tests that add up many frames pass a wider 1e-3.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// gtest builds a new fixture for each test, so every test has its own scene. The ship exists only
// once Start has run.
class ShipTest : public ::testing::Test {
protected:
    // Creating the ship consumes random draws. A test that scripts the look calls Expect before
    // Start; a test that scripts a later event, such as the explosion, calls it after.
    void Start(Modes mode = Modes::Challenge) { ship = mini.StartGame(mode); }
    eng::Object& Ship() const { return ship->GetObject(); }
    // A deadly contact, delivered in the next frame.
    void Kill() {
        // Touch alone changes nothing yet; the Step after it delivers the contact. Death is not
        // asserted here, because tests also call this on a ship that is already dead or shielded
        // and expect no effect.
        mini.Touch(&Ship(), mini.scene.CreateObject("WallTest"));
        mini.Step();
    }
    // The screen point whose finger puts the ship's target at `target`.
    eng::Vec2 FingerFor(Vec3 target) const { return mini.ScreenOf(target - Vec3{0, 7, 0}); }

    MiniScene mini;
    // A plain pointer that does not notice destruction. Once a death in hardcore has removed the
    // ship it must not be used any more; take an eng::Ref beforehand to check for that.
    PlayerS* ship = nullptr;
};

// The draws are queued before Start because creation itself consumes them, in exactly this order.
TEST_F(ShipTest, CreationShowsTheLevelAndArmsTheSingleBallWithADrawnLook) {
    // Effect draw 50 of 0..99 with three effects: element 1. Then two bright colours.
    mini.Random().Expect({D::Int(0, 100, 50), D::Value(0.1), D::Int(1, 254, 100), D::Value(0.9),
                          D::Value(0.5), D::Int(1, 254, 7), D::Value(0.2)});
    // Set before the ship is created, because the ship's level-begin score is expected to equal
    // the score at that time.
    mini.Game()->SetScore(0);
    Start();
    EXPECT_EQ(PlayerS::Instance(), ship);
    EXPECT_EQ(ship->CurrentWeaponType(), Weapons::WeaponBlastBall);
    EXPECT_EQ(ship->CurrentWeapon(), &mini.blastBall);
    EXPECT_EQ(ship->CurrentWeaponVfx(), &mini.vfx1);
    // The first colour comes from the draws 0.1, 100, 0.9: red takes 100/255 and blue is full. The
    // second comes from 0.5, 7, 0.2: blue takes 7/255 and red is full.
    EXPECT_EQ(ship->CurrentWeaponColors(),
              (std::vector<eng::Color>{{100 / 255.0f, 0, 1}, {1, 0, 7 / 255.0f}}));
    EXPECT_EQ(ship->LevelBeginScore(), 0);
    EXPECT_TRUE(MiniScene::IsActive(mini.textLevel));
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 1");
    // The level caption stays for 3 seconds and then goes by itself.
    mini.StepSeconds(3);
    EXPECT_FALSE(MiniScene::IsActive(mini.textLevel));
    EXPECT_EQ(MiniScene::LabelOf(mini.textScore), "Score: 0");
}

// ---- Following the pointer ----

struct MoveCase {
    // Also used as the suffix of the gtest test name, so it has to be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    Vec3 target;    // where the finger asks the ship to go
    Vec3 expected;  // where the ship is after one frame of 0.02 s
};

// gtest finds this by argument-dependent lookup when it prints a parameter. Without it a failing
// case would be shown as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// ShipTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ShipMoves : public ShipTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ShipMoves, AtMost111UnitsPerSecondAndNotAboveTheTopLine) {
    Start();
    const MoveCase& c = GetParam();
    // All expected positions in the table are worked out from this start, so it is checked before
    // the finger goes down.
    ExpectNear(Ship().Position(), {0, -30, 0});
    // The ship flies 7 units above the finger, so FingerFor subtracts 7 in y. For the target (0,
    // 0, 0) the finger is at the world point (0, -7, 0).
    eng::Input::TouchDown(1, FingerFor(c.target));
    // The frame length is given outright because the table's numbers hold for 0.02 s only.
    mini.scene.Step(0.02f);
    ExpectNear(Ship().Position(), c.expected);
}

// FarDiagonal: from (0, -30) to (18, -6) is (18, 24), 30 units long, so the direction is (0.6,
// 0.8). One frame of 2.22 units then ends at (1.332, -28.224).
INSTANTIATE_TEST_SUITE_P(
    Table, ShipMoves,
    ::testing::Values(
        // 111 × 0.02 = 2.22 units in the frame, straight at the target.
        MoveCase{"FarAway", {0, 0, 0}, {0, -27.78f, 0}},
        MoveCase{"FarDiagonal", {18, -6, 0}, {2.22f * 0.6f, -30 + 2.22f * 0.8f, 0}},
        // Within reach: exactly on the target, no overshoot.
        MoveCase{"OneUnit", {1, -30, 0}, {1, -30, 0}},
        // Up to GameMaxY − 7 = 35 the ship follows; above it, it holds still, sideways too.
        MoveCase{"JustBelowTheTopLine", {0, 34.99f, 0}, {0, -27.78f, 0}},
        MoveCase{"AboveTheTopLine", {1, 35.5f, 0}, {0, -30, 0}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A finger off the field (the black band of a letterboxed screen, a mouse dragged past
// the window's edge) takes the ship to the field's edge and no further: x within
// GameMinX..GameMaxX (±23.625 here), y at least GameMinY + 7 = -35. Above the top line
// the ship still holds still, however far to the side the finger is.
TEST_F(ShipTest, AFingerOffTheFieldTakesTheShipToTheEdgeAndNoFurther) {
    const float edge = mini.Game()->GameMaxX();
    const float bottom = mini.Game()->GameMinY() + 7;
    struct Case {
        const char* name;
        Vec3 target;    // where the finger asks the ship to go
        Vec3 expected;  // where the ship is after two seconds
    };
    // The axes are limited separately: a target of (5, -60) keeps its x of 5 and only y is raised
    // to -35. In the last case y = 36 is above the line at 35, so the ship does not even move
    // sideways.
    const Case cases[] = {
        {"below the field", {5, -60, 0}, {5, bottom, 0}},
        {"left of the field", {-40, -10, 0}, {-edge, -10, 0}},
        {"right of the field", {60, 20, 0}, {edge, 20, 0}},
        {"below and left, far", {-500, -900, 0}, {-edge, bottom, 0}},
        {"on the bottom line", {0, bottom, 0}, {0, bottom, 0}},
        {"beside the field above the top line", {60, 36, 0}, {0, -30, 0}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ship goes back to the start and the previous finger is cleared, so no case depends
        // on the one before. The last case needs this most, since it expects the ship to stay
        // where it was put.
        Ship().SetPosition({0, -30, 0});
        eng::Input::Reset();
        eng::Input::TouchDown(1, FingerFor(c.target));
        // 100 frames of 0.02 s allow 222 units of travel. The farthest end point here is about 55
        // units away, so the ship has come to rest when it is checked.
        for (int i = 0; i < 100; ++i) mini.scene.Step(0.02f);
        ExpectNear(Ship().Position(), c.expected, 1e-3f);
    }
}

TEST_F(ShipTest, OnlyTheFirstFingerSteersAndNotFromAControl) {
    Start();
    // ButtonMenu covers screen pixels 0..100 in the bottom-left corner.
    const eng::Vec2 onButton{50, 50};
    const eng::Vec2 onField = FingerFor({0, -20, 0});
    // If the button were hidden, a touch at (50, 50) would not be on a control and the first half
    // would test something else.
    ASSERT_TRUE(MiniScene::IsActive(mini.buttonMenu));

    // The first finger is on the button, so it does not steer, and the second finger does not take
    // over even though it is on the field.
    eng::Input::TouchDown(1, onButton);
    eng::Input::TouchDown(2, onField);
    mini.Step(5);
    ExpectNear(Ship().Position(), {0, -30, 0});

    // The same two places in the opposite order. Now the first finger is on the field and steers,
    // and the later one on the button does not disturb it.
    eng::Input::Reset();
    eng::Input::TouchDown(3, onField);
    eng::Input::TouchDown(4, onButton);
    mini.Step(10);
    ExpectNear(Ship().Position(), {0, -20, 0}, 1e-3f);
}

TEST_F(ShipTest, HeldMouseSteersButNotOverAControlAndReleaseStops) {
    Start();
    eng::Input::SetMouse({50, 50}, true);  // over ButtonMenu
    mini.Step(5);
    ExpectNear(Ship().Position(), {0, -30, 0});

    eng::Input::SetMouse(FingerFor({0, 0, 0}), true);
    mini.Step();
    // One frame covers only a small part of the 30 units to the target, so the ship is still under
    // way. If releasing the button did not stop it, y would go on growing in the next frames.
    const float y = Ship().Position().y;
    EXPECT_GT(y, -30);
    eng::Input::SetMouse(FingerFor({0, 0, 0}), false);
    mini.Step(5);
    EXPECT_FLOAT_EQ(Ship().Position().y, y);
}

// ---- Contacts ----

TEST_F(ShipTest, ContactsByNamePrefix) {
    // The match is on the start of the name and is case-sensitive: "WallStatic" kills, "wall" does
    // not.
    struct {
        const char* name;
        bool deadly;
    } const cases[] = {{"WallStatic", true},   {"EnemyHull", true}, {"BossCore", true},
                       {"AsteroidRock", true}, {"Planet", false},   {"wall", false}};
    for (const auto& c : cases) {
        // A new scene for each name, because a death pauses the game and would spoil the next
        // case.
        MiniScene m;
        PlayerS* p = m.StartGame(Modes::Challenge);
        m.Touch(&p->GetObject(), m.scene.CreateObject(c.name));
        m.Step();
        EXPECT_EQ(p->IsDead(), c.deadly) << c.name;
        EXPECT_EQ(m.Game()->IsPaused, c.deadly) << c.name;
    }
}

// Round 0 takes the loot while the ship is dead and the game paused, round 1 behind the shield.
// The kinds differ so that the second pickup also shows as a change of weapon.
TEST_F(ShipTest, LootIsTakenAlsoWhileDeadOrShielded) {
    Start();
    for (int round = 0; round < 2; ++round) {
        Kill();
        if (round == 1) {
            ship->ContinueLevel();
            mini.Step();
            ASSERT_TRUE(ship->IsShieldActive());
        }
        eng::Object* loot = mini.scene.Instantiate(mini.loot, Ship().Position(), {});
        const auto kind =
            round == 0 ? LootS::LootTypes::WeaponLaserPulse : LootS::LootTypes::WeaponRocketAuto;
        loot->Get<LootS>()->SetLootTypeForTest(kind);
        // The reference turns false when the object is destroyed, which a plain pointer could not
        // show.
        eng::Ref<eng::Object> ref = loot;
        mini.Touch(&Ship(), loot);
        mini.Step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(ship->CurrentWeaponType(),
                  round == 0 ? Weapons::WeaponLaserPulse : Weapons::WeaponRocketAuto);
        if (round == 0) {
            ship->ContinueLevel();
            // The shield lasts 2 seconds. If it were still up, the Kill of the next round would
            // have no effect and there would be no death to continue from.
            mini.StepSeconds(2.5);  // the shield is down again
        }
    }
}

// ---- Death ----

TEST_F(ShipTest, DeathExplodesOnceHidesTheShipAndShowsThePanelAfterTwoSeconds) {
    Start();
    // Queued after Start, whose own draws would otherwise meet this value first.
    mini.Random().Expect(D::Value(0.7));  // above 0.5: the first explosion
    Kill();
    EXPECT_TRUE(ship->IsDead());
    EXPECT_TRUE(mini.Game()->IsPaused);
    EXPECT_EQ(mini.CountNamed("Explosion0"), 1);
    EXPECT_EQ(mini.CountNamed("Explosion1"), 0);
    EXPECT_FALSE(MiniScene::IsActive(Ship().Child(0)));
    EXPECT_FALSE(MiniScene::IsActive(Ship().Child(1)));
    EXPECT_TRUE(Ship().ActiveSelf()) << "the root and its collider stay";
    EXPECT_FALSE(MiniScene::IsActive(mini.buttonMenu));
    EXPECT_TRUE(MiniScene::IsActive(mini.textLevel));
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "YOU DIED (F)");

    Kill();  // a second deadly contact while dead does nothing
    // The shorter name counts both kinds of explosion, so a second one of either kind would be
    // noticed.
    EXPECT_EQ(mini.CountNamed("Explosion"), 1);

    // The second Kill has used up one frame of 0.025 s, so this ends about 1.925 s after the death
    // and the next step passes the 2 seconds.
    mini.StepSeconds(1.9);
    EXPECT_FALSE(MiniScene::IsActive(mini.panelOnDead));
    mini.StepSeconds(0.1);
    EXPECT_TRUE(MiniScene::IsActive(mini.panelOnDead));
    mini.StepSeconds(1);
    EXPECT_FALSE(MiniScene::IsActive(mini.textLevel)) << "the caption stays 3 s";
    mini.StepSeconds(5);
    EXPECT_TRUE(mini.Game()->IsPaused) << "until the player chooses";
    EXPECT_TRUE(ship->IsDead());
}

TEST_F(ShipTest, DrawOfExactlyOneHalfGivesTheSecondExplosion) {
    Start();
    // The comparison is strict: 0.5 is not above 0.5, so the second explosion is taken.
    mini.Random().Expect(D::Value(0.5));
    Kill();
    EXPECT_EQ(mini.CountNamed("Explosion1"), 1);
    EXPECT_EQ(mini.CountNamed("Explosion0"), 0);
}

TEST_F(ShipTest, DeathInHardcoreEndsTheGameAfterTwoSeconds) {
    Start(Modes::Hardore);
    mini.StepSeconds(5.1);  // an enemy, an asteroid and a wall are in play
    // These stop the test before the [0] below could index an empty list.
    ASSERT_FALSE(ship->Enemies().empty());
    ASSERT_FALSE(ship->LevelObjects().empty());
    eng::Ref<eng::Object> enemy = ship->Enemies()[0];
    eng::Ref<eng::Object> wall = ship->LevelObjects()[0];
    eng::Ref<eng::Object> shipRef = &Ship();
    // Switched on by hand so that its being hidden at the end of the game can be seen.
    mini.bossHealth->SetActive(true);
    mini.Game()->SetScore(700);

    Kill();
    mini.StepSeconds(1.9);
    EXPECT_TRUE(shipRef);
    mini.StepSeconds(0.1);
    EXPECT_FALSE(shipRef);
    EXPECT_FALSE(enemy);
    EXPECT_FALSE(wall);
    EXPECT_FALSE(mini.bossHealth->ActiveSelf());
    EXPECT_TRUE(MiniScene::IsActive(mini.panelMenu));
    EXPECT_FALSE(MiniScene::IsActive(mini.panelOnDead));
    EXPECT_FALSE(MiniScene::IsActive(mini.buttonMenu));
    EXPECT_FALSE(MiniScene::IsActive(mini.textScore));
    EXPECT_FALSE(mini.Game()->IsInGame);
    EXPECT_FALSE(mini.Game()->IsPaused);
    EXPECT_EQ(eng::PreferenceStore::Instance().GetInt("HighscoreHardcore"), 700);
    // The ship is gone and no longer registered, so from here on the fixture's pointer must not be
    // followed.
    EXPECT_EQ(PlayerS::Instance(), nullptr);
}

// ---- Continue and restart ----

TEST_F(ShipTest, ContinueBringsTheShipBackWhereItDiedBehindATwoSecondShield) {
    Start();
    mini.StepSeconds(0.5);
    const Vec3 where = Ship().Position();
    // Continuing keeps the score as it is, unlike a restart, which goes back to the score at the
    // level's beginning.
    mini.Game()->SetScore(300);
    Kill();
    mini.StepSeconds(2);
    ship->ContinueLevel();
    EXPECT_FALSE(ship->IsDead());
    EXPECT_TRUE(ship->IsShieldActive());
    EXPECT_FALSE(mini.Game()->IsPaused);
    EXPECT_TRUE(MiniScene::IsActive(Ship().Child(0)));
    EXPECT_TRUE(MiniScene::IsActive(ship->Shield.get()));
    ExpectNear(Ship().Position(), where);
    EXPECT_EQ(mini.Game()->Score(), 300);

    // The shield is tried just before its end: 1.9 s plus the frame inside Kill is still under 2
    // s, and the following 0.1 s takes it past.
    mini.StepSeconds(1.9);
    Kill();
    EXPECT_FALSE(ship->IsDead()) << "the shield holds";
    mini.StepSeconds(0.1);
    EXPECT_FALSE(ship->IsShieldActive());
    EXPECT_FALSE(MiniScene::IsActive(ship->Shield.get()));
    Kill();
    EXPECT_TRUE(ship->IsDead());
}

TEST_F(ShipTest, SkippedVideoContinuesAtOnceAndHidesThePanel) {
    Start();
    mini.Game()->TEST_SKIP_AD_VIDEO = true;
    Kill();
    mini.StepSeconds(2);
    ASSERT_TRUE(MiniScene::IsActive(mini.panelOnDead));
    // With the skip flag set the ship continues inside this call, which is why no frame is stepped
    // before the checks.
    mini.Game()->ShowVideoAd();
    EXPECT_FALSE(ship->IsDead());
    EXPECT_TRUE(ship->IsShieldActive());
    EXPECT_FALSE(MiniScene::IsActive(mini.panelOnDead));
    EXPECT_TRUE(MiniScene::IsActive(mini.buttonMenu));
}

TEST_F(ShipTest, ContinueOrRestartWithoutADeathOnlyLogs) {
    Start();
    // Pauses the game without a death. Continuing or restarting must not lift a pause that belongs
    // to the menu.
    mini.Ui()->OnBtnMenuClick();  // paused behind the menu
    ASSERT_TRUE(mini.Game()->IsPaused);
    // Created before the two calls so that their messages are captured.
    test::LogCapture log;
    ship->ContinueLevel();
    ship->RestartLevel();
    mini.Step();
    EXPECT_TRUE(log.Contains("ContinueLevel: the ship is not dead"));
    EXPECT_TRUE(log.Contains("RestartLevel: the ship is not dead"));
    EXPECT_TRUE(mini.Game()->IsPaused) << "the menu's pause stays";
    EXPECT_FALSE(ship->IsShieldActive());
}

TEST_F(ShipTest, RestartPutsTheShipAtTheStartWithSingleBallsAndTheLevelsScore) {
    Start();
    mini.StepSeconds(6.1);  // two enemies placed
    ASSERT_EQ(ship->EnemiesSpawnedCount(), 2);
    auto loot = mini.scene.Instantiate(mini.loot, {}, {});
    loot->Get<LootS>()->SetLootTypeForTest(LootS::LootTypes::WeaponLaserBeam);
    ship->TakeLootForTest(loot);
    // Saved after the loot was taken: a restart gives back the single ball but keeps the colours
    // and effect the ship has at that time.
    const auto colors = ship->CurrentWeaponColors();
    const auto vfx = ship->CurrentWeaponVfx();
    // Away from the start, so that the return to (0, -30) is visible.
    Ship().SetPosition({10, 5, 0});
    mini.Game()->SetScore(450);
    eng::Ref<eng::Object> enemy = ship->Enemies()[0];
    Kill();
    mini.StepSeconds(2);

    ship->RestartLevel();
    EXPECT_FALSE(mini.Game()->IsPaused);
    EXPECT_FALSE(ship->IsDead());
    ExpectNear(Ship().Position(), {0, -30, 0});
    EXPECT_EQ(ship->CurrentWeaponType(), Weapons::WeaponBlastBall);
    EXPECT_EQ(ship->CurrentWeapon(), &mini.blastBall);
    EXPECT_EQ(ship->CurrentWeaponColors(), colors);
    EXPECT_EQ(ship->CurrentWeaponVfx(), vfx);
    EXPECT_TRUE(MiniScene::IsActive(Ship().Child(0)));
    EXPECT_EQ(MiniScene::LabelOf(mini.textLevel), "Level 1");
    // The old enemy is checked only after one more frame has run.
    mini.Step();
    EXPECT_FALSE(enemy) << "the level's objects are cleared";
    EXPECT_TRUE(ship->Enemies().empty());

    // Counts and score go back only after the 3-second caption.
    mini.StepSeconds(2.9);
    // With the frame stepped above, 2.925 s have passed since the restart, so the old score still
    // stands. The next 0.1 s passes the 3 seconds.
    EXPECT_EQ(mini.Game()->Score(), 450);
    mini.StepSeconds(0.1);
    EXPECT_EQ(mini.Game()->Score(), 0);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 0);
    EXPECT_EQ(ship->EnemiesOutCount(), 0);
}

// Does without the fixture because the ship comes from ContinueSavedGame here, not from StartGame.
TEST(ShipContinuedGameTest, RestartOfAContinuedGameReturnsToTheSavedScore) {
    MiniScene mini;
    auto& store = eng::PreferenceStore::Instance();
    // The saved game is read from these preferences, so they have to be written before
    // ContinueSavedGame.
    store.SetInt("LastGameMode", int(Modes::Relax));
    store.SetInt("LastLevel", 1);
    store.SetInt("LastScore", 1200);
    mini.Game()->ContinueSavedGame();
    mini.Step();
    PlayerS* ship = PlayerS::Instance();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->LevelBeginScore(), 1200);
    // Different from the saved 1200, so that going back to it can be told from leaving the score
    // alone.
    mini.Game()->SetScore(1500);
    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("AsteroidX"));
    mini.Step();
    ship->RestartLevel();
    // The score is put back when the restart's 3-second caption ends, not in RestartLevel itself.
    mini.StepSeconds(3);
    EXPECT_EQ(mini.Game()->Score(), 1200);
}

}  // namespace
