// The enemy ship: its model and colours, its effect template, its shots, and how it ends.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyS.h"
#include "enemies/RouteFollowS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Color;
using eng::Vec3;
using Modes = GameS::GameModes;
using Weapons = WeaponBaseS::WeaponTypes;
using test::HazardScene;

// Turns channels of 0 to 255 into the engine's 0 to 1, with full alpha: 60 becomes 60 / 255, about
// 0.235.
Color Channels(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// The newest live enemy-side shot, or null.
WeaponBaseS* NewestShot(const HazardScene& s) {
    // Relies on EnemyShots listing the shots in order of creation, the latest at the back.
    auto shots = s.EnemyShots();
    return shots.empty() ? nullptr : shots.back();
}

// The model number is r / 11 + 2, held at 10: 54 / 11 is 4 and gives EnemyModel6. 88 to 99 all
// give EnemyModel10, which is why the last slice has twelve values.
TEST(EnemyS, ModelIsChosenByElevenValuesPerModelTheLastTwelve) {
    const std::pair<int, const char*> cases[] = {
        {0, "EnemyModel2"},  {10, "EnemyModel2"},  {11, "EnemyModel3"},
        {21, "EnemyModel3"}, {22, "EnemyModel4"},  {54, "EnemyModel6"},
        {87, "EnemyModel9"}, {88, "EnemyModel10"}, {99, "EnemyModel10"}};
    for (auto [r, name] : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        HazardScene s;
        // Speed 0 keeps the ship where it is placed, so the model's position can be compared
        // exactly.
        EnemyS* ship = s.PlaceEnemy({4, 30, 0}, 0);
        EXPECT_EQ(HazardScene::ModelOf(ship->GetObject()), nullptr) << "built on the first frame";
        // The script must wait until the ship is placed: Init makes a draw of the same range for
        // the effect template and would use up this value.
        s.Random().Expect(D::Int(0, 100, r));
        s.Step();
        eng::Object* model = HazardScene::ModelOf(ship->GetObject());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Name(), name);
        EXPECT_EQ(model->Position(), Vec3(4, 30, 0));
        EXPECT_NEAR(test::AngleZ(*model), 180.0f, 1e-3f) << "the ship's own rotation";
    }
}

TEST(EnemyS, EachPartGetsItsOwnColourAndTheEngineFlamesShareOne) {
    HazardScene s;
    EnemyS* ship = s.PlaceEnemy({0, 30, 0}, 0);
    // Ten draws in a fixed order: the model, then red, green and blue for each of the two parts,
    // then one triple for the flames. A further draw in between would shift the colours after it.
    s.Random().Expect({D::Int(0, 100, 0), D::Int(55, 244, 60), D::Int(55, 244, 70),
                       D::Int(55, 244, 80), D::Int(55, 244, 90), D::Int(55, 244, 100),
                       D::Int(55, 244, 110), D::Int(55, 244, 120), D::Int(55, 244, 130),
                       D::Int(55, 244, 140)});
    s.Step();
    eng::Object* model = HazardScene::ModelOf(ship->GetObject());
    ASSERT_NE(model, nullptr);
    const Color parts[] = {Channels(60, 70, 80), Channels(90, 100, 110)};
    for (int i = 0; i < HazardScene::kShipParts; ++i) {
        const eng::Material& m = model->Child(0)->Child(i)->Get<eng::MeshRenderer>()->GetMaterial();
        EXPECT_EQ(m.color, parts[i]) << "part " << i;
        EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f) << "part " << i;
    }
    for (const char* flame : {"EngineFlame0", "EngineFlame1"})
        EXPECT_EQ(model->FindChild(flame)->Get<eng::ParticleSystem>()->main.startColor,
                  Channels(120, 130, 140))
            << flame;
    EXPECT_EQ(model->FindChild("Exhaust")->Get<eng::ParticleSystem>()->main.startColor,
              Color::White())
        << "only children named EngineFlame... take the flame colour";
}

