#pragma once
// The desktop window's fullscreen switch as the game sees it.
//
// A windowed run installs its window's switch (the SDL backend's, the same as F11 and
// Alt+Enter); a run without a window keeps only the state asked for, so the settings
// behave alike headless and tests can read what was asked. Main thread only.

#include <functional>
#include "engine/core/Context.h"

namespace eng {

class WindowMode {
public:
    WindowMode() = delete;

    struct Switch {
        std::function<bool()> isFullscreen;
        std::function<void(bool)> setFullscreen;
    };
    // The window's switch; an empty one (both functions empty) for a run without a window.
    static void Install(Switch window);

    static bool IsFullscreen();
    static void SetFullscreen(bool on);

private:
    // The state of the current game (see Context.h).
    struct State {
        Switch window_{};
        bool headless_ = false;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng

namespace eng {

// A desktop build: a window of its own that the game may switch to fullscreen and close.
// Phones and browsers (where the system leaves the app) are not.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
inline constexpr bool kDesktopBuild = false;
#else
inline constexpr bool kDesktopBuild = true;
#endif

}  // namespace eng
