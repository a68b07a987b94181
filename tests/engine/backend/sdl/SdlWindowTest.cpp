// The real window, under whatever display the suite has (the virtual X server, or SDL's
// dummy driver in the sanitizer build): where it opens, its icon, fullscreen.
#include <gtest/gtest.h>

#include <string>

#include "app/GameIcon.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "support/Binary.h"

// Last: X11's headers, which SDL's window-system header pulls in, define names such as
// None that would clash with those above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace eng {
namespace {

std::string Text(ScreenRect r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No display at all: nothing to test here (the binary's own test covers that run).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_Rect r;
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &r), 0) << SDL_GetError();
        usable_ = {r.x, r.y, r.w, r.h};
        Input::Reset();
    }
    void TearDown() override {
        platform_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Input::Reset();
    }
    SdlPlatform& Open(bool sizeGiven = false) {
        platform_ = std::make_unique<SdlPlatform>();
        SdlPlatform::Config config;
        config.sizeGiven = sizeGiven;
        config.store = &store_;
        EXPECT_TRUE(platform_->Open(config));
        return *platform_;
    }
    ScreenRect WindowRect() const {
        ScreenRect r;
        SDL_GetWindowPosition(platform_->Window(), &r.x, &r.y);
        SDL_GetWindowSize(platform_->Window(), &r.width, &r.height);
        return r;
    }
    void PressKey(SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.windowID = SDL_GetWindowID(platform_->Window());
        SDL_PushEvent(&e);
        platform_->PollEvents(lifecycle_);
    }

    ScreenRect usable_;
    PreferenceStore store_;
    Scene scene_;
    AppLifecycle lifecycle_{scene_, store_};
    std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlWindowTest, TheFirstWindowFitsTheScreenAndLaterOnesOpenWhereItWas) {
    // First run: 9:16 within the usable area (540x960 stuck out of a 1366x768 screen).
    Open();
    const ScreenRect fitted = WindowPlacement::Fit(usable_);
    EXPECT_EQ(WindowRect().width, fitted.width) << Text(WindowRect());
    EXPECT_EQ(WindowRect().height, fitted.height) << Text(WindowRect());
    EXPECT_LE(WindowRect().height, usable_.height * 0.9);
    // Its place is in the store from the start.
    ASSERT_TRUE(WindowPlacement::Load(store_));
    EXPECT_EQ(WindowPlacement::Load(store_)->rect.width, fitted.width);

    struct Case {
        const char* what;
        ScreenRect remembered;
        ScreenRect expected;  // size only
    };
    const Case cases[] = {
        {"on screen: used", {usable_.x + 10, usable_.y + 20, 360, 640}, {0, 0, 360, 640}},
        {"off every display: not used", {usable_.x + 50000, usable_.y, 360, 640}, fitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement::Save(store_, {c.remembered, false});
        Open();
        EXPECT_EQ(WindowRect().width, c.expected.width) << Text(WindowRect());
        EXPECT_EQ(WindowRect().height, c.expected.height) << Text(WindowRect());
        EXPECT_FALSE(platform_->IsFullscreen());
    }

    // A size on the command line wins over the remembered one.
    WindowPlacement::Save(store_, {{usable_.x, usable_.y, 360, 640}, false});
    Open(true);
    EXPECT_EQ(WindowRect().width, 540);
    EXPECT_EQ(WindowRect().height, 960);
}

TEST_F(SdlWindowTest, F11AndAltEnterToggleFullscreenAndTheStoreRemembersIt) {
    Open();
    const ScreenRect normal = WindowRect();
    struct Step {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        bool fullscreen;
    };
    const Step steps[] = {
        {"F11", SDLK_F11, KMOD_NONE, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
        {"Enter alone", SDLK_RETURN, KMOD_NONE, false},
        {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, true},
        {"F11 again", SDLK_F11, KMOD_NONE, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        PressKey(s.key, s.mod);
        EXPECT_EQ(platform_->IsFullscreen(), s.fullscreen);
        ASSERT_TRUE(WindowPlacement::Load(store_));
        EXPECT_EQ(WindowPlacement::Load(store_)->fullscreen, s.fullscreen);
        // The place the window comes back to is the normal one, not the screen's.
        EXPECT_EQ(WindowPlacement::Load(store_)->rect.width, normal.width);
    }

    // A run that ends in fullscreen starts in fullscreen.
    PressKey(SDLK_F11, KMOD_NONE);
    Open();
    EXPECT_TRUE(platform_->IsFullscreen());
}

// The icon as the window system holds it (X11's _NET_WM_ICON): only with a real X server.
TEST_F(SdlWindowTest, TheWindowShowsTheGameIcon) {
    if (std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "the icon is read back from an X server only";
    Open();
    platform_->SetIcon(app::RenderGameIcon(64));
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(platform_->Window(), &info));
    SDL_PumpEvents();  // SDL flushes its requests to the server as it sets the icon
    const std::string command = "xprop -display '" + std::string(SDL_getenv("DISPLAY")) + "' -id " +
                                std::to_string(static_cast<unsigned long>(info.info.x11.window)) +
                                " _NET_WM_ICON";
    int status = -1;
    const std::string out = test::RunCommand(command, status);
    EXPECT_NE(out.find("Icon (64 x 64)"), std::string::npos) << out.substr(0, 200);
}

}  // namespace
}  // namespace eng
