// Timed routines: first step at once, waits, stop all, gone with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Holds small routines that write down when they ran. Marks are frame numbers where timing is
// tested, and fixed numbers where only the order counts.
class Waiter : public Component {
public:
    std::vector<long long> marks;  // frame numbers at which steps ran
    bool* pausedFlag = nullptr;

    // One mark means that the wait is still running, two that it is over.
    Routine WaitSeconds(double s) {
        marks.push_back(Time::FrameCount());
        co_await Seconds(s);
        marks.push_back(Time::FrameCount());
    }
    // Waits once more after its last mark: Frames(3) started in frame 0 marks 0, 1 and 2 and ends
    // in frame 3.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        marks.push_back(1);
        StopAllRoutines();
        marks.push_back(2);  // runs on to the next co_await
        co_await NextFrame();
        marks.push_back(3);
    }
    Routine Nested() {
        marks.push_back(100);
        StartRoutine(Frames(2));
        marks.push_back(101);
        // Nothing here waits, so co_return is what makes this function a coroutine.
        co_return;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    // Has to stay below scene, since members are initialised in the order they are declared.
    Waiter* w = scene.CreateObject("w")->AddComponent<Waiter>();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    w->StartRoutine(w->Frames(3));
    EXPECT_EQ(w->marks, std::vector<long long>{0});
    Run(3);
    EXPECT_EQ(w->marks, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, SecondsCountFramesOfEngineTime) {
    // Moves the start to frame 1, so the wait of 180 frames must end in frame 181 and not a frame
    // sooner.
    Run(1);
    w->StartRoutine(w->WaitSeconds(3.0));
    Run(179);
    EXPECT_EQ(w->marks.size(), 1u);
    Run(1);  // 180 frames of 1/60 s: exactly three seconds
    EXPECT_EQ(w->marks, (std::vector<long long>{1, 181}));
}

TEST_F(RoutineTest, SecondsRunOnWhileTheGameIsPausedBecauseTheClockRuns) {
    // The game's pause is a flag of its own; the engine clock never stops.
    bool gamePaused = true;
    w->pausedFlag = &gamePaused;
    w->StartRoutine(w->WaitSeconds(0.5));
    Run(30);
    EXPECT_EQ(w->marks.size(), 2u);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponent) {
    w->StartRoutine(w->Frames(100));
    w->StartRoutine(w->WaitSeconds(1));
    Run(2);
    w->StopAllRoutines();
    size_t before = w->marks.size();
    // 120 frames outlast both the one-second wait and the rest of the 100 frames, so a routine
    // still alive would have added a mark.
    Run(120);
    EXPECT_EQ(w->marks.size(), before);
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsToItsNextWait) {
    w->StartRoutine(w->StopsItself());
    Run(3);
    EXPECT_EQ(w->marks, (std::vector<long long>{1, 2}));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstStepAtOnce) {
    w->StartRoutine(w->Nested());
    // The 0 is the inner routine's frame number: it runs to its first wait before StartRoutine
    // returns and 101 is written.
    EXPECT_EQ(w->marks, (std::vector<long long>{100, 0, 101}));
    Run(1);
    EXPECT_EQ(w->marks.back(), 1);
}

TEST_F(RoutineTest, RoutinesGoWithTheirObject) {
    w->StartRoutine(w->Frames(100));
    Run(2);
    // From the next frame on w may no longer be used, so the checks ask the scene.
    Destroy(&w->GetObject());
    Run(1);
    EXPECT_EQ(scene.RoutineCount(), 0u);
    Run(5);  // nothing resumes a routine of a destroyed object
}

// The routine starts in the Update of frame 2 and must resume before that frame ends. Run(3) goes
// one frame further, so a late resume would record 3 and fail.
TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    struct Eof : Component {
        long long at = -1;
        Routine R() {
            co_await EndOfFrame();
            at = Time::FrameCount();
        }
        void Update() override {
            if (Time::FrameCount() == 2) StartRoutine(R());
        }
    };
    Eof* e = scene.CreateObject("e")->AddComponent<Eof>();
    Run(3);
    EXPECT_EQ(e->at, 2);
}

}  // namespace
}  // namespace eng