// The template index is r / 33, so 32 still gives the first and 33 the second. 99 / 33 is 3, past
// the last template, and leaves the ship without an effect.
TEST(EnemyS, EffectTemplateBySliceOfThirtyThreeAndNoneForNinetyNine) {
    HazardScene s;
    const eng::Template* vfx[] = {&s.mini.vfx0, &s.mini.vfx1, &s.mini.vfx2};
    const std::pair<int, const eng::Template*> cases[] = {{0, vfx[0]},  {32, vfx[0]}, {33, vfx[1]},
                                                          {65, vfx[1]}, {66, vfx[2]}, {98, vfx[2]},
                                                          {99, nullptr}};
    for (auto [r, expected] : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        // Here the script comes before the ship is placed, because the effect is drawn inside
        // Init.
        s.Random().Expect(D::Int(0, 100, r));
        EnemyS* ship = s.PlaceEnemy({-5, 35, 0}, 0);
        EXPECT_EQ(ship->CurrentVfx(), expected);
        // The first shot leaves inside Init, at the creation position, with that effect.
        WeaponBaseS* shot = NewestShot(s);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->Owner.get(), &ship->GetObject());
        EXPECT_EQ(shot->GetObject().Position(), Vec3(-5, 35, 0));
        EXPECT_EQ(shot->AmmoVfxPrefab(), expected);
        EXPECT_EQ(shot->AmmoColors(), ship->AmmoColors());
        EXPECT_EQ(ship->AmmoColors().size(), 2u);
        // Only the ship is destroyed, not its shot, so an earlier row's shot may still be listed;
        // NewestShot takes the last one for that reason.
        eng::Destroy(&ship->GetObject());
        s.Step();
    }
}

TEST(EnemyS, ShotSpeedByWeaponAndModeAlongTheShipsUpAxis) {
    struct Case {
        Weapons type;
        int relax, other;
    };
    // Outside Relax each weapon here is 15 faster: 24 becomes 39, and the beam and the rocket go
    // from 0 to 15.
    const Case cases[] = {{Weapons::WeaponBlastBall, 24, 39},
                          {Weapons::WeaponDouble, 25, 40},
                          {Weapons::WeaponTriple, 22, 37},
                          {Weapons::WeaponLaserBeam, 0, 15},
                          {Weapons::WeaponRocketAuto, 0, 15}};
    for (Modes mode : {Modes::Relax, Modes::Challenge, Modes::Hardore}) {
        HazardScene s({.mode = mode});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << GameS::ModeName(mode) << " weapon " << int(c.type));
            EnemyS* ship = s.PlaceEnemy({0, 30, 0}, 0, c.type);
            WeaponBaseS* shot = NewestShot(s);
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->AmmoSpeed(), mode == Modes::Relax ? c.relax : c.other);
            EXPECT_EQ(shot->OwnerType, WeaponBaseS::OwnerTypes::Enemy);
            // The vector is in the shot's own axes. With the shot turned by 180 degrees, its up
            // axis points down the screen.
            EXPECT_EQ(shot->AmmoVector(), eng::Vec2(0, 1));
            EXPECT_NEAR(test::AngleZ(shot->GetObject()), 180.0f, 1e-3f);
            eng::Destroy(&ship->GetObject());
            // The shot goes as well as the ship, so the next weapon starts without leftovers from
            // this one.
            eng::Destroy(&shot->GetObject());
            s.Step();
        }
    }
}

// The timeline at 0.025 s a frame: shots at 0 and 2.5 s, a pause from 3 to 7 s, and the shot due
// at 5 s leaving right after it.
TEST(EnemyS, FiresEveryAnimationTimePlusTwoSecondsAndHoldsStillWhilePaused) {
    HazardScene s({.mode = Modes::Relax});
    // The beam lives AnimationTime = 0.5 s, so a live beam marks a shot just fired.
    auto* ship = s.Place(s.enemy, {0, 30, 0})->Get<EnemyS>();
    ship->Init(4, &s.mini.laserBeam, Weapons::WeaponLaserBeam);
    // Counts afresh at each call, since beams come and go between the checks.
    auto beams = [&] { return s.EnemyShots("WeaponLaserBeam").size(); };
    EXPECT_EQ(beams(), 1u) << "the first shot leaves inside Init";
    s.Step(99);  // 2.475 s
    EXPECT_EQ(beams(), 0u);
    s.Step();  // 2.5 s = AnimationTime + 2
    EXPECT_EQ(beams(), 1u);

    s.Step(20);  // 3 s
    s.Pause();
    const Vec3 at = ship->GetObject().Position();
    // The wait for the next shot runs on during the pause and only the firing is held back. If the
    // wait stood still too, 2 s of it would remain after resuming and the check on the first frame
    // would fail.
    s.StepSeconds(4);  // the next shot falls due at 5 s, during the pause
    EXPECT_EQ(beams(), 0u) << "no shot while paused";
    EXPECT_EQ(ship->GetObject().Position(), at) << "no motion while paused";
    s.Resume();
    s.Step();
    EXPECT_EQ(beams(), 1u) << "the shot that fell due leaves in the first unpaused frame";
    EXPECT_LT(ship->GetObject().Position().y, at.y) << "flies down along its own up axis";
}

