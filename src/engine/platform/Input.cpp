#include "engine/platform/Input.h"

#include <algorithm>

namespace eng {

void Input::TouchDown(int64_t fingerId, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) {
            t.position = position;
            return;
        }
    touches_.push_back({fingerId, position});
}

void Input::TouchMove(int64_t fingerId, Vec2 position) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) t.position = position;
}

void Input::TouchUp(int64_t fingerId) {
    std::erase_if(touches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::Reset() {
    touches_.clear();
    mouse_ = {};
    mouseDown_ = false;
    backPresses_ = 0;
}

}  // namespace eng
