// The boss's attacks: the angles, speeds, colours and timing of their shots, and the
// ranges they draw from in Relax and in the other modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boss/BossS.h"
#include "boss/BossWpnBlastBombS.h"
#include "engine/core/ScriptedRandom.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec3;
using Modes = GameS::GameModes;
using test::HazardScene;

// Expected angles in these tests run from negative values up to 210, so shots are compared through
// AngleDiff against zero, not by raw angle. A wrong number of shots ends this helper at once, but
// the test that called it carries on.
void ExpectAngles(const std::vector<WeaponBaseS*>& shots, const std::vector<float>& expected) {
    ASSERT_EQ(shots.size(), expected.size());
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(test::AngleDiff(test::AngleZ(shots[i]->GetObject()), expected[i]), 0, 1e-3f)
            << "shot " << i;
}

// One run of an attack. The script queues the random draws in the order the attack must ask for
// them; angles holds one entry per expected shot, so its length is also the expected count.
struct FanCase {
    const char* name;
    Modes mode;
    std::function<void(HazardScene&)> script;
    std::vector<float> angles;
    std::vector<int> speeds;
};

// A ball's angle is the start plus the step times its place in the fan, counted from one: 150 + 12
// gives 162 for the first ball and 150 + 5 × 12 gives 210 for the fifth.
TEST(BossAttacks, WaveFiresAFanOfBallsEachWithItsOwnEffectDraw) {
    const FanCase cases[] = {
        {"regular fan",
         Modes::Challenge,
         [](HazardScene& s) {
             // The order is count, plain draw, start, plain draw, step, speed, plain draw. The
             // script answers 5 to the count draw, hence five balls, and the three values of 0.9
             // keep one start, step and colour for the whole fan.
             s.Random().Expect({D::Int(6, 11, 5), D::Value(0.9), D::Int(133, 188, 150),
                                D::Value(0.9), D::Int(11, 15, 12), D::Int(11, 22, 15),
                                D::Value(0.9)});
             s.ScriptColors(1);
             s.Random().Expect({D::Int(0, 100, 0), D::Int(0, 100, 40), D::Int(0, 100, 70),
                                D::Int(0, 100, 99), D::Int(0, 100, 10)});  // one effect per ball
         },
         {162, 174, 186, 198, 210},
         {15, 15, 15, 15, 15}},
        {"regular fan in Relax: the speed is drawn again",
         Modes::Relax,
         [](HazardScene& s) {
             // Relax still takes the 11 to 21 draw, whose 15 is then replaced by the 8 from a
             // second draw over 6 to 10. The first draw must stay in the script although its value
             // is not used.
             s.Random().Expect({D::Int(6, 11, 5), D::Value(0.9), D::Int(133, 188, 150),
                                D::Value(0.9), D::Int(11, 15, 12), D::Int(11, 22, 15),
                                D::Int(6, 11, 8), D::Value(0.9)});
             s.ScriptColors(1);
             s.Random().Expect({D::Int(0, 100, 0), D::Int(0, 100, 40), D::Int(0, 100, 70),
                                D::Int(0, 100, 99), D::Int(0, 100, 10)});
         },
         {162, 174, 186, 198, 210},
         {8, 8, 8, 8, 8}},
        {"angles and steps redrawn ball by ball",
         Modes::Challenge,
         [](HazardScene& s) {
             s.Random().Expect({D::Int(6, 11, 3), D::Value(0.2), D::Int(133, 188, 150),
                                D::Value(0.3), D::Int(11, 15, 12), D::Int(11, 22, 15),
                                D::Value(0.4)});
             s.ScriptColors(1);
             // Pairs of angle and step, one per ball. The fresh step is still multiplied by the
             // ball's place: 100 + 5 = 105, 149 + 2 × 9 = 167 and 90 + 3 × 4 = 102.
             const std::pair<int, int> draws[] = {{100, 5}, {149, 9}, {90, 4}};
             for (auto [a, b] : draws) {
                 s.Random().Expect({D::Int(90, 150, double(a)), D::Int(4, 10, double(b))});
                 // The low third plain draw adds a colour draw for each ball, between its angle
                 // and its effect, on top of the one already made for the fan.
                 s.ScriptColors(1);
                 s.Random().Expect(D::Int(0, 100, 0));
             }
         },
         {105, 167, 102},
         {15, 15, 15}},
    };
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s({.mode = c.mode});
        BossS* boss = s.QuietBoss();
        // Counted before the attack, so the check below shows one sound for the whole fan and not
        // one per ball.
        const int sounds = s.mini.soundsPlayed;
        // Queued once the boss is set up, so that the first scripted draw meets the first draw of
        // the attack.
        c.script(s);
        boss->AttackBlastBallsWave();
        EXPECT_EQ(s.Random().Remaining(), 0u);
        EXPECT_EQ(s.mini.soundsPlayed, sounds + 1);
        const auto balls = s.EnemyShots("WeaponBlastBall");
        ExpectAngles(balls, c.angles);
        for (size_t i = 0; i < balls.size(); ++i) {
            EXPECT_EQ(balls[i]->AmmoSpeed(), c.speeds[i]);
            // No frame has run since the attack, so the balls still stand at the boss's own
            // position.
            EXPECT_EQ(balls[i]->GetObject().Position(), Vec3(0, 20, 0));
            EXPECT_EQ(balls[i]->Owner.get(), &boss->GetObject());
            EXPECT_EQ(balls[i]->AmmoColors().size(), 1u);
        }
        // The five-ball scripts draw 0, 40, 70, 99 and 10 for the effects, which pick templates 0,
        // 1, 2, 0 and 0. The three-ball script draws 0 throughout and is not checked here.
        if (c.angles.size() == 5) {
            const eng::Template* vfx[] = {&s.mini.vfx0, &s.mini.vfx1, &s.mini.vfx2, &s.mini.vfx0,
                                          &s.mini.vfx0};
            for (size_t i = 0; i < 5; ++i) EXPECT_EQ(balls[i]->AmmoVfxPrefab(), vfx[i]);
        }
    }
}

