// Hazards placed from a row alone: the director's spawner for each row, by the mode's
// pace, the launch with its speed, the points when one is shot down, and the rules the
// level's other hazards follow (a dead ship lets none come, a cleared level takes them).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ScriptedRandom.h"
#include "engine/scene/Scene.h"
#include "game/Hazard.h"
#include "game/HazardKind.h"
#include "player/PlayerS.h"
#include "support/LogCapture.h"
#include "support/MiniScene.h"

namespace {

using D = eng::ScriptedDraw;
using Modes = GameS::GameModes;
using test::MiniScene;

constexpr int kFramesPerSecond = 40;  // MiniScene::kDt

// A hazard as a newcomer would write one: it keeps the speed it was launched with.
class TestMine : public eng::Component, public Hazard {
public:
    void Launch(int speed) override {
        launchedWith = speed;
        ++launches;
    }
    int launchedWith = 0;
    int launches = 0;
};

eng::Template& MineTemplate() {
    static eng::Template t{
        "Mine", {}, {}, {1, 1, 1}, [](eng::Object& o) { o.AddComponent<TestMine>(); }};
    return t;
}

HazardKind MineRow() {
    HazardKind row;
    row.prefab = &MineTemplate();
    row.relax = {2.5, 5};
    row.challenge = {1.5, 9};
    row.points = 75;
    return row;
}

// Before the other spawners' first intervals end (3 s for an enemy ship in Challenge).
struct PaceCase {
    Modes mode;
    double interval;
    int speed;
};

class HazardPace : public testing::TestWithParam<PaceCase> {};

TEST_P(HazardPace, OneComesAtTheTopEachIntervalLaunchedWithThePacesSpeed) {
    const PaceCase& c = GetParam();
    MiniScene mini;
    mini.hazards = {MineRow()};
    PlayerS* ship = mini.StartGame(c.mode);
    mini.Step(int(c.interval * kFramesPerSecond) - 1);
    EXPECT_TRUE(ship->LevelObjects().empty());

    mini.Random().Expect(D::Float(-23.625f, 23.625f, -6.5));
    mini.Step();
    ASSERT_EQ(ship->LevelObjects().size(), 1u);
    eng::Object* mine = ship->LevelObjects()[0].get();
    EXPECT_EQ(mine->Name(), "Mine");
    EXPECT_EQ(mine->Position(), eng::Vec3(-6.5f, mini.Game()->GameMaxY(), 0));
    ASSERT_NE(mine->Get<TestMine>(), nullptr);
    EXPECT_EQ(mine->Get<TestMine>()->launchedWith, c.speed);
    EXPECT_EQ(mine->Get<TestMine>()->launches, 1);
    EXPECT_EQ(ship->EnemiesSpawnedCount(), 0) << "hazards do not count towards the quota";
}

INSTANTIATE_TEST_SUITE_P(Modes, HazardPace,
                         testing::Values(PaceCase{Modes::Relax, 2.5, 5},
                                         PaceCase{Modes::Challenge, 1.5, 9},
                                         PaceCase{Modes::Hardore, 1.5, 9}),
                         [](const testing::TestParamInfo<PaceCase>& info) {
                             return GameS::ModeName(info.param.mode);
                         });

// A Challenge game whose first mine has come (at 1.5 s).
class HazardRow : public testing::Test {
protected:
    void SetUp() override {
        mini.hazards = {MineRow()};
        ship = mini.StartGame(Modes::Challenge);
        mini.StepSeconds(1.5);
        ASSERT_EQ(ship->LevelObjects().size(), 1u);
        mine = ship->LevelObjects()[0];
    }
    MiniScene mini;
    PlayerS* ship = nullptr;
    eng::Ref<eng::Object> mine;
};

TEST_F(HazardRow, ShotDownScoresItsPointsOnceAndLeavesTheLevel) {
    ship->HazardDestroyed(mine.get());
    EXPECT_EQ(mini.Game()->Score(), 75);
    EXPECT_TRUE(ship->LevelObjects().empty());
    ship->HazardDestroyed(mine.get());  // a second report of the same one
    EXPECT_EQ(mini.Game()->Score(), 75);

    eng::Object* stranger = mini.scene.CreateObject("Mine");
    ship->HazardDestroyed(stranger);  // not placed by a row
    EXPECT_EQ(mini.Game()->Score(), 75);
}

TEST_F(HazardRow, ADeadShipLetsNoneComeAndAClearedLevelTakesThem) {
    ship->ClearAllObjects();
    mini.Step();
    EXPECT_FALSE(mine);

    mini.Touch(&ship->GetObject(), mini.scene.CreateObject("WallX"));
    mini.Step();
    ASSERT_TRUE(ship->IsDead());
    mini.StepSeconds(1.5);
    EXPECT_TRUE(ship->LevelObjects().empty());
}

struct BrokenRow {
    const char* what;
    void (*breakIt)(HazardKind&);
    const char* problem;
};

class BrokenHazardRow : public testing::TestWithParam<BrokenRow> {};

TEST_P(BrokenHazardRow, IsNamedInTheLogAndPlacesNothing) {
    HazardKind row = MineRow();
    GetParam().breakIt(row);
    ASSERT_NE(row.Problem(), nullptr);
    EXPECT_EQ(std::string(row.Problem()), GetParam().problem);

    test::LogCapture log;
    MiniScene mini;
    mini.hazards = {row, MineRow()};
    PlayerS* ship = mini.StartGame(Modes::Challenge);
    EXPECT_TRUE(log.Contains(GetParam().problem));
    mini.StepSeconds(1.5);
    EXPECT_EQ(ship->LevelObjects().size(), 1u) << "the sound row still places its own";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BrokenHazardRow,
    testing::Values(BrokenRow{"NoTemplate", [](HazardKind& r) { r.prefab = nullptr; },
                              "a hazard has no template"},
                    BrokenRow{"NoPauseInRelax", [](HazardKind& r) { r.relax.interval = 0; },
                              "a hazard's interval is not above 0 seconds"},
                    BrokenRow{"ChallengeBackwards",
                              [](HazardKind& r) { r.challenge.interval = -1; },
                              "a hazard's interval is not above 0 seconds"},
                    BrokenRow{"PointsBelowZero", [](HazardKind& r) { r.points = -5; },
                              "a hazard's points are below 0"}),
    [](const testing::TestParamInfo<BrokenRow>& info) { return info.param.what; });

}  // namespace
