// Route following: a segment lasts divisor / speed seconds of unpaused time, the shape
// comes from the first segment, and the route starts over after its last segment.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "enemies/EnemyS.h"
#include "enemies/RouteFollowS.h"
#include "enemies/RouteS.h"
#include "support/HazardScene.h"

namespace {

using eng::Vec3;
using Types = RouteS::RouteTypes;
using test::HazardScene;
using Curve = std::array<Vec3, 4>;

constexpr double kDt = test::MiniScene::kDt;

// Two curves inside the field, the second starting away from the first one's end.
const Curve kFirst = {Vec3{-10, 30, 0}, Vec3{-10, 20, 0}, Vec3{10, 20, 0}, Vec3{10, 10, 0}};
const Curve kSecond = {Vec3{0, 35, 0}, Vec3{5, 30, 0}, Vec3{-5, 25, 0}, Vec3{0, 5, 0}};

// Frames stepped until the follower moves on to the second segment, at most `limit`.
int FramesOnFirstSegment(HazardScene& s, const RouteFollowS& follower, int limit) {
    int frames = 0;
    for (; follower.RouteToGo() == 0 && frames < limit; ++frames) s.Step();
    return frames;
}

int Frames(double seconds) {
    return int(std::lround(seconds / kDt));
}

struct SegmentCase {
    Types shape;
    int speed;
    double seconds;       // divisor / speed
    double pauseAt = -1;  // a pause of pauseFor seconds from here, if >= 0
    double pauseFor = 0;
};

TEST(RouteFollowS, SegmentTakesDivisorOverSpeedSecondsOfUnpausedTime) {
    const SegmentCase cases[] = {
        {Types::CircleLeft, 11, 5.0}, {Types::CircleRight, 7, 55.0 / 7.0},
        {Types::SineWave, 11, 2.0},   {Types::AngleRight, 22, 4.5},
        {Types::AngleLeft, 11, 9.0},  {Types::CircleLeft, 11, 5.0, 2.0, 1.5},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " speed " << c.speed
                                        << " pause " << c.pauseFor);
        HazardScene s;
        eng::Object* route = s.MakeRoute({kFirst, kSecond}, {c.shape, c.shape});
        EnemyS* ship =
            s.PlaceEnemy({0, 40, 0}, c.speed, WeaponBaseS::WeaponTypes::WeaponBlastBall, route);
        auto& follower = *ship->GetComponent<RouteFollowS>();
        EXPECT_FLOAT_EQ(follower.MoveSpeed(), float(c.speed) / RouteS::Divisor(c.shape));

        int frames = 0;
        if (c.pauseAt >= 0) {
            const int before = Frames(c.pauseAt);
            s.Step(before);
            s.Pause();
            const float t = follower.TParam();
            const Vec3 at = ship->GetObject().Position();
            s.StepSeconds(c.pauseFor);
            EXPECT_EQ(follower.TParam(), t) << "t holds during the pause";
            EXPECT_EQ(ship->GetObject().Position(), at) << "the ship holds during the pause";
            s.Resume();
            frames = before + Frames(c.pauseFor);
        }
        frames += FramesOnFirstSegment(s, follower, 2000);
        const int expected = Frames(c.seconds + c.pauseFor);
        EXPECT_NEAR(frames, expected, 1.0);
        EXPECT_EQ(follower.RouteToGo(), 1);

        // The next segment starts from its own P0, read afresh.
        s.Step();
        EXPECT_LT(eng::Distance(ship->GetObject().Position(), kSecond[0]), 1.0f);
    }
}

TEST(RouteFollowS, SingleSegmentRouteRepeatsFromItsFirstPoint) {
    HazardScene s;
    eng::Object* route = s.MakeRoute({kFirst}, {Types::CircleLeft});
    EnemyS* ship = s.PlaceEnemy({0, 40, 0}, 11, WeaponBaseS::WeaponTypes::WeaponBlastBall, route);
    auto& follower = *ship->GetComponent<RouteFollowS>();
    eng::Object& o = ship->GetObject();

    // Each lap takes 5 s (200 frames) and ends near P3; the next starts from P0 again.
    int frame = 0, lastEnd = 0;
    for (int lap = 1; lap <= 3; ++lap) {
        SCOPED_TRACE(testing::Message() << "lap " << lap);
        float t = follower.TParam();
        for (;;) {
            ASSERT_LT(frame, 1000);
            s.Step();
            ++frame;
            if (follower.TParam() < t) break;  // the lap is over: t is back at 0
            t = follower.TParam();
        }
        EXPECT_NEAR(frame - lastEnd, 200, 1.5);
        lastEnd = frame;
        EXPECT_LT(eng::Distance(o.Position(), kFirst[3]), 0.2f) << "the lap ended at P3";
        EXPECT_EQ(follower.RouteToGo(), 0);
        s.Step();
        ++frame;
        EXPECT_LT(eng::Distance(o.Position(), kFirst[0]), 0.5f) << "the next starts from P0";
    }
    EXPECT_FALSE(o.IsDestroying()) << "a route kept above the bottom never ends the ship";
}

struct ShapeCase {
    Types first;
    Types second;
    float moveSpeed;             // at speed 11
    int secondSegmentEndsAfter;  // frames from the start; 0 when the first never ends
};

TEST(RouteFollowS, ShapeIsReadFromTheFirstSegmentOnly) {
    const ShapeCase cases[] = {
        // The second segment's SineWave (2 s) plays no part: both take 5 s.
        {Types::CircleLeft, Types::SineWave, 0.2f, 400},
        {Types::SineWave, Types::AngleLeft, 0.5f, 160},
        // An unknown shape leaves the rate at 0: the ship stays on P0 of the first segment.
        {Types(7), Types::CircleLeft, 0.0f, 0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << int(c.first));
        HazardScene s;
        eng::Object* route = s.MakeRoute({kFirst, kSecond}, {c.first, c.second});
        EnemyS* ship =
            s.PlaceEnemy({0, 40, 0}, 11, WeaponBaseS::WeaponTypes::WeaponBlastBall, route);
        auto& follower = *ship->GetComponent<RouteFollowS>();
        EXPECT_FLOAT_EQ(follower.MoveSpeed(), c.moveSpeed);
        if (c.secondSegmentEndsAfter == 0) {
            for (int i = 0; i < 400; ++i) {
                s.Step();
                ASSERT_EQ(ship->GetObject().Position(), kFirst[0]);
            }
            EXPECT_EQ(follower.RouteToGo(), 0);
            continue;
        }
        s.Step(c.secondSegmentEndsAfter - 3);
        EXPECT_EQ(follower.RouteToGo(), 1);
        s.Step(5);
        EXPECT_EQ(follower.RouteToGo(), 0) << "after the last segment the route starts over";
    }
}

}  // namespace