// The first pulse already lies one step from the start: 122 + 8 = 130, then 138 and so on. The
// first plain draw decides whether the start is redrawn for each pulse, the second whether the
// speed is.
TEST(BossAttacks, LaserPulseFansOutInStepsOfEightDegrees) {
    const FanCase cases[] = {
        {"fixed start",
         Modes::Challenge,
         [](HazardScene& s) {
             s.Random().Expect({D::Int(5, 9, 5), D::Value(0.9), D::Int(122, 180, 122),
                                D::Value(0.9), D::Int(22, 30, 25), D::Value(0.9)});
             s.ScriptColors(1);
         },
         {130, 138, 146, 154, 162},
         {25, 25, 25, 25, 25}},
        {"fixed start in Relax",
         Modes::Relax,
         [](HazardScene& s) {
             // The extra draw over 11 to 21 is the Relax speed; it replaces the 25 drawn just
             // before it.
             s.Random().Expect({D::Int(5, 9, 5), D::Value(0.9), D::Int(122, 180, 122),
                                D::Value(0.9), D::Int(22, 30, 25), D::Int(11, 22, 15),
                                D::Value(0.9)});
             s.ScriptColors(1);
         },
         {130, 138, 146, 154, 162},
         {15, 15, 15, 15, 15}},
        {"start redrawn per pulse",
         Modes::Challenge,
         [](HazardScene& s) {
             s.Random().Expect({D::Int(5, 9, 2), D::Value(0.2), D::Int(122, 180, 122),
                                D::Value(0.9), D::Int(22, 30, 25), D::Value(0.9)});
             s.ScriptColors(1);
             // A new start does not reset the step count: the first pulse gets 170 + 8 = 178 and
             // the second 122 + 2 × 8 = 138.
             s.Random().Expect({D::Int(122, 180, 170), D::Int(122, 180, 122)});
         },
         {178, 138},
         {25, 25}},
        {"speed redrawn per pulse",
         Modes::Challenge,
         [](HazardScene& s) {
             s.Random().Expect({D::Int(5, 9, 2), D::Value(0.9), D::Int(122, 180, 122),
                                D::Value(0.1), D::Int(22, 30, 25), D::Value(0.9)});
             s.ScriptColors(1);
             s.Random().Expect({D::Int(22, 55, 40), D::Int(22, 55, 50)});
         },
         {130, 138},
         {40, 50}},
        {"speed redrawn per pulse and again in Relax",
         Modes::Relax,
         [](HazardScene& s) {
             s.Random().Expect({D::Int(5, 9, 2), D::Value(0.9), D::Int(122, 180, 122),
                                D::Value(0.1), D::Int(22, 30, 25), D::Int(11, 22, 15),
                                D::Value(0.9)});
             s.ScriptColors(1);
             // Two draws per pulse: the ordinary redraw over 22 to 54, then the Relax one over 22
             // to 32, which wins. So 40 gives way to 30 and 50 to 22, and the 15 drawn for the
             // whole attack is not used.
             s.Random().Expect(
                 {D::Int(22, 55, 40), D::Int(22, 33, 30), D::Int(22, 55, 50), D::Int(22, 33, 22)});
         },
         {130, 138},
         {30, 22}},
    };
    for (const FanCase& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s({.mode = c.mode});
        BossS* boss = s.QuietBoss();
        c.script(s);
        boss->AttackLaserPulse();
        EXPECT_EQ(s.Random().Remaining(), 0u);
        const auto pulses = s.EnemyShots("WeaponLaserPulse");
        ExpectAngles(pulses, c.angles);
        for (size_t i = 0; i < pulses.size(); ++i) {
            EXPECT_EQ(pulses[i]->AmmoSpeed(), c.speeds[i]);
            // Unlike the balls, pulses carry no effect template, which is why the scripts above
            // hold no effect draws.
            EXPECT_EQ(pulses[i]->AmmoVfxPrefab(), nullptr);
        }
    }
}

