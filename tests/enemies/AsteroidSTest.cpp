// The asteroid: its push, its model, its hold during a pause, and how it ends.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/AsteroidS.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec2;
using eng::Vec3;
using test::HazardScene;

// The push direction is the normalized vector (rx, GameMinY), with no share for where the asteroid
// stands, so the four positions must give the same result. With rx 0 it is (0, -1), straight down;
// rx at plus or minus half tilts it to a side without changing its length.
TEST(AsteroidS, PushHasTheLengthOfTheSpeedTowardsTheBottomWhateverThePosition) {
    HazardScene s;
    const GameS& game = s.Game();
    const float half = game.GameMaxX() * 0.5f;
    const Vec3 positions[] = {{0, 42, 0}, {-23, 42, 0}, {23, 42, 0}, {10, -30, 0}};
    for (int speed : {22, 11}) {
        for (const Vec3& at : positions) {
            for (float rx : {-half, 0.0f, half}) {
                SCOPED_TRACE(testing::Message() << "speed " << speed << " at " << at.x << ", "
                                                << at.y << " rx " << rx);
                // The script order is the order of the draws: the sideways aim first, then the
                // torque. The literal 11.8125 is half of GameMaxX, so a change of the field's
                // width has to be made here too.
                s.Random().Expect({D::Float(-11.8125f, 11.8125f, rx), D::Float(2.0f, 8.0f, 8.0)});
                // No frame is stepped before the body is read, so the push and the torque must
                // already act when placement returns.
                auto* body = s.PlaceAsteroid(at, speed)->GetComponent<eng::Rigidbody>();
                // Multiplying by the mass turns the velocity back into the impulse, so the check
                // against speed holds for whatever mass the body has.
                const Vec2 impulse = body->Velocity() * body->Mass();
                EXPECT_NEAR(impulse.Length(), float(speed), 1e-4f);
                const Vec2 towards = Vec2(rx, game.GameMinY()).Normalized();
                EXPECT_NEAR(impulse.x / speed, towards.x, 1e-5f);
                EXPECT_NEAR(impulse.y / speed, towards.y, 1e-5f);
                // The torque 8 on the default inertia of 4: 2 radians per second.
                EXPECT_NEAR(body->AngularVelocity(), 8.0f / body->Inertia(), 1e-4f);
                eng::Destroy(&body->GetObject());
            }
        }
    }
}

// The model comes in slices of 25: 24 still gives AsteroidRock0, 25 gives AsteroidRock1, and 99
// falls in the last slice.
TEST(AsteroidS, ModelBySliceWithEulerAnglesDrawnXThenYThenZ) {
    struct Case {
        int r;
        const char* model;
        int a, b, c;
        Vec3 up, right;  // the model's turned up and right axes
    };
    // Only the row 90, 90, 0 tells the order in which the turns apply. X first takes up from (0,
    // 1, 0) to (0, 0, 1), then Y takes it to (1, 0, 0); with Y first it would end at (0, 0, 1).
    const Case cases[] = {{0, "AsteroidRock0", 90, 0, 0, {0, 0, 1}, {1, 0, 0}},
                          {24, "AsteroidRock0", 0, 0, 90, {-1, 0, 0}, {0, 1, 0}},
                          {25, "AsteroidRock1", 0, 90, 0, {0, 1, 0}, {0, 0, -1}},
                          {74, "AsteroidRock2", 90, 90, 0, {1, 0, 0}, {0, 0, -1}},
                          {99, "AsteroidRock3", 0, 0, 180, {0, -1, 0}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        HazardScene s;
        eng::Object* rock = s.Place(s.asteroid, {5, 20, 0});
        rock->Get<AsteroidS>()->Init(22);
        // The script is set after Init, so the push draws stay out of it. These eight belong to
        // the first frame: model, three angles, three colour channels, glossiness.
        s.Random().Expect({D::Int(0, 100, double(c.r)), D::Int(0, 359, double(c.a)),
                           D::Int(0, 359, double(c.b)), D::Int(0, 359, double(c.c)),
                           D::Int(55, 244, 60), D::Int(55, 244, 70), D::Int(55, 244, 80),
                           D::Float(0.0f, 1.0f, 0.25)});
        s.Step();
        eng::Object* model = HazardScene::ModelOf(*rock, "AsteroidRock");
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->Name(), c.model);
        EXPECT_EQ(model->Position(), Vec3(5, 20, 0));
        // The turned axes are compared instead of the angles, because different Euler triples can
        // describe the same rotation.
        const Vec3 up = model->Rotation() * Vec3{0, 1, 0};
        const Vec3 right = model->Rotation() * Vec3{1, 0, 0};
        EXPECT_LT(eng::Distance(up, c.up), 1e-4f);
        EXPECT_LT(eng::Distance(right, c.right), 1e-4f);
        const eng::Material& m = model->Child(0)->Get<eng::MeshRenderer>()->GetMaterial();
        EXPECT_EQ(m.color, eng::Color(60 / 255.0f, 70 / 255.0f, 80 / 255.0f));
        EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    }
}

