// Timed routines: first step at once, waits, stop all, gone with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Its routines write into marks when they run, so a test can read from the numbers which steps ran
// and in which frame.
class Waiter : public Component {
public:
    std::vector<long long> marks;  // frame numbers at which steps ran
    bool* pausedFlag = nullptr;

    Routine WaitSeconds(double s) {
        marks.push_back(Time::FrameCount());
        co_await Seconds(s);
        marks.push_back(Time::FrameCount());
    }
    // Waits after its last mark too, so it needs one more frame to end: Frames(3) started at frame
    // 0 marks 0, 1 and 2 and finishes in frame 3.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(Time::FrameCount());
            co_await NextFrame();
        }
    }
    // The marks here number the steps of the routine and are not frame counts.
    Routine StopsItself() {
        marks.push_back(1);
        StopAllRoutines();
        marks.push_back(2);  // runs on to the next co_await
        co_await NextFrame();
        marks.push_back(3);
    }
    // 100 and 101 bracket the inner start, so whatever lands between them ran inside StartRoutine.
    Routine Nested() {
        marks.push_back(100);
        StartRoutine(Frames(2));
        marks.push_back(101);
        co_return;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Scene scene;
    // The initializer uses scene, so scene has to stay declared before w.
    Waiter* w = scene.CreateObject("w")->AddComponent<Waiter>();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60.0f);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    w->StartRoutine(w->Frames(3));
    // No frame has run yet, so the frame count is still 0.
    EXPECT_EQ(w->marks, std::vector<long long>{0});
    Run(3);
    EXPECT_EQ(w->marks, (std::vector<long long>{0, 1, 2}));
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, SecondsCountFramesOfEngineTime) {
    Run(1);
    w->StartRoutine(w->WaitSeconds(3.0));
    // 179 frames make 2.983 s, just short of the wait.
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
    // By now Frames has marked 0, 1 and 2 and WaitSeconds once, which makes four marks.
    Run(2);
    w->StopAllRoutines();
    size_t before = w->marks.size();
    // 120 frames are two seconds, longer than both the 1 s wait and the 100 frames, so a routine
    // left running would have added marks.
    Run(120);
    EXPECT_EQ(w->marks.size(), before);
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfRunsToItsNextWait) {
    w->StartRoutine(w->StopsItself());
    Run(3);
    // Mark 3 is missing because the routine is not resumed after the wait at which it was stopped.
    EXPECT_EQ(w->marks, (std::vector<long long>{1, 2}));
}

TEST_F(RoutineTest, RoutineStartedFromARoutineRunsItsFirstStepAtOnce) {
    w->StartRoutine(w->Nested());
    EXPECT_EQ(w->marks, (std::vector<long long>{100, 0, 101}));
    Run(1);
    // The inner routine goes on in frame 1 although the one that started it has already ended.
    EXPECT_EQ(w->marks.back(), 1);
}

TEST_F(RoutineTest, RoutinesGoWithTheirObject) {
    w->StartRoutine(w->Frames(100));
    Run(2);
    // Destruction takes effect at the end of a frame, hence the step before the count. From then
    // on w points to a destroyed component and must not be used.
    Destroy(&w->GetObject());
    Run(1);
    EXPECT_EQ(scene.RoutineCount(), 0u);
    Run(5);  // nothing resumes a routine of a destroyed object
}

// A condition the tests switch: WaitWhile/WaitUntil take plain functions.
bool g_hold = false;
bool Hold() {
    return g_hold;
}

// WhileHeld marks before and after its wait, so a wait that never suspends shows as two equal
// frame numbers. UntilHeld marks only once its wait is over.
struct Conditional : Component {
    std::vector<long long> marks;
    Routine WhileHeld() {
        marks.push_back(Time::FrameCount());
        co_await WaitWhile(&Hold);
        marks.push_back(Time::FrameCount());
    }
    Routine UntilHeld() {
        co_await WaitUntil(&Hold);
        marks.push_back(Time::FrameCount());
    }
};

