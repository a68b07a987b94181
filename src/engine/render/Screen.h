#pragma once
// The size the game is drawn at. The backend sets it from its window (or the harness from
// --window); the camera, the interface and the input's positions are in its pixels.

namespace eng {

// The screen the game is shown on: the play area of the window, in pixels.
class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    // Dots per inch of the display (160 on a desktop monitor unless the backend knows better).
    static float Dpi() { return dpi_; }
    static void Set(int width, int height, float dpi) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float dpi_ = 160.0f;
};

}  // namespace eng
