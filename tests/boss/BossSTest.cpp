// The boss: its model, its red flash, its health bar, its drift box, its attack schedule,
// and its destruction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boss/BossS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;
using Modes = GameS::GameModes;
using test::HazardScene;

// Rounds to the nearest frame, because a quotient such as 0.4 / 0.025 may come out just under 16
// and plain truncation would lose a frame.
int Frames(double seconds) {
    return int(std::lround(seconds / test::MiniScene::kDt));
}

eng::Object* ModelOf(const BossS& boss) {
    return HazardScene::ModelOf(boss.GetObject(), "BossModel");
}

// The parts are the children of the model's first child. The pointers belong to their renderers,
// so they hold only while the model lives, and the model must already exist when this is called.
std::vector<eng::Material*> Parts(const BossS& boss) {
    std::vector<eng::Material*> parts;
    for (eng::Object* part : ModelOf(boss)->Child(0)->Children())
        parts.push_back(&part->Get<eng::MeshRenderer>()->GetMaterial());
    return parts;
}

// The draw over 0 to 99 is cut into equal slices, one per model, and a pick equal to the last
// model falls back to model 0. With two models and last 1, r = 50 picks 1 and so becomes 0; with
// last 0, r = 49 gives 0 again.
TEST(BossS, ModelNeverComesTwiceInARowExceptModelZero) {
    struct Case {
        int models;
        int last;  // LastBossModelNum before
        int r;
        int model;  // chosen, and LastBossModelNum after
    };
    const Case cases[] = {{2, 0, 0, 0}, {2, 0, 49, 0}, {2, 0, 50, 1}, {2, 0, 99, 1},
                          {2, 1, 0, 0}, {2, 1, 49, 0}, {2, 1, 50, 0}, {2, 1, 99, 0},
                          {1, 0, 0, 0}, {1, 0, 99, 0}, {1, 1, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.models << " models, last " << c.last << ", r = " << c.r);
        HazardScene s;
        // The last model is kept on the player, so it outlives a single boss. It has to be set
        // before the first frame, which both reads it and writes the new choice back.
        s.Player().LastBossModelNum = c.last;
        BossS* boss = s.PlaceBoss();
        // The list is cut down before the first frame too, since that is when the model is chosen
        // from it.
        boss->Models.resize(size_t(c.models));
        s.ScriptBossStart(c.r, {0, 0});
        s.Step();
        ASSERT_NE(ModelOf(*boss), nullptr);
        EXPECT_EQ(ModelOf(*boss)->Name(), "BossModel" + std::to_string(c.model));
        EXPECT_EQ(boss->ModelIndex(), c.model);
        EXPECT_EQ(s.Player().LastBossModelNum, c.model);
    }
}

TEST(BossS, PartsTakeOwnColoursAndAHitFlashesThemRedForFourTenthsOfASecond) {
    HazardScene s;
    BossS* boss = s.QuietBoss();
    // The grey the parts are expected to take at the start, and the one a flash has to give back.
    const Color recorded(100 / 255.0f, 100 / 255.0f, 100 / 255.0f);
    const std::vector<eng::Material*> parts = Parts(*boss);
    ASSERT_EQ(parts.size(), size_t(HazardScene::kBossParts));
    for (eng::Material* m : parts) {
        EXPECT_EQ(m->color, recorded);
        EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.5f);
        EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
    }
    auto all = [&](Color c) {
        for (eng::Material* m : parts)
            if (m->color != c) return false;
        return true;
    };

    // One hit, of damage 0: red at once, back after 0.4 s, health unchanged.
    boss->Hit(0);
    EXPECT_TRUE(all(Color::Red()));
    // 0.4 s is 16 frames: after 15 the parts are still red, and the sixteenth restores them.
    s.Step(Frames(0.4) - 1);
    EXPECT_TRUE(all(Color::Red()));
    s.Step();
    EXPECT_TRUE(all(recorded));
    EXPECT_EQ(boss->CurrentHealth(), 200.0f);

    // Two hits 0.2 s apart: back 0.4 s after the first; the second restore comes 0.2 s later.
    boss->Hit(0);
    s.Step(Frames(0.2));
    boss->Hit(0);
    EXPECT_TRUE(all(Color::Red()));
    s.Step(Frames(0.2));
    EXPECT_TRUE(all(recorded)) << "the first restore, 0.4 s after the first hit";
    // Green marks one part so that the next write to it can be seen. It lasts seven frames and is
    // overwritten in the eighth, 0.4 s after the second hit, so a new hit neither cancels nor
    // extends the restore of the one before.
    parts[0]->color = Color(0, 1, 0);
    s.Step(Frames(0.2) - 1);
    EXPECT_EQ(parts[0]->color, Color(0, 1, 0));
    s.Step();
    EXPECT_TRUE(all(recorded)) << "the second restore sets the same colours again";
}

