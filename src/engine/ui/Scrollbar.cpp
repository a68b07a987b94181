/*
 * Converts between the bar's value and its handle's position on screen, and lets presses and drags
 * set the value through SetValue.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/scene/Object.h"

namespace eng {

void Scrollbar::SetValue(float value) {
    float v = Clamp01(value);
    if (v == value_) return;
    // Stored before the handler runs, so a handler that sets the same value again returns at once
    // instead of recursing.
    value_ = v;
    auto handler = onValueChanged;
    if (handler) handler(v);
}

UiBox Scrollbar::HandleRect() const {
    UiBox r = UiRect::ScreenRectOf(GetObject());
    // The handle never gets shorter than the track's smaller side: on a 20 x 400 track, size 0.02
    // gives 20 rather than 8.
    float length = std::clamp(Clamp01(size) * r.height, std::min(r.width, r.height), r.height);
    float travel = r.height - length;
    return {r.x, r.y + value_ * travel, r.width, length};
}

float Scrollbar::ValueForHandleBottom(float bottom) const {
    UiBox r = UiRect::ScreenRectOf(GetObject());
    UiBox h = HandleRect();
    float travel = r.height - h.height;
    // A handle that fills the track has no travel to divide by, so the value stays.
    if (travel <= 0) return value_;
    return Clamp01((bottom - r.y) / travel);
}

void Scrollbar::OnPointerDown(Vec2 position) {
    Selectable::OnPointerDown(position);
    UiBox h = HandleRect();
    if (position.y >= h.y && position.y <= h.Top()) {
        grab_ = position.y - h.y;
    } else {
        grab_ = h.height * 0.5f;
        SetValue(ValueForHandleBottom(position.y - grab_));
    }
}

void Scrollbar::OnDrag(Vec2 position) {
    SetValue(ValueForHandleBottom(position.y - grab_));
}

}  // namespace eng
