// The three walls: the fall at 9 units per second, the swings of the moving and the
// double wall, their sideways speed by mode, and the report below the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/WallDoubleS.h"
#include "enemies/WallMovingS.h"
#include "engine/core/ScriptedRandom.h"
#include "player/LevelDirectorS.h"
#include "player/PlayerS.h"
#include "support/HazardScene.h"

using D = eng::ScriptedDraw;

namespace {

using eng::Vec3;
using Modes = GameS::GameModes;
using test::HazardScene;

constexpr float kDt = test::MiniScene::kDt;
constexpr float kFall = 9.0f * kDt;  // one frame's fall

// One row of the swing test: the swing handed to the wall as its draw, the screen width that sets
// the field edge, and the x where the wall must turn. turnAt is the smaller of swing and edge: 19
// against 10 gives 10, 5 against 10 gives 5, 19 against 23.625 gives 19.
struct SwingCase {
    int maxPosX;
    int screenWidth;  // 250: the field ends at x = ±10; 540: at ±23.625
    float turnAt;
};

TEST(WallMovingS, TurnsAtItsSwingOrAtTheFieldEdgeWhicheverComesFirst) {
    const SwingCase cases[] = {{19, 250, 10.0f}, {5, 250, 5.0f}, {19, 540, 19.0f}};
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "_maxPosX " << c.maxPosX << " field width " << c.screenWidth);
        HazardScene s({.screenWidth = c.screenWidth, .screenHeight = 1050});
        // High above the field, so that it swings long enough before reaching the bottom;
        // just past its left turning point, so that it turns right at once.
        eng::Object* wall = s.Place(s.wallMoving, {-c.turnAt - 0.01f, 150, 0});
        // Must be set up before the step below, because the wall makes this draw in its first
        // frame. The bounds 5 and 20 are part of the expectation, and the third argument is the
        // value the draw returns.
        s.Random().Expect(D::Int(5, 20, c.maxPosX));
        s.Step();
        auto* moving = wall->Get<WallMovingS>();
        EXPECT_EQ(moving->MaxPosX(), c.maxPosX);
        EXPECT_TRUE(moving->MovingRight());

        // The start values lie far outside the field, so the first position recorded replaces
        // them.
        float maxX = -1e9f, minXAfterTurn = 1e9f;
        bool turned = false;
        for (int i = 0; i < 700; ++i) {  // 700 frames: still above the bottom
            const Vec3 before = wall->Position();
            s.Step();
            const Vec3 after = wall->Position();
            ASSERT_NEAR(after.y, before.y - kFall, 1e-3f) << "falls 9 units per second";
            // An upper limit only, since the frame that turns makes no sideways step and the speed
            // changes from frame to frame.
            ASSERT_LE(std::fabs(after.x - before.x), 6.0f * kDt + 1e-4f);
            if (!turned) {
                // Taken before the turn flag is read, so the position of the turning frame still
                // counts towards maxX.
                maxX = std::max(maxX, after.x);
                turned = !moving->MovingRight();
            } else {
                minXAfterTurn = std::min(minXAfterTurn, after.x);
            }
        }
        // Without a turn, minXAfterTurn would still be 1e9 and the comparisons below would mean
        // nothing.
        ASSERT_TRUE(turned);
        // The wall turns once it has reached or passed the mark, so it may overshoot but must not
        // turn early.
        EXPECT_GE(maxX, c.turnAt);
        EXPECT_LE(maxX, c.turnAt + 6.0f * kDt) << "by at most one frame's step past the turn";
        EXPECT_LT(minXAfterTurn, maxX - 1.0f) << "and then goes left";
    }
}

// Per-frame sideways speeds of a wall and of the first half of a double wall.
std::vector<float> SidewaysSpeeds(HazardScene& s, eng::Object& mover, int frames) {
    std::vector<float> speeds;
    for (int i = 0; i < frames; ++i) {
        const float x = mover.Position().x;
        s.Step();
        // The absolute value makes leftward and rightward steps comparable; dividing by kDt turns
        // a step into units per second.
        const float dx = std::fabs(mover.Position().x - x);
        if (dx > 0) speeds.push_back(dx / kDt);  // frames that turn make no step
    }
    return speeds;
}

