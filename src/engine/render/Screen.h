#pragma once
// The size the game is drawn at. The backend sets it from its window (or the harness from
// --window); the camera, the interface and the input's positions are in its pixels.

#include "engine/core/Context.h"

namespace eng {

// The screen the game is shown on: the play area of the window, in pixels.
class Screen {
public:
    static int Width() { return S().width_; }
    static int Height() { return S().height_; }
    // Dots per inch of the display (160 on a desktop monitor unless the backend knows better).
    static float Dpi() { return S().dpi_; }
    static void Set(int width, int height, float dpi) {
        S().width_ = width;
        S().height_ = height;
        S().dpi_ = dpi;
    }

private:
    // The state of the current game (see Context.h).
    struct State {
        int width_ = 540;
        int height_ = 960;
        float dpi_ = 160.0f;
    };
    static State& S() { return Context::Current().Get<State>(); }
};

}  // namespace eng