TEST(BossS, HealthBarShowsTheHealthAsItsWidthAndGoesWithTheBoss) {
    // The full width of 4 stands for 200 health, so the width is 4 × (200 - damage) / 200: damage
    // 150 leaves 50 health and a width of 1. Damage of 200 or more destroys the boss.
    const std::pair<float, float> cases[] = {{0, 4},       {100, 2},  {150, 1},
                                             {199, 0.02f}, {200, -1}, {250, -1}};  // -1: hidden
    for (auto [damage, width] : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << damage);
        HazardScene s;
        BossS* boss = s.QuietBoss();
        eng::Object& bar = *s.mini.bossHealth;
        EXPECT_EQ(bar.LocalScale(), Vec3(4, 1, 0.22f));
        EXPECT_TRUE(bar.ActiveSelf());
        EXPECT_TRUE(s.mini.bossHealthBack->ActiveSelf());
        // Taken before the hit, because a deadly one leaves the plain boss pointer dangling; the
        // reference turns false instead.
        eng::Ref<eng::Object> ref = &boss->GetObject();
        boss->Hit(damage);
        s.Step();
        if (width >= 0) {
            EXPECT_NEAR(bar.LocalScale().x, width, 1e-5f);
            EXPECT_EQ(bar.LocalScale().y, 1.0f);
            EXPECT_EQ(bar.LocalScale().z, 0.22f);
            EXPECT_TRUE(ref);
        } else {
            EXPECT_FALSE(bar.ActiveSelf());
            EXPECT_FALSE(s.mini.bossHealthBack->ActiveSelf());
            EXPECT_FALSE(ref) << "gone at the end of the frame";
        }
    }
}

// One frame at 11 units per second covers 0.275, so a start 0.1 inside an edge ends up outside it
// after a single step: 8.9 becomes 9.175.
TEST(BossS, TurnsBackIntoItsBoxTheFrameAfterCrossingAnEdge) {
    struct Case {
        const char* edge;
        Vec3 start;
        Vec2 direction;
    };
    const Case cases[] = {{"right", {8.9f, 20, 0}, {1, 0}},
                          {"left", {-8.9f, 20, 0}, {-1, 0}},
                          {"top", {0, 39.9f, 0}, {0, 1}},
                          {"bottom", {0, 10.1f, 0}, {0, -1}},
                          {"corner", {8.9f, 39.9f, 0}, {1, 1}}};
    // The edges themselves count as inside.
    auto inside = [](Vec3 p) { return p.x >= -9 && p.x <= 9 && p.y >= 10 && p.y <= 40; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        HazardScene s;
        BossS* boss = s.PlaceBoss();
        boss->GetObject().SetPosition(c.start);
        s.ScriptBossStart(0, c.direction);
        s.Step();  // inside: moves on by 11 units per second along its direction
        eng::Object& o = boss->GetObject();
        EXPECT_FALSE(inside(o.Position()));
        EXPECT_NEAR(eng::Distance(o.Position(), c.start),
                    11 * test::MiniScene::kDt * c.direction.Length(), 1e-4f);
        s.Step();  // outside: the direction turns round and takes it back in
        EXPECT_TRUE(inside(o.Position()));
        // The turn comes before the move of the same frame. Moving first would have carried the
        // boss from 9.175 on to 9.45 and left it outside.
        EXPECT_EQ(boss->MoveDirection(), Vec3(-c.direction.x, -c.direction.y, 0));
        // Guards against turning round again while inside, which would send the boss back over the
        // edge.
        s.Step();  // inside again: it goes on inwards
        EXPECT_TRUE(inside(o.Position()));
        EXPECT_EQ(boss->MoveDirection(), Vec3(-c.direction.x, -c.direction.y, 0));
    }

    // A long drift on seeded draws (attacks included) never leaves the box by more than
    // one frame's step of up to 11 × √2 units per second.
    HazardScene s;
    BossS* boss = s.PlaceBoss();
    // With both components at full size a frame covers 11 × 1.414 × 0.025, about 0.389 units; the
    // small addition allows for rounding.
    const float step = 11 * std::sqrt(2.0f) * test::MiniScene::kDt + 1e-3f;
    for (int i = 0; i < Frames(60); ++i) {
        s.Step();
        const Vec3 p = boss->GetObject().Position();
        ASSERT_TRUE(p.x >= -9 - step && p.x <= 9 + step && p.y >= 10 - step && p.y <= 40 + step)
            << "at " << p.x << ", " << p.y << " after " << i << " frames";
    }
    // Makes sure the long run really included attacks, so that the drift was tested alongside
    // them.
    EXPECT_GT(boss->AttackCount(), 5);
}