// The unsigned angle in degrees between the line from `from` to `to` and the +y axis.
float AngleFromUp(Vec3 from, Vec3 to) {
    const Vec3 d = to - from;
    // The arc cosine loses the side, so the caller has to supply the sign. From (-15, 20) to (3,
    // -30) the difference is (18, -50) and the angle about 160.2. The two points must differ, or
    // the length is zero.
    return std::acos(d.y / d.Length()) * eng::kRadToDeg;
}

TEST(BossAttacks, LinesAimAtTheShipByItsSideThenMirrorPairByPair) {
    // The sign of the first line depends on the ship's x: above zero it is negative, while zero
    // itself goes with the left side.
    const std::pair<float, std::vector<float>> cases[] = {
        {3, {-1, 1, -1}}, {0, {1, -1, 1}}, {-3, {1, -1, 1}}};
    for (const auto& [x, signs] : cases) {
        SCOPED_TRACE(testing::Message() << "ship at x = " << x);
        HazardScene s;
        BossS* boss = s.QuietBoss();
        s.Player().GetObject().SetPosition({x, -30, 0});
        // Three draws serve the whole attack: the number of lines, the speed and one over 0 to 99.
        // The loop below adds the draws that belong to a single line, starting with its number of
        // balls.
        s.Random().Expect({D::Int(1, 8, 3), D::Int(33, 55, 40), D::Int(0, 100, 0)});
        for (int line = 0; line < 3; ++line) {
            s.Random().Expect({D::Int(5, 11, 5), D::Value(0.9)});
            s.ScriptColors(1);
        }
        boss->AttackBlastBallsLines();
        // Checked before any frame runs: the attack makes all its draws in the call itself, and
        // the delayed balls need none when they leave.
        EXPECT_EQ(s.Random().Remaining(), 0u);
        const Vec3 origin{-15, 20, 0};  // 15 to the boss's left
        const float alpha = AngleFromUp(origin, {x, -30, 0});
        s.Step(8);  // 0.2 s: the first ball of each line
        const auto balls = s.EnemyShots("WeaponBlastBall");
        ExpectAngles(balls, {signs[0] * alpha, signs[1] * alpha, signs[2] * alpha});
        for (WeaponBaseS* b : balls) EXPECT_EQ(b->AmmoSpeed(), 40);
    }
}