TEST(Walls, SidewaysSpeedIsThreeToFourInRelaxAndFourToSixOtherwiseRedrawnEveryFrame) {
    const std::pair<Modes, std::pair<float, float>> cases[] = {{Modes::Relax, {3.0f, 4.0f}},
                                                               {Modes::Challenge, {4.0f, 6.0f}},
                                                               {Modes::Hardore, {4.0f, 6.0f}}};
    for (auto [mode, range] : cases) {
        for (bool doubleWall : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << GameS::ModeName(mode) << (doubleWall ? " double" : " moving"));
            HazardScene s({.mode = mode});
            eng::Object* wall = s.Place(doubleWall ? s.wallDouble : s.wallMoving, {0, 300, 0});
            // The first step is kept out of the measurement; SidewaysSpeeds then compares
            // positions across whole frames.
            s.Step();
            // In a double wall the sideways motion is measured on a half, since the halves move
            // against each other under a root that falls.
            eng::Object& mover = doubleWall ? *wall->Child(0) : *wall;
            const std::vector<float> speeds = SidewaysSpeeds(s, mover, 300);
            // Out of 300 frames up to 49 may be turns without a step. The remaining speeds must be
            // numerous enough for the range checks below to mean something.
            ASSERT_GT(speeds.size(), 250u);
            // Both ends of the range must be approached within one run, which a speed drawn once
            // and kept could not do. With evenly spread draws, 250 of them would all miss the
            // lowest tenth of 3 to 4 with a chance of 0.9^250, about 4e-12.
            const auto [lo, hi] = std::minmax_element(speeds.begin(), speeds.end());
            EXPECT_GE(*lo, range.first - 1e-3f);
            EXPECT_LE(*hi, range.second + 1e-3f);
            EXPECT_LT(*lo, range.first + 0.1f) << "the draws cover the whole range";
            EXPECT_GT(*hi, range.second - 0.1f);
        }
    }
}

// The first half stays on the left, between -_maxPosX and -15, and the second mirrors it. The two
// swings tried are the lower bound given to the draw and the value just below its upper one.
TEST(WallDoubleS, HalvesKeepEqualAndOppositeOffsetsAndSwingBetweenTheirBounds) {
    for (int maxPosX : {20, 41}) {
        SCOPED_TRACE(testing::Message() << "_maxPosX " << maxPosX);
        HazardScene s;
        eng::Object* wall = s.Place(s.wallDouble, {0, 42, 0});
        s.Random().Expect(D::Int(20, 42, maxPosX));
        s.Step();
        EXPECT_EQ(wall->Get<WallDoubleS>()->MaxPosX(), maxPosX);
        eng::Object* first = wall->Child(0);
        eng::Object* second = wall->Child(1);
        float minX = 0, maxX = -1e9f;
        int turns = 0;
        // Only the sign is read; -1 stands for a leftward step before the loop.
        float lastDx = -1;
        // Stops one unit short of the bottom, so the wall and the raw pointers to its halves are
        // still valid in the checks after the loop.
        while (wall->Position().y > s.Game().GameMinY() + 1) {
            const float x1 = first->Position().x, x2 = second->Position().x;
            const float rootY = wall->Position().y;
            s.Step();
            const float dx1 = first->Position().x - x1, dx2 = second->Position().x - x2;
            ASSERT_NEAR(dx1, -dx2, 1e-4f) << "equal and opposite";
            ASSERT_NEAR(first->Position().y, wall->Position().y, 1e-4f);
            ASSERT_NEAR(wall->Position().y, rootY - kFall, 1e-3f);
            minX = std::min(minX, first->Position().x);
            maxX = std::max(maxX, first->Position().x);
            // A turning frame has dx1 of 0 and leaves lastDx alone, so steps of -0.1, 0, 0.1 count
            // as one turn.
            if (dx1 != 0 && lastDx != 0 && (dx1 > 0) != (lastDx > 0)) ++turns;
            if (dx1 != 0) lastDx = dx1;
        }
        // The root stands at x = 0, so opposite offsets also mean world positions that cancel out.
        EXPECT_NEAR(first->Position().x + second->Position().x, 0.0f, 1e-3f);
        // Both bounds allow one frame's step at the top speed of 6, because a half may pass its
        // mark before it turns.
        EXPECT_GE(minX, -float(maxPosX) - 6.0f * kDt);
        EXPECT_LE(maxX, -15.0f + 6.0f * kDt);
        EXPECT_GE(turns, 1);
    }
}

