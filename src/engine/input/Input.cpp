/*
 * Turns pointer events into state that readers poll. A new press is recorded as held and also
 * marked unseen, and TakeBriefPresses clears those marks. A release that finds its mark still
 * standing becomes a BriefPress, so a press that ends between two polls is not lost.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/KeyInput.h"
#include "engine/input/TextInput.h"

namespace eng {

namespace {

auto SameFinger(int64_t fingerId) {
    return [fingerId](const Touch& t) { return t.fingerId == fingerId; };
}

}  // namespace

void Input::TouchDown(int64_t fingerId, Vec2 position) {
    for (Touch& t : S().touches_)
        if (t.fingerId == fingerId) {
            // A repeated down for a held finger only moves it, which keeps one entry per finger
            // and adds no second unseen mark.
            t.position = position;
            return;
        }
    S().touches_.push_back({fingerId, position});
    S().unseenTouches_.push_back({fingerId, position});
}

void Input::TouchMove(int64_t fingerId, Vec2 position) {
    for (Touch& t : S().touches_)
        if (t.fingerId == fingerId) t.position = position;
}

void Input::TouchUp(int64_t fingerId) {
    auto touch = std::find_if(S().touches_.begin(), S().touches_.end(), SameFinger(fingerId));
    if (touch == S().touches_.end()) return;
    auto unseen =
        std::find_if(S().unseenTouches_.begin(), S().unseenTouches_.end(), SameFinger(fingerId));
    if (unseen != S().unseenTouches_.end()) {
        // TouchMove leaves the unseen copy alone, so it still holds the start: down at (10, 10),
        // moved to (12, 10) and released gives exactly those two points.
        S().briefPresses_.push_back({fingerId, unseen->position, touch->position});
        S().unseenTouches_.erase(unseen);
    }
    S().touches_.erase(touch);
}

void Input::SetMouse(Vec2 position, bool down) {
    // Only a change from up to down starts a press; further calls with the button held just move
    // the pointer.
    if (down && !S().mouseDown_) {
        S().mouseDownUnseen_ = true;
        S().mouseDownAt_ = position;
    } else if (!down && S().mouseDown_ && S().mouseDownUnseen_) {
        S().briefPresses_.push_back({-1, S().mouseDownAt_, position});
        S().mouseDownUnseen_ = false;
    }
    S().mouse_ = position;
    S().mouseDown_ = down;
}

std::vector<BriefPress> Input::TakeBriefPresses() {
    S().unseenTouches_.clear();
    S().mouseDownUnseen_ = false;
    std::vector<BriefPress> presses;
    presses.swap(S().briefPresses_);
    return presses;
}

void Input::Reset() {
    S().touches_.clear();
    S().mouse_ = {};
    S().mouseDown_ = false;
    S().backPresses_ = 0;
    S().wheel_ = 0;
    KeyInput::Reset();
    TextInput::Reset();
    S().unseenTouches_.clear();
    S().mouseDownUnseen_ = false;
    S().briefPresses_.clear();
}

}  // namespace eng