TEST(BossS, RelaxWaitsTheAttacksExtraDelayPlusTwoSeconds) {
    // The pairs lie at both ends of each slice of the draw that chooses the attack. The extra
    // delay belongs to the attack just made and lengthens the wait after it, not the one before.
    const std::pair<int, double> cases[] = {{0, 0},  {16, 0}, {17, 3}, {33, 3},
                                            {34, 1}, {49, 1}, {50, 3}, {66, 3},
                                            {67, 2}, {83, 2}, {84, 2}, {99, 2}};  // r, extra delay
    for (auto [r, extra] : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << r);
        HazardScene s({.mode = Modes::Relax});
        BossS* boss = s.PlaceBoss();
        s.ScriptBossStart(0, {0, 0});
        s.Step();  // the first frame
        // The wait is counted from the first frame: 2 s is 80 frames, so after 79 there is no
        // attack yet.
        s.Step(Frames(2) - 1);
        EXPECT_EQ(boss->AttackCount(), 0);
        s.Random().Expect(D::Int(0, 100, r));
        s.Step();
        ASSERT_EQ(boss->AttackCount(), 1) << "one base delay after the first frame";
        // For r = 17 the wait is 3 + 2 = 5 s, or 200 frames, and the second attack must not come
        // in the 199th.
        s.Step(Frames(extra + 2) - 1);
        EXPECT_EQ(boss->AttackCount(), 1);
        s.Step();
        EXPECT_EQ(boss->AttackCount(), 2);
    }
}

TEST(BossS, OtherModesWaitTheExtraDelayPlusABaseDrawnFromOneToThree) {
    const std::pair<Modes, std::pair<double, double>> cases[] = {
        {Modes::Challenge, {1.0, 3.0}},
        {Modes::Hardore, {2.5, 1.0}}};  // not 3: the drift redraws at 3 s
    for (auto [mode, bases] : cases) {
        SCOPED_TRACE(GameS::ModeName(mode));
        HazardScene s({.mode = mode});
        BossS* boss = s.PlaceBoss();
        // The last argument is the base delay before the first attack; the one before the second
        // attack is drawn later.
        s.ScriptBossStart(0, {0, 0}, float(bases.first));
        s.Step();
        s.Step(Frames(bases.first) - 1);
        EXPECT_EQ(boss->AttackCount(), 0);
        // Lines (extra delay 0): one line of five balls, one colour; then the next base.
        s.Random().Expect({D::Int(0, 100, 0), D::Int(1, 8, 1), D::Int(33, 55, 40),
                           D::Int(0, 100, 0), D::Int(5, 11, 5), D::Value(0.9)});
        s.ScriptColors(1);
        // Queued behind the attack's own draws, because the next base is drawn after the attack
        // has been made but within the same frame.
        s.Random().Expect(D::Float(1.0f, 3.0f, bases.second));
        s.Step();
        ASSERT_EQ(boss->AttackCount(), 1);
        EXPECT_EQ(s.Random().Remaining(), 0u) << "every scripted draw was taken";
        s.Step(Frames(bases.second) - 1);
        EXPECT_EQ(boss->AttackCount(), 1);
        s.Step();
        EXPECT_EQ(boss->AttackCount(), 2);
    }
}

