#pragma once
// A platform backend as the application loop sees it: where the frame's events
// and its frame time come from. Two backends implement it: SDL (a window, real
// time) and headless (no window, no audio device, a fixed frame time).

namespace eng {

class AppLifecycle;

class Platform {
public:
    virtual ~Platform() = default;

    // Step 1 of a frame: reads the platform's events into Input and Screen and
    // turns window events into lifecycle calls (background, come back, quit).
    virtual void PollEvents(AppLifecycle& lifecycle) = 0;
    // The frame time of the next frame, seconds, > 0. A windowed backend measures
    // the real time since the previous call, clamped to Time::kMaxDeltaTime.
    virtual float NextFrameTime() = 0;
    virtual bool IsHeadless() const = 0;
};

}  // namespace eng