TEST(BossAttacks, SevenLinesOfTenBallsLeaveOneAfterAnotherTheLastAfterOnePointOneSeconds) {
    HazardScene s;
    BossS* boss = s.QuietBoss();
    // The streams start 15 to the boss's left, at (-6, 20), and fly almost straight down
    // at the ship at (0, -30), so that none leaves the field before the last has left.
    boss->GetObject().SetPosition({9, 20, 0});
    // The largest number of lines, seven, at the lowest speed, 33; the loop below gives each line
    // ten balls, the most it can have. That makes 70 balls in all.
    s.Random().Expect({D::Int(1, 8, 7), D::Int(33, 55, 33), D::Int(0, 100, 0)});
    for (int line = 0; line < 7; ++line) {
        s.Random().Expect({D::Int(5, 11, 10), D::Value(0.9)});
        s.ScriptColors(1);
    }
    boss->AttackBlastBallsLines();
    // Moving the boss after the call shows that the starting point is fixed when the attack is
    // made, not when a ball leaves.
    boss->GetObject().SetPosition({5, 30, 0});  // the streams keep their starting point
    auto balls = [&] { return s.EnemyShots("WeaponBlastBall").size(); };
    EXPECT_EQ(balls(), 0u) << "delayed shots only";
    // Pairs of frames to step and balls fired so far. A frame lasts 0.025 s and each line sends a
    // ball at 0.2 s and every 0.1 s after that, so seven come at frame 8, the ninth group at frame
    // 40 and the tenth at frame 44.
    const std::pair<int, size_t> counts[] = {{7, 0}, {1, 7}, {31, 56}, {1, 63}, {3, 63}, {1, 70}};
    int frames = 0;
    for (auto [step, expected] : counts) {
        s.Step(step);
        frames += step;
        EXPECT_EQ(balls(), expected) << "after " << frames << " frames";
    }
    const auto all = s.EnemyShots("WeaponBlastBall");
    for (WeaponBaseS* b : all) EXPECT_EQ(b->AmmoSpeed(), 33);
    // The seven at the end of the list left in the frame just run, so they have not yet moved from
    // their starting point.
    for (size_t i = all.size() - 7; i < all.size(); ++i)
        EXPECT_EQ(all[i]->GetObject().Position(), Vec3(-6, 20, 0))
            << "the last balls leave from where the boss was, 15 to its left";
    // Half a second more, five times the gap between balls, would show an eleventh group if there
    // were one.
    s.Step(20);
    EXPECT_EQ(balls(), 70u) << "no more";
}

TEST(BossAttacks, EffectTemplateBySliceTemplateZeroTakingTheRemainder) {
    HazardScene s;
    BossS* boss = s.QuietBoss();
    const eng::Template* vfx[] = {&s.mini.vfx0, &s.mini.vfx1, &s.mini.vfx2};
    // Three templates share 100 values in slices of 33: 0 to 32, 33 to 65 and 66 to 98. The pairs
    // test both ends of each slice and the 99 left over.
    const std::pair<int, int> cases[] = {{0, 0},  {32, 0}, {33, 1}, {65, 1},
                                         {66, 2}, {98, 2}, {99, 0}};
    for (auto [r, index] : cases) {
        s.Random().Expect(D::Int(0, 100, r));
        EXPECT_EQ(boss->GetRandomVfxBlastBallP(), vfx[index]) << "r = " << r;
    }
}

// ---- The ranges, by mode ----

// Draws at one end of every range: the lower bound, or the inclusive upper one (one less
// than an integer range's exclusive bound); a plain draw gives `value`. Used to show the
// bounds of the ranges a class draws from, which a scripted source cannot.
class ExtremeRandom : public eng::RandomSource {
public:
    ExtremeRandom(bool high, float value) : high_(high), value_(value) {}
    // The same answer for each plain draw steers all such choices in an attack the same way: 1
    // keeps the shared values, 0 takes the redrawn or scattered form.
    float Value() override { return value_; }
    int Range(int min, int maxExclusive) override { return high_ ? maxExclusive - 1 : min; }
    float Range(float min, float max) override { return high_ ? max : min; }

private:
    bool high_;
    float value_;
};

using Measure = std::function<int(HazardScene&, BossS&)>;

int Count(HazardScene& s, const char* prefix) {
    return int(s.EnemyShots(prefix).size());
}
// With no shots it gives -1, which matches no expected speed, so the case fails cleanly instead of
// reading an empty list.
int FirstSpeed(HazardScene& s, const char* prefix) {
    auto shots = s.EnemyShots(prefix);
    return shots.empty() ? -1 : shots.front()->AmmoSpeed();
}
// Steps until the bomb has burst (at most 4 s).
void UntilBurst(HazardScene& s) {
    // The limit of 160 frames of 0.025 s keeps a bomb that does not burst from hanging the test.
    for (int i = 0; i < 160 && s.mini.CountNamed("BossWpnBlastBomb") > 0; ++i) s.Step();
}

struct RangeCase {
    const char* what;
    float value;  // what a plain draw gives: above 0.5 or not
    std::function<void(BossS&)> attack;
    Measure measure;
    // Inclusive results to be measured, not the bounds of a single draw. For the lines, 5 is one
    // line of five balls and 70 is seven lines of ten. Challenge and Hardore share the second
    // pair.
    int relaxLo, relaxHi, otherLo, otherHi;
};

