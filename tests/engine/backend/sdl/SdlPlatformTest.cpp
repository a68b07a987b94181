/*
 * Checks how a window size becomes a 9:16 play area, and how SDL events become pause calls, input
 * state and frame timing. Each fixture test pushes made-up events into SDL's queue, where they
 * have no effect on the game until PollEvents hands them on. The results are then read from the
 * pause log, the lifecycle, or the static Input, Screen and FramePolicy state. That static state
 * outlives a test, so what a test changes there has to be reset.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FramePolicy.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"

namespace {

TEST(SdlPlatformLetterboxTest, TheLargestCentredPortraitArea) {
    struct Case {
        int width, height;
        eng::PixelRect area;
    };
    // The height limits the last case: 1000 * 9 / 16 = 562.5 becomes 563 wide, and the 437 pixels
    // left over put x at 218, the half rounded down.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // exactly 9:16
        {1080, 1920, {0, 0, 1080, 1920}},  // high DPI
        {1080, 960, {270, 0, 540, 960}},   // too wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // too tall: bars above and below
        {1000, 1000, {218, 0, 563, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        eng::PixelRect r = eng::SdlPlatform::Letterbox(c.width, c.height);
        EXPECT_EQ(r.x, c.area.x);
        EXPECT_EQ(r.y, c.area.y);
        EXPECT_EQ(r.width, c.area.width);
        EXPECT_EQ(r.height, c.area.height);
    }
}

// Keeps every pause call in order, so a repeated call shows up as an extra entry.
class PauseLog : public eng::Component {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// SDL's window events as the window system sends them, on SDL's dummy video driver.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this hint when its video starts, so it has to be set before Open.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        eng::Input::Reset();
        eng::SdlPlatform::Config config;
        config.sizeGiven = true;  // 540x960, whatever the dummy display's size
        // A fatal failure here keeps the test body from running, so no test meets a null log_.
        ASSERT_TRUE(platform_.Open(config));
        log_ = scene_.CreateObject("Probe")->AddComponent<PauseLog>();
        scene_.Step(1.0f / 60.0f);  // only started components hear of the background
    }
    void TearDown() override { eng::Input::Reset(); }

    void PushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        e.window.windowID = SDL_GetWindowID(platform_.Window());
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downwards.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Positions are window coordinates from the top left; `which` tells a real mouse from SDL's
    // touch-made one.
    void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    eng::PreferenceStore store_;
    eng::Scene scene_;
    // Built from scene_ and store_, so it must be declared after both.
    eng::AppLifecycle lifecycle_{scene_, store_};
    eng::SdlPlatform platform_;
    PauseLog* log_ = nullptr;
};

// The log is never cleared, so each check lists the whole history: the second event of a pair must
// add nothing.
TEST_F(SdlPlatformTest, MinimiseAndFocusLossAreOneTripToTheBackground) {
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    platform_.PollEvents(lifecycle_);
    EXPECT_EQ(log_->calls, (std::vector<bool>{true}));

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform_.PollEvents(lifecycle_);
    EXPECT_EQ(log_->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(lifecycle_.QuitRequested());

    // Closing the window sends the game to the background first, then quits.
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    platform_.PollEvents(lifecycle_);
    EXPECT_EQ(log_->calls, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(lifecycle_.QuitRequested());
}

// An idle frame waits for the next frame or an event; an event ends the wait, stays for
// the frame to read, and brings frames at the display's rate for a moment.
TEST_F(SdlPlatformTest, AnEventEndsAnIdleWaitAndIsLeftForTheFrame) {
    eng::FramePolicy::SetMotion(eng::Motion::Still);
    platform_.NextFrameTime();  // a frame began
    // Queued before the wait, so the wait already has an event to end it.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    platform_.WaitForNextFrame();
    // With a null buffer and SDL_PEEKEVENT this only counts matching events and leaves them
    // queued.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN),
              1);
    platform_.PollEvents(lifecycle_);
    const double now = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    EXPECT_EQ(eng::FramePolicy::Interval(now, false), 0.0);
    // Otherwise the Still motion set above would carry over into later tests.
    eng::FramePolicy::Reset();
}

TEST_F(SdlPlatformTest, PointerAndFingersArriveInPlayAreaPixelsFromTheBottomLeft) {
    EXPECT_EQ(eng::Screen::Width(), 540);
    EXPECT_EQ(eng::Screen::Height(), 960);

    // Halfway across 540 is 270; a quarter down from the top leaves 0.75 * 960 = 720 from the
    // bottom.
    PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 2, 0.0f, 1.0f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 54, 96);
    PushMouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID);  // made from a finger: ignored
    platform_.PollEvents(lifecycle_);
    ASSERT_EQ(eng::Input::TouchCount(), 2);
    // Touches keep their order of arrival: finger 5 came first, though 2 is the lower id.
    EXPECT_EQ(eng::Input::Touches()[0].fingerId, 5);
    EXPECT_EQ(eng::Input::Touches()[0].position, eng::Vec2(270, 720));
    EXPECT_EQ(eng::Input::Touches()[1].position, eng::Vec2(0, 0));
    EXPECT_EQ(eng::Input::MousePosition(), eng::Vec3(54, 864, 0));
    // Still held, because the release above carries the touch mouse's id.
    EXPECT_TRUE(eng::Input::MouseButton());

    PushFinger(SDL_FINGERMOTION, 5, 0.1f, 0.5f);
    PushFinger(SDL_FINGERUP, 2, 0.0f, 1.0f);
    PushMouseButton(SDL_MOUSEBUTTONUP, 54, 96);
    platform_.PollEvents(lifecycle_);
    ASSERT_EQ(eng::Input::TouchCount(), 1);
    EXPECT_EQ(eng::Input::Touches()[0].position, eng::Vec2(54, 480));
    EXPECT_FALSE(eng::Input::MouseButton());
}

TEST_F(SdlPlatformTest, AWiderWindowKeepsThePlayAreaPortraitAndCentred) {
    SDL_SetWindowSize(platform_.Window(), 1080, 960);
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED);
    // The area starts at (1080 - 540) / 2 = 270, so a click at 324 is 54 inside it, and 96 from
    // the top is 864 from the bottom.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 270 + 54, 96);
    platform_.PollEvents(lifecycle_);
    EXPECT_EQ(platform_.PlayArea().x, 270);
    EXPECT_EQ(eng::Screen::Width(), 540);
    EXPECT_EQ(eng::Screen::Height(), 960);
    EXPECT_EQ(eng::Input::MousePosition(), eng::Vec3(54, 864, 0));
}

}  // namespace
