#pragma once
// The headless backend: no window, no audio device, a fixed frame time. Used by
// the tests, the benchmarks and scripted runs; a seeded headless run replays
// exactly.

#include "engine/platform/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    // `frameTime` in seconds (> 0); the screen is `width` x `height` pixels at 160 dpi.
    HeadlessPlatform(float frameTime, int width = 540, int height = 960);

    // Nothing arrives by itself: input comes from the harness's script lines.
    void PollEvents(AppLifecycle&) override {}
    float NextFrameTime() override { return frameTime_; }
    bool IsHeadless() const override { return true; }

private:
    float frameTime_;
};

}  // namespace eng