struct EndCase {
    const char* name;
    bool shotDown;
    double v;  // the explosion draw
    // Null when the ship leaves without an explosion.
    const char* explosion;
};

// Both endings must count the ship as out and take its route along; only the shot adds 100 points,
// an explosion and its sound.
TEST(EnemyS, ShotDownReportsDestroyedAndOutLeavingReportsOnlyOut) {
    const EndCase cases[] = {{"shot down, v 0.9", true, 0.9, "Explosion0"},
                             {"shot down, v 0.5", true, 0.5, "Explosion1"},
                             {"leaves the bottom", false, 0, nullptr}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s;
        // Shot down on a route high in the field; leaving on one that dives below it.
        eng::Object* route =
            c.shotDown
                ? s.MakeRoute({{Vec3{0, 30, 0}, Vec3{0, 29, 0}, Vec3{0, 28, 0}, Vec3{0, 27, 0}}},
                              {RouteS::RouteTypes::CircleLeft})
                : s.MakeRoute(
                      {{Vec3{0, -40, 0}, Vec3{0, -44, 0}, Vec3{0, -46, 0}, Vec3{0, -50, 0}}},
                      {RouteS::RouteTypes::CircleLeft});
        // The Refs let the test see that the ship and route are gone without touching destroyed
        // objects.
        eng::Ref<eng::Object> routeRef = route;
        EnemyS* ship = s.PlaceEnemy({0, 40, 0}, 11, Weapons::WeaponBlastBall, route);
        eng::Ref<eng::Object> shipRef = &ship->GetObject();
        s.Step(2);
        const int score = s.Game().Score();
        const int sounds = s.mini.soundsPlayed;
        if (c.shotDown) {
            // The loot draw comes before the explosion's, so swapping the two values would change
            // both outcomes. 0.0 is too low for a drop, which needs more than 0.7.
            s.Random().Expect(
                {D::Value(0.0),
                 D::Value(c.v)});  // no loot (the director's draw), then the explosion
            s.mini.Touch(s.PlayerShot({0, 0, 0}), HazardScene::ModelOf(*shipRef));
            s.Step();
        } else {
            // One second is enough: at speed 11 this shape takes 5 s, so t is about 0.2 and the
            // curve has already reached y of about -42.
            s.StepSeconds(1);
        }
        EXPECT_FALSE(shipRef) << "the ship is gone";
        EXPECT_FALSE(routeRef) << "its route goes with it";
        EXPECT_EQ(s.Player().EnemiesOutCount(), 1) << "EnemyIsOut once";
        EXPECT_EQ(s.Game().Score(), score + (c.shotDown ? 100 : 0)) << "EnemyDestroyed";
        EXPECT_EQ(s.mini.CountNamed("Explosion"), c.explosion ? 1 : 0);
        if (c.explosion) {
            EXPECT_EQ(s.mini.CountNamed(c.explosion), 1);
            EXPECT_EQ(s.mini.soundsPlayed, sounds + 1);
        }
        EXPECT_EQ(s.mini.CountNamed("Loot"), 0);
    }
}

// A ship stays in the scene until the frame ends, so a second hit can still reach it and must be
// ignored. Both ways in are tried, contacts and direct calls.
TEST(EnemyS, TwoHitsInOneFrameDestroyAndReportOnce) {
    for (bool contacts : {true, false}) {
        SCOPED_TRACE(contacts ? "two shots touch it" : "Hit called twice");
        HazardScene s;
        EnemyS* ship = s.PlaceEnemy({0, 20, 0}, 0);
        // The model exists only after a first frame, and the shots need it to touch.
        s.Step();
        // The loot draw and the explosion's, and the same again should it count twice.
        s.Random().Expect({D::Value(0.0), D::Value(0.9), D::Value(0.0), D::Value(0.9)});
        if (contacts) {
            eng::Object* model = HazardScene::ModelOf(ship->GetObject());
            s.mini.Touch(s.PlayerShot({0, 0, 0}), model);
            s.mini.Touch(s.PlayerShot({1, 0, 0}), model);
        } else {
            ship->Hit();
            ship->Hit();
        }
        s.Step();
        // A second count would show here as 200.
        EXPECT_EQ(s.Game().Score(), 100);
        EXPECT_EQ(s.Player().EnemiesOutCount(), 1);
        EXPECT_EQ(s.mini.CountNamed("Explosion"), 1);
    }
}

}  // namespace
