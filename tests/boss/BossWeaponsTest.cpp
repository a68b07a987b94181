// The boss's own weapons: the bomb that bursts after its distance, and the sweeping laser.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "boss/BossWpnLaserAngleS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/render/ParticleSystem.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec3;
using Modes = GameS::GameModes;
using test::HazardScene;

// One scripted burst: the bomb's turn, the branch the burst takes and the draws that settle its
// count. Where two counts are listed the second decides: the Relax case draws 12, then 8, and must
// end with 8 balls.
struct BombCase {
    const char* name;
    Modes mode;
    int theta;
    bool ring;
    std::vector<eng::ScriptedDraw> counts;  // the count draw(s) of the burst
};

// Queues each random result before the step that draws it, in drawing order, then follows one bomb
// from launch to burst. Each case has a scene of its own, so no ball or leftover draw reaches the
// next.
TEST(BossWpnBlastBombS, BurstsAfterItsDistanceIntoARingOrAScatter) {
    const BombCase cases[] = {
        {"straight down, a ring of 8", Modes::Challenge, 0, true, {D::Int(8, 13, 8)}},
        {"turned by 20 degrees", Modes::Challenge, 20, true, {D::Int(8, 13, 8)}},
        {"a ring in Relax, its count drawn again",
         Modes::Relax,
         -22,
         true,
         {D::Int(8, 13, 12), D::Int(6, 11, 8)}},
        {"a scatter of 22", Modes::Challenge, 0, false, {D::Int(22, 33, 22)}}};
    for (const BombCase& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s({.mode = c.mode});
        BossS* boss = s.QuietBoss();
        s.Random().Expect({D::Int(-22, 22, double(c.theta)),
                           D::Int(0, 100, 40)});  // the angle, the effect (Vfx1)
        s.ScriptColors(2);
        s.Random().Expect(D::Int(11, 55, 11));  // the burst distance, on the bomb's first frame
        boss->AttackBlastBomb();
        auto bombs = s.EnemyShots("BossWpnBlastBomb");
        ASSERT_EQ(bombs.size(), 1u);
        WeaponBaseS& bomb = *bombs[0];
        EXPECT_EQ(bomb.Owner.get(), &boss->GetObject());
        EXPECT_EQ(bomb.AmmoSpeed(), 22);
        EXPECT_EQ(bomb.AmmoVfxPrefab(), &s.mini.vfx1);
        // Copied by value, since the bomb is gone by the time the scatter's balls are compared
        // with these colours.
        const std::vector<eng::Color> bombColors = bomb.AmmoColors();
        EXPECT_EQ(bombColors.size(), 2u);
        EXPECT_EQ(bomb.GetComponent<BossWpnBlastBombS>()->WeaponBlastBall, &s.mini.blastBall);
        // This reference turns false once the bomb is destroyed, which is how the burst is noticed
        // below; the plain `bomb` reference must not be used after that.
        eng::Ref<eng::Object> ref = &bomb.GetObject();
        const Vec3 start = ref->Position();

        s.Step(19);
        ASSERT_TRUE(ref) << "still falling after 19 frames (10.45 units)";
        EXPECT_EQ(ref->Get<BossWpnBlastBombS>()->BlowDistance, 11);
        const Vec3 fell = ref->Position() - start;
        const float t = c.theta * eng::kDegToRad;
        // Speed 22 gives 0.55 units a frame, so a step is 1/40 s. Turned by 20 degrees, the bomb
        // has moved 10.45 * sin 20 = 3.57 along x and 10.45 * cos 20 = 9.82 down.
        EXPECT_NEAR(fell.x, 19 * 0.55f * std::sin(t), 1e-3f) << "along its turned down axis";
        EXPECT_NEAR(fell.y, -19 * 0.55f * std::cos(t), 1e-3f);

        s.Random().Expect(D::Value(c.ring ? 0.9 : 0.2));  // ring or scatter
        for (const eng::ScriptedDraw& n : c.counts) s.Random().Expect(n);
        if (c.ring) {
            s.Random().Expect(D::Value(0.9));  // one colour for the whole ring
            s.ScriptColors(1);
        }
        const int sounds = s.mini.soundsPlayed;
        int frames = 0;
        // Frame 20 brings the fall to about 11 units and the burst must come after it, so at least
        // two steps are needed here. The limit of 4 ends the loop if the bomb never bursts.
        for (; ref && frames < 4; ++frames) s.Step();
        EXPECT_FALSE(ref) << "burst after about half a second";
        EXPECT_GE(frames, 2) << "not before it has fallen 11 units";
        EXPECT_EQ(s.mini.soundsPlayed, sounds + 1);
        const auto balls = s.EnemyShots("WeaponBlastBall");
        ASSERT_EQ(balls.size(), c.ring ? 8u : 22u);
        for (size_t i = 0; i < balls.size(); ++i) {
            const WeaponBaseS& b = *balls[i];
            // The bomb may overshoot 11 units by one frame of travel, 0.55, so the tolerance is
            // just above that.
            EXPECT_NEAR(eng::Distance(b.GetObject().Position(), start), 11.0f, 0.56f)
                << "from where the bomb burst";
            EXPECT_EQ(b.AmmoVfxPrefab(), &s.mini.vfx1) << "the bomb's effect";
            if (c.ring) {
                // Eight balls stand 45 degrees apart, the first at 45 and the last at 360, which
                // has to match an angle of 0.
                EXPECT_NEAR(test::AngleDiff(test::AngleZ(b.GetObject()), 45.0f * float(i + 1)), 0,
                            1e-3f);
                EXPECT_EQ(b.AmmoSpeed(), 11);
                EXPECT_EQ(b.AmmoColors(), balls[0]->AmmoColors());
                EXPECT_EQ(b.AmmoColors().size(), 1u);
            } else {
                EXPECT_EQ(b.AmmoColors(), bombColors) << "the scatter shares the bomb's colours";
            }
        }
    }
}