TEST(Walls, WallExactlyAtTheBottomStaysAndGoesInTheFirstFrameBelow) {
    HazardScene s;
    const float minY = s.Game().GameMinY();
    // A start one frame's fall above the bottom, so that the fall ends exactly on it.
    float y0 = minY + kFall;
    // Rounding can make (minY + kFall) - kFall differ from minY in the last bit. The loop moves y0
    // by one representable float at a time, up if the result is too low and down if it is too
    // high, at most eight times.
    for (int i = 0; i < 8 && y0 - kFall != minY; ++i)
        y0 = std::nextafter(y0, y0 - kFall < minY ? 1e9f : -1e9f);
    ASSERT_EQ(y0 - kFall, minY);
    for (const eng::Template* t : {&s.wallStatic, &s.wallMoving, &s.wallDouble}) {
        SCOPED_TRACE(t->name);
        // A Ref rather than a raw pointer, because it tests false once the object is gone, which
        // the last check relies on.
        eng::Ref<eng::Object> wall = s.Place(*t, {0, y0, 0});
        s.Step();
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->Position().y, minY);
        EXPECT_FALSE(wall->IsDestroying()) << "the bottom test is strict";
        s.Step();
        EXPECT_FALSE(wall) << "destroyed in the first frame below";
    }
}

TEST(Walls, DirectorsWallLeavesTheLevelObjectsOnceBelowTheField) {
    HazardScene s({.director = true});
    PlayerS& ship = s.Player();
    ship.SetTestLevel(true);  // keeps the spawners placing
    // The director keeps pointers to the scene's own templates, so they must be set before the
    // first step in which it may place a wall.
    ship.Director()->WallStatic = &s.wallStatic;
    ship.Director()->WallMoving = &s.wallMoving;
    ship.Director()->WallDouble = &s.wallDouble;
    auto listed = [&](const eng::Object* o) {
        const auto& list = ship.LevelObjects();
        return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
    };
    // Entries whose object is gone (an asteroid that drifted out leaves one): a wall
    // destroyed without its report would leave one more.
    auto deadEntries = [&] {
        const auto& list = ship.LevelObjects();
        return std::count_if(list.begin(), list.end(), [](const auto& r) { return !r; });
    };
    eng::Ref<eng::Object> wall;
    for (int i = 0; i < 400 && !wall; ++i) {
        s.Step();
        for (const auto& o : ship.LevelObjects())
            if (o && o->NameStartsWith("Wall")) wall = o;
    }
    ASSERT_TRUE(wall) << "the director places a wall within 10 s";
    const float minY = s.Game().GameMinY();
    auto dead = deadEntries();
    // A wall at or above minY before a step must still be listed. The count of empty entries is
    // taken again right before each step, so after the loop it dates from just before the wall's
    // last frame.
    while (wall && wall->Position().y >= minY) {
        ASSERT_TRUE(listed(wall.get()));
        dead = deadEntries();
        s.Step();
    }
    EXPECT_FALSE(wall) << "destroyed in the frame it went below";
    // Compares the counts before and after that last frame; a wall that vanished while still
    // listed would raise the count by one.
    EXPECT_EQ(deadEntries(), dead) << "and reported with WallDestroyed, which unlists it";
}

}  // namespace
