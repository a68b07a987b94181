/*
 * Holds the current touches and mouse state, and keeps presses that begin and end before anyone
 * looks. A press starts out unseen; if it ends while still unseen, it becomes a BriefPress with
 * its start and end positions. TakeBriefPresses hands those over and marks whatever is still down
 * as seen, so a longer press is not reported there.
 */
#include "engine/platform/Input.h"

#include <algorithm>

#include "engine/platform/KeyInput.h"
#include "engine/platform/TextInput.h"

namespace eng {

namespace {

auto SameFinger(int64_t fingerId) {
    return [fingerId](const Touch& t) { return t.fingerId == fingerId; };
}

}  // namespace

void Input::TouchDown(int64_t fingerId, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            // A repeated down only moves the finger; the unseen record keeps its first position.
            t.position = position;
            return;
        }
    touches_.push_back({fingerId, position});
    unseenTouches_.push_back({fingerId, position});
}

void Input::TouchMove(int64_t fingerId, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.position = position;
}

void Input::TouchUp(int64_t fingerId) {
    auto touch = std::find_if(touches_.begin(), touches_.end(), SameFinger(fingerId));
    if (touch == touches_.end()) return;
    auto unseen = std::find_if(unseenTouches_.begin(), unseenTouches_.end(), SameFinger(fingerId));
    if (unseen != unseenTouches_.end()) {
        // Down at (10, 10), moved to (30, 10) and lifted unseen gives a press from (10, 10) to
        // (30, 10), because TouchMove leaves the unseen copy alone.
        briefPresses_.push_back({fingerId, unseen->position, touch->position});
        unseenTouches_.erase(unseen);
    }
    touches_.erase(touch);
}

void Input::SetMouse(Vec2 position, bool down) {
    if (down && !mouseDown_) {
        mouseDownUnseen_ = true;
        mouseDownAt_ = position;
    } else if (!down && mouseDown_ && mouseDownUnseen_) {
        briefPresses_.push_back({-1, mouseDownAt_, position});
        mouseDownUnseen_ = false;
    }
    mouse_ = position;
    mouseDown_ = down;
}

std::vector<BriefPress> Input::TakeBriefPresses() {
    unseenTouches_.clear();
    mouseDownUnseen_ = false;
    std::vector<BriefPress> presses;
    presses.swap(briefPresses_);
    return presses;
}

void Input::Reset() {
    touches_.clear();
    mouse_ = {};
    mouseDown_ = false;
    backPresses_ = 0;
    wheel_ = 0;
    KeyInput::Reset();
    TextInput::Reset();
    unseenTouches_.clear();
    mouseDownUnseen_ = false;
    briefPresses_.clear();
}

}  // namespace eng