TEST(BossAttacks, RangesInRelaxAndInTheOtherModes) {
    const auto wave = [](BossS& b) { b.AttackBlastBallsWave(); };
    const auto pulse = [](BossS& b) { b.AttackLaserPulse(); };
    const auto spread = [](BossS& b) { b.AttackBlastBallsSpread(); };
    const auto lines = [](BossS& b) {
        b.GetObject().SetPosition({9, 20, 0});  // streams almost straight down (see above)
        b.AttackBlastBallsLines();
    };
    const auto bomb = [](BossS& b) { b.AttackBlastBomb(); };
    // Wraps a measure so that time passes first, for attacks whose shots leave after a delay.
    const auto after = [](double seconds, Measure m) -> Measure {
        return [seconds, m](HazardScene& s, BossS& b) {
            s.StepSeconds(seconds);
            return m(s, b);
        };
    };
    // Wraps a measure so that it reads the balls right after the bomb has gone, before they can
    // fly far.
    const auto burst = [](Measure m) -> Measure {
        return [m](HazardScene& s, BossS& b) {
            UntilBurst(s);
            return m(s, b);
        };
    };
    const Measure balls = [](HazardScene& s, BossS&) { return Count(s, "WeaponBlastBall"); };
    const Measure ballSpeed = [](HazardScene& s, BossS&) {
        return FirstSpeed(s, "WeaponBlastBall");
    };
    const Measure pulses = [](HazardScene& s, BossS&) { return Count(s, "WeaponLaserPulse"); };
    const Measure pulseSpeed = [](HazardScene& s, BossS&) {
        return FirstSpeed(s, "WeaponLaserPulse");
    };
    const Measure bombSpeed = [](HazardScene& s, BossS&) {
        return FirstSpeed(s, "BossWpnBlastBomb");
    };
    const Measure blowDistance = [](HazardScene& s, BossS&) {
        s.Step();
        return s.mini.Named("BossWpnBlastBomb").front()->Get<BossWpnBlastBombS>()->BlowDistance;
    };
    // The waits follow the attacks' timing: 1.15 s lies just past the last ball of the longest
    // line at 1.1 s, and 1.05 s just past the second over which the scattered spread fires. Where
    // both ends agree, as with the bomb's speed of 22, the value does not vary.
    const RangeCase cases[] = {
        {"wave: balls", 1, wave, balls, 6, 10, 6, 10},
        {"wave: ball speed", 1, wave, ballSpeed, 6, 10, 11, 21},
        {"pulse: pulses", 1, pulse, pulses, 5, 8, 5, 8},
        {"pulse: starting speed", 1, pulse, pulseSpeed, 11, 21, 22, 29},
        {"pulse: redrawn speed", 0, pulse, pulseSpeed, 22, 32, 22, 54},
        {"spread: balls at once", 1, spread, after(0.05, balls), 11, 21, 15, 24},
        {"spread: balls within a second", 0, spread, after(1.05, balls), 11, 21, 15, 24},
        {"spread: ball speed", 1, spread, after(0.05, ballSpeed), 11, 21, 11, 21},
        {"lines: balls", 1, lines, after(1.15, balls), 5, 70, 5, 70},
        {"lines: ball speed", 1, lines, after(0.25, ballSpeed), 33, 54, 33, 54},
        {"bomb: speed", 1, bomb, bombSpeed, 22, 22, 22, 22},
        {"bomb: burst distance", 1, bomb, blowDistance, 11, 54, 11, 54},
        {"bomb ring: balls", 1, bomb, burst(balls), 6, 10, 8, 12},
        {"bomb ring: ball speed", 1, bomb, burst(ballSpeed), 11, 11, 11, 11},
        {"bomb scatter: balls", 0, bomb, burst(balls), 11, 21, 22, 32},
        {"bomb scatter: ball speed", 0, bomb, burst(ballSpeed), 7, 14, 11, 32},
    };
    for (const RangeCase& c : cases) {
        for (Modes mode : {Modes::Relax, Modes::Challenge, Modes::Hardore}) {
            // One run has all its ranges at the same end, so a result built from several draws,
            // such as lines times balls, reaches its own smallest or largest value.
            for (bool high : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << GameS::ModeName(mode)
                                                << (high ? ", upper" : ", lower") << " bound");
                HazardScene s({.mode = mode});
                BossS* boss = s.QuietBoss();
                // From here on every draw lies at one end of its range (Random() is gone).
                eng::Random::SetGame(std::make_unique<ExtremeRandom>(high, c.value));
                c.attack(*boss);
                const bool relax = mode == Modes::Relax;
                const int expected =
                    high ? (relax ? c.relaxHi : c.otherHi) : (relax ? c.relaxLo : c.otherLo);
                EXPECT_EQ(c.measure(s, *boss), expected);
            }
        }
    }
}

}  // namespace
