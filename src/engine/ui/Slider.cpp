/*
 * Turns a pointer's x into a value along the knob's travel; press and drag both report through
 * SetValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace eng {

void Slider::SetValue(float value) {
    float v = Clamp01(value);
    if (v == value_) return;
    value_ = v;
    // Run from a copy, so the handler may replace onValueChanged while it runs.
    auto handler = onValueChanged;
    if (handler) handler(v);
}

Slider::Track Slider::TrackSpan() const {
    UiBox r = UiRect::ScreenRectOf(GetObject());
    const Canvas* canvas = UiRect::CanvasOf(GetObject());
    float s = canvas ? canvas->Scale() : 1.0f;
    // Half a knob stays free at each end. On a rectangle narrower than the knob both ends meet in
    // the middle, and ValueAt then keeps the current value.
    float inset = std::min(knobDiameter * 0.5f * s, r.width * 0.5f);
    return {r.x + inset, r.Right() - inset, r.y + r.height * 0.5f};
}

float Slider::ValueAt(Vec2 position) const {
    Track t = TrackSpan();
    if (t.x1 <= t.x0) return value_;
    return Clamp01((position.x - t.x0) / (t.x1 - t.x0));
}

void Slider::OnPointerDown(Vec2 position) {
    Selectable::OnPointerDown(position);
    SetValue(ValueAt(position));
}

void Slider::OnDrag(Vec2 position) {
    SetValue(ValueAt(position));
}

}  // namespace eng