// The sweep starts at 50 degrees on the laser's own side and turns `a` degrees across: -50 + 44 =
// -6 going right, 50 - 76 = -26 going left. An offset of 0 sweeps left.
struct SweepCase {
    float posX;  // the laser's offset from the boss
    int a;
    bool toRight;
    float from, to;  // degrees
};

TEST(BossWpnLaserAngleS, SweepsFromFiftyToItsDrawnEndWhileTravellingWithTheBoss) {
    const SweepCase cases[] = {{-5, 44, true, -50, -6},
                               {-5, 76, true, -50, 26},
                               {5, 44, false, 50, 6},
                               {5, 76, false, 50, -26},
                               {0, 60, false, 50, -10}};
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.posX << ", a = " << c.a);
        HazardScene s;
        BossS* boss = s.QuietBoss();
        s.Random().Expect(D::Float(-11.0f, 11.0f, c.posX));
        boss->AttackLaserAngle();
        eng::Ref<eng::Object> laser = boss->CurrentWeapon();
        ASSERT_TRUE(laser);
        auto* sweep = laser->Get<BossWpnLaserAngleS>();
        EXPECT_EQ(sweep->MoveToRight, c.toRight);
        EXPECT_EQ(laser->Position(), Vec3(c.posX, 20, 0));
        EXPECT_NEAR(test::AngleDiff(test::AngleZ(*laser), c.from), 0, 1e-3f);
        auto* beam = laser->Child(0)->Get<WeaponBaseS>();
        EXPECT_EQ(beam->OwnerType, WeaponBaseS::OwnerTypes::Enemy);
        EXPECT_EQ(beam->Owner.get(), &boss->GetObject());

        // Its first frame: the beam's Init, the end angle, the sweep speed (0.5: 2 s).
        s.ScriptColors(2);
        s.Random().Expect({D::Int(44, 77, double(c.a)), D::Float(0.3f, 0.6f, 0.5)});
        const int sounds = s.mini.soundsPlayed;
        // Moved before the laser's first frame, to show that the laser follows the boss's present
        // position plus its offset and not the place where it was fired.
        boss->GetObject().SetPosition({3, 25, 0});
        s.Step();
        EXPECT_EQ(s.mini.soundsPlayed, sounds + 1);
        EXPECT_TRUE(beam->IsInited());
        EXPECT_EQ(beam->AmmoSpeed(), 0);
        ASSERT_EQ(beam->AmmoColors().size(), 2u);
        EXPECT_NEAR(test::AngleDiff(sweep->EndAngle().AngleZ(), c.to), 0, 1e-3f);
        EXPECT_FLOAT_EQ(sweep->Speed(), 0.5f);
        const eng::Gradient& g =
            laser->FindChild("Vfx1")->Get<eng::ParticleSystem>()->colorOverLifetime.color;
        ASSERT_EQ(g.GetColorKeys().size(), 2u);
        EXPECT_EQ(g.GetColorKeys()[0].color, beam->AmmoColors()[0]);
        EXPECT_EQ(g.GetColorKeys()[1].color, beam->AmmoColors()[1]);
        EXPECT_FLOAT_EQ(g.GetColorKeys()[0].time, 0.1f);
        EXPECT_FLOAT_EQ(g.GetColorKeys()[1].time, 0.8f);
        EXPECT_EQ(g.GetAlphaKeys().size(), 2u);
        EXPECT_EQ(laser->Position(), Vec3(3 + c.posX, 25, 0)) << "carried at its offset";

        s.Step(40);  // halfway through the sweep
        EXPECT_NEAR(test::AngleDiff(test::AngleZ(*laser), (c.from + c.to) / 2), 0, 0.01f);
        // The sweep has now run 40 + 37 = 77 frames, or 1.925 s; 4 more make 2.025 s, so its end
        // at 2 s falls between the two checks.
        s.Step(37);
        EXPECT_TRUE(laser);
        s.Step(4);
        EXPECT_FALSE(laser) << "destroyed at the end of its 2-second sweep";
    }
}

}  // namespace
