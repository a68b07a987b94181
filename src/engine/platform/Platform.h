#pragma once
// A platform backend as the application loop sees it: where the frame's events
// and its frame time come from. Two backends implement it: SDL (a window, real
// time) and headless (no window, no audio device, a fixed frame time).
//
// Every event from outside goes through Deliver (the backend's own, and the
// harness's scripted ones), so an observer set here sees all of them in order.

#include <functional>

#include "engine/platform/PlatformEvent.h"

namespace eng {

class AppLifecycle;

class Platform {
public:
    using EventObserver = std::function<void(const PlatformEvent&)>;
    // True to let the event through; false drops it before the observer sees it.
    using EventFilter = std::function<bool(const PlatformEvent&)>;

    virtual ~Platform() = default;

    // Step 1 of a frame: reads the platform's events and delivers each one.
    virtual void PollEvents(AppLifecycle& lifecycle) = 0;
    // Before a frame: waits until it is due (a windowed backend paces frames by the
    // display and FramePolicy); headless backends return at once.
    virtual void WaitForNextFrame() {}
    // The frame time of the next frame, seconds, > 0. A windowed backend measures
    // the real time since the previous call, clamped to Time::kMaxDeltaTime.
    virtual float NextFrameTime() = 0;
    virtual bool IsHeadless() const = 0;

    // Passes the event through the filter, shows it to the observer, then applies it.
    void Deliver(const PlatformEvent& event, AppLifecycle& lifecycle) {
        if (filter_ && !filter_(event)) return;
        if (observer_) observer_(event);
        event.Apply(lifecycle);
    }
    // Called with every delivered event before it applies; empty for none.
    void SetEventObserver(EventObserver observer) { observer_ = std::move(observer); }
    // Decides which events apply at all (a window showing a replay keeps its own events
    // away from the game); empty lets every event through.
    void SetEventFilter(EventFilter filter) { filter_ = std::move(filter); }

private:
    EventObserver observer_;
    EventFilter filter_;
};

}  // namespace eng