TEST(AsteroidS, PauseHoldsItsDriftButNotItsSpinAndResumingRestoresTheVelocity) {
    HazardScene s;
    s.UsePhysics();
    // An aim of 0 sends the rock straight down, so its drift shows in y alone.
    s.Random().Expect({D::Float(-11.8125f, 11.8125f, 0.0), D::Float(2.0f, 8.0f, 8.0)});
    AsteroidS* rock = s.PlaceAsteroid({0, 0, 0}, 22);
    eng::Object& o = rock->GetObject();
    auto* body = rock->GetComponent<eng::Rigidbody>();
    s.Step(4);
    const Vec2 velocity = body->Velocity();
    ASSERT_NEAR(velocity.Length(), 22.0f / HazardScene::kAsteroidMass, 1e-3f);

    s.Pause();
    s.Step();  // this frame's physics step still ran before the hold
    // The reference position is taken after the first paused frame, since that frame still moves
    // the rock.
    const Vec3 heldAt = o.Position();
    const float angle = test::AngleZ(o);
    s.Step(20);
    EXPECT_EQ(body->Velocity(), Vec2{});
    EXPECT_NEAR(eng::Distance(o.Position(), heldAt), 0.0f, 1e-4f) << "the drift is held";
    // Twenty frames are 0.5 s. At 2 radians per second the spin covers about 1 radian, or 57
    // degrees, which leaves a wide margin over 20.
    EXPECT_GT(std::fabs(test::AngleDiff(test::AngleZ(o), angle)), 20.0f) << "the spin goes on";

    s.Resume();
    s.Step();
    EXPECT_NEAR(body->Velocity().x, velocity.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, velocity.y, 1e-4f);
    // The start is read after the frame that restores the velocity, so the four frames measured
    // next, 0.1 s, run at full drift.
    const Vec3 resumedAt = o.Position();
    s.Step(4);
    EXPECT_NEAR(o.Position().y - resumedAt.y, velocity.y * 4 * test::MiniScene::kDt, 1e-2f);
}

TEST(AsteroidS, LeavingAtTheTopOrBottomDestroysItWithoutReportTheBoundsAreStrict) {
    struct Case {
        const char* name;
        float y;     // relative to the bound
        bool atTop;  // GameMaxY, else GameMinY
        int speed;   // 0: it stays where it is placed
        bool survives;
    };
    // The rows at offset 0 pin the strict comparison: a rock exactly on a bound survives the
    // frame, and one 0.01 below the bottom does not.
    const Case cases[] = {{"resting exactly at the top", 0, true, 0, true},
                          {"pushed from exactly the top", 0, true, 22, true},
                          {"above the top", 1, true, 22, false},
                          {"resting exactly at the bottom", 0, false, 0, true},
                          {"just below the bottom", -0.01f, false, 22, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s;
        s.UsePhysics();
        const float bound = c.atTop ? s.Game().GameMaxY() : s.Game().GameMinY();
        // The Ref reads as null once its object is destroyed, so it can be tested after the step
        // where a plain pointer would dangle.
        eng::Ref<eng::Object> rock = &s.PlaceAsteroid({3, bound + c.y, 0}, c.speed)->GetObject();
        s.Step();
        EXPECT_EQ(bool(rock), c.survives);
        EXPECT_EQ(s.Game().Score(), 0);
        if (!rock) continue;
        if (c.speed > 0) {
            EXPECT_LT(rock->Position().y, bound) << "and it moves down at once";
        } else {
            EXPECT_EQ(rock->Position().y, bound);
        }
    }
}

TEST(AsteroidS, HitIsReportedOnceWithItsExplosionAlsoWhenHitTwiceInOneFrame) {
    struct Case {
        const char* name;
        int hits;
        bool contacts;
        double v;
        const char* explosion;
    };
    const Case cases[] = {{"one shot, v 0.9", 1, true, 0.9, "Explosion0"},
                          {"one shot, v 0.5", 1, true, 0.5, "Explosion1"},
                          {"two shots in one frame", 2, true, 0.9, "Explosion0"},
                          {"Hit twice", 2, false, 0.2, "Explosion1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HazardScene s;
        AsteroidS* rock = s.PlaceAsteroid({0, 10, 0}, 22);
        eng::Ref<eng::Object> ref = &rock->GetObject();
        // The first frame builds the model, which the contacts below need as their target.
        s.Step();
        const int sounds = s.mini.soundsPlayed;
        // One draw is scripted even for two hits, because the second hit must not start another
        // explosion. Of the values used, 0.9 picks Explosion0, while 0.5 and 0.2 pick Explosion1.
        s.Random().Expect(D::Value(c.v));
        for (int i = 0; i < c.hits; ++i) {
            if (c.contacts)
                s.mini.Touch(s.PlayerShot({float(i), 0, 0}),
                             HazardScene::ModelOf(*ref, "AsteroidRock"));
            else
                rock->Hit();
        }
        s.Step();
        EXPECT_FALSE(ref);
        EXPECT_EQ(s.Game().Score(), 50);
        // The common name counts both variants, so together with the next check it shows that
        // exactly one explosion exists and that it is the drawn one.
        EXPECT_EQ(s.mini.CountNamed("Explosion"), 1);
        EXPECT_EQ(s.mini.CountNamed(c.explosion), 1);
        EXPECT_EQ(s.mini.soundsPlayed, sounds + 1);
    }
}

}  // namespace
