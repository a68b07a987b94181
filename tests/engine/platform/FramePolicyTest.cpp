// Frame pacing by what the screen shows: play at the display's rate, a menu or a pause
// slowly, input smooth, the background slowest, and never so slow that the clock clamps.
#include "engine/platform/FramePolicy.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"

namespace eng {
namespace {

class FramePolicyTest : public ::testing::Test {
protected:
    void TearDown() override { FramePolicy::Reset(); }
};

TEST_F(FramePolicyTest, IntervalFollowsMotionInputAndBackground) {
    struct Case {
        Motion motion;
        bool background;
        double sinceInput;  // seconds; negative: no input yet
        double interval;
    };
    const Case cases[] = {
        {Motion::Full, false, -1, 0.0},
        {Motion::Ambient, false, -1, 1.0 / FramePolicy::kAmbientRate},
        {Motion::Still, false, -1, 1.0 / FramePolicy::kStillRate},
        // A press in a menu: smooth for a moment, then slow again.
        {Motion::Ambient, false, 0.1, 0.0},
        {Motion::Still, false, FramePolicy::kInputGrace - 0.01, 0.0},
        {Motion::Still, false, FramePolicy::kInputGrace + 0.01, 1.0 / FramePolicy::kStillRate},
        // In the background nothing is seen: the slowest rate, whatever the game shows.
        {Motion::Full, true, -1, 1.0 / FramePolicy::kBackgroundRate},
        {Motion::Still, true, 0.1, 1.0 / FramePolicy::kBackgroundRate},
    };
    const double now = 100.0;
    for (const Case& c : cases) {
        FramePolicy::Reset();
        FramePolicy::SetMotion(c.motion);
        if (c.sinceInput >= 0) FramePolicy::NoteInput(now - c.sinceInput);
        EXPECT_DOUBLE_EQ(FramePolicy::Interval(now, c.background), c.interval)
            << "motion " << int(c.motion) << ", background " << c.background << ", input "
            << c.sinceInput << " s ago";
    }
}

TEST_F(FramePolicyTest, SlowRatesKeepTheGameClockInRealTime) {
    // A frame time longer than the clamp would slow the game's clock (waits for seconds,
    // the ad stand-in's countdown) in the menu and the background.
    for (double rate :
         {FramePolicy::kAmbientRate, FramePolicy::kStillRate, FramePolicy::kBackgroundRate})
        EXPECT_LE(1.0 / rate, double(Time::kMaxDeltaTime) + 1e-9) << rate;
}

TEST_F(FramePolicyTest, OnlyAStillWorldMayBeKept) {
    const std::pair<Motion, bool> cases[] = {
        {Motion::Full, false}, {Motion::Ambient, false}, {Motion::Still, true}};
    for (auto [motion, still] : cases) {
        FramePolicy::SetMotion(motion);
        EXPECT_EQ(FramePolicy::WorldStill(), still) << int(motion);
    }
}

}  // namespace
}  // namespace eng