// A wait that has begun keeps running through a pause and only its attack is held back, while a
// wait does not begin during a pause.
TEST(BossS, PauseDuringAWaitDelaysOnlyTheAttackPauseBeforeAWaitPostponesIt) {
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst ? "paused when the wait begins" : "paused during the wait");
        HazardScene s({.mode = Modes::Relax});
        BossS* boss = s.PlaceBoss();
        s.ScriptBossStart(0, {0, 0});
        if (pausedFirst) s.Pause();
        s.Step();  // the first frame
        if (!pausedFirst) {
            s.Step(Frames(1));
            s.Pause();
        }
        // When paused midway, one second has passed before the pause and two pass during it, so
        // the wait is over by now and the attack is due.
        s.Step(Frames(pausedFirst ? 1 : 2));  // the wait would end at 2 s, during the pause
        EXPECT_EQ(boss->AttackCount(), 0);
        s.Resume();
        if (!pausedFirst) {
            s.Step();
            EXPECT_EQ(boss->AttackCount(), 1) << "the first frame after the pause";
            continue;
        }
        // The whole wait of 2 s begins in the first frame after the pause.
        s.Step(Frames(2));
        // The wait starts in the first of these 80 frames, so it takes one frame more to end.
        EXPECT_EQ(boss->AttackCount(), 0);
        s.Step();
        EXPECT_EQ(boss->AttackCount(), 1);
    }
}

TEST(BossS, DestructionGivesTwoHundredPointsAndTheNextLevelOnceForSeveralHits) {
    struct Case {
        const char* name;
        int hits;
        float damage;
        bool contacts;
    };
    const Case cases[] = {{"one shot", 1, 200, true},
                          {"three shots in one frame", 3, 100, true},
                          {"Hit twice", 2, 250, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s;
        // Set by hand, as the boss is placed directly here, so that the check below can show the
        // destruction clearing it.
        s.Game().IsBossFight = true;
        BossS* boss = s.QuietBoss();
        // The laser is fired before the deadly hits to have a live weapon that must vanish with
        // its owner.
        s.Random().Expect(D::Float(-11.0f, 11.0f, -5.0));  // a sweeping laser on the boss's left
        boss->AttackLaserAngle();
        eng::Ref<eng::Object> laser = boss->CurrentWeapon();
        ASSERT_TRUE(laser);
        s.Step();
        eng::Ref<eng::Object> ref = &boss->GetObject();
        for (int i = 0; i < c.hits; ++i) {
            // Contacts go through the shots and the boss's model, the last case straight to Hit,
            // so both ways in are held to the same single reward.
            if (c.contacts)
                s.mini.Touch(s.PlayerShot({float(i), 10, 0}, c.damage), ModelOf(*boss));
            else
                boss->Hit(c.damage);
        }
        s.Step();
        EXPECT_FALSE(ref);
        EXPECT_FALSE(laser) << "its sweeping laser goes with it";
        // Three shots of 100 do more than the 200 health, yet the points are given once.
        EXPECT_EQ(s.Game().Score(), 200);
        EXPECT_FALSE(s.Game().IsBossFight);
        EXPECT_EQ(s.mini.CountNamed("Explosion"), 1);
        EXPECT_TRUE(s.mini.textLevel->ActiveSelf());
        EXPECT_EQ(test::MiniScene::LabelOf(s.mini.textLevel), "Level 2");
        // The caption names the next level at once, but the level itself is checked after the
        // delay; a second destruction in the same frame would have raised it to 3.
        s.StepSeconds(3.1);
        EXPECT_EQ(s.Game().Level(), 2) << "one next level";
    }
}

}  // namespace