TEST_F(RoutineTest, WaitWhileGoesOnAtOnceWhenFalseElseAtTheFirstFrameItTurnsFalse) {
    Conditional* c = scene.CreateObject("c")->AddComponent<Conditional>();
    g_hold = false;
    c->StartRoutine(c->WhileHeld());
    EXPECT_EQ(c->marks, (std::vector<long long>{0, 0}));  // no wait at all

    c->marks.clear();
    g_hold = true;
    c->StartRoutine(c->WhileHeld());
    Run(3);
    EXPECT_EQ(c->marks.size(), 1u);
    // Switched between frames 3 and 4, so frame 4 is the first to find the condition false.
    g_hold = false;
    Run(1);
    EXPECT_EQ(c->marks, (std::vector<long long>{0, 4}));
}

TEST_F(RoutineTest, WaitUntilIsTheSameWaitTheOtherWayRound) {
    Conditional* c = scene.CreateObject("c")->AddComponent<Conditional>();
    g_hold = false;
    c->StartRoutine(c->UntilHeld());
    Run(2);
    EXPECT_TRUE(c->marks.empty());
    g_hold = true;
    Run(1);
    EXPECT_EQ(c->marks, (std::vector<long long>{3}));
    // The flag is global and outlives this test, so it is put back to false.
    g_hold = false;
}

TEST_F(RoutineTest, AHandleStopsItsRoutineAloneAndNamesNothingOnceItEnded) {
    RoutineHandle a = w->StartRoutine(w->Frames(100));
    RoutineHandle b = w->StartRoutine(w->Frames(100));
    EXPECT_TRUE(a && b && !(a == b));
    Run(2);
    w->StopRoutine(a);
    // A handle tests false as soon as its routine has been stopped, without waiting for a frame.
    EXPECT_FALSE(a);
    EXPECT_TRUE(w->IsRunning(b));
    Run(1);
    EXPECT_EQ(scene.RoutineCount(), 1u);

    RoutineHandle done = w->StartRoutine(w->Nested());  // ends inside its first step
    EXPECT_FALSE(w->IsRunning(done));
    // A second handle to the same routine, which still refers to it when b is stopped.
    RoutineHandle stale = b;
    w->StopRoutine(b);
    w->StopRoutine(stale);  // stopping twice does nothing
    Waiter* other = scene.CreateObject("o")->AddComponent<Waiter>();
    const RoutineHandle theirs = other->StartRoutine(other->Frames(100));
    // theirs stays const and untouched for the check below; the attempt to stop is made with a
    // copy.
    RoutineHandle copy = theirs;
    w->StopRoutine(copy);  // not this component's routine
    Run(1);
    EXPECT_TRUE(other->IsRunning(theirs));
    // One mark at the start in frame 3 and one in frame 4.
    EXPECT_EQ(other->marks.size(), 2u);  // its routine goes on
}

// A wait started in a per-frame step is never over in the routine step of that frame.
TEST_F(RoutineTest, AZeroSecondWaitStartedInAnUpdateGoesOnInTheNextFrame) {
    struct Zero : Component {
        long long started = -1, resumed = -1;
        Routine R() {
            started = Time::FrameCount();
            co_await Seconds(0);
            resumed = Time::FrameCount();
        }
        void Update() override {
            // The test for started keeps the routine from being started more than once.
            if (Time::FrameCount() == 2 && started < 0) StartRoutine(R());
        }
    };
    Zero* z = scene.CreateObject("z")->AddComponent<Zero>();
    Run(3);
    EXPECT_EQ(z->started, 2);
    // Routines resume after the updates of a frame, so a wait of zero seconds begun in Update
    // could already be over in frame 2. It must be held back until frame 3.
    EXPECT_EQ(z->resumed, 3);
}

// In contrast to a zero-second wait, this one ends in the frame in which it began, because the
// end-of-frame step still lies ahead when Update runs.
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
