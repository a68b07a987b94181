/*
 * Keeps a scroll position between 0 and 1 and turns it into the content's offset and the bar's
 * handle size. Drags, wheel steps and the glide all go through SetValue, which stores the value in
 * the bar if there is one, else in value_, and then runs Layout. A drag also measures a speed,
 * which Update plays on after EndDrag.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace eng {

float ScrollView::Value() const {
    if (const Scrollbar* bar = scrollbar.get()) return bar->Value();
    return value_;
}

void ScrollView::SetValue(float value) {
    float v = Clamp01(value);
    if (Scrollbar* bar = scrollbar.get())
        bar->SetValue(v);
    else
        value_ = v;
    Layout();
}

float ScrollView::ScrollableHeight() const {
    const UiRect* c = content.get();
    if (!c) return 0;
    float viewport = UiRect::ReferenceRectOf(GetObject()).height;
    return std::max(0.0f, c->ReferenceRect().height - viewport);
}

void ScrollView::Layout() {
    UiRect* c = content.get();
    if (!c) return;
    UiBox viewport = UiRect::ReferenceRectOf(GetObject());
    if (fitContentToText) {
        if (const Text* text = c->GetObject().GetInChildren<Text>()) {
            float width = UiRect::ReferenceRectOf(text->GetObject()).width;
            float needed = text->PreferredSize(text->wrap ? width : 0).y + 2 * contentPadding;
            // The content spans (anchorMax - anchorMin) of the viewport plus sizeDelta.
            float span = (c->anchorMax.y - c->anchorMin.y) * viewport.height;
            // Never less than the viewport's height, so a short text leaves nothing to scroll.
            c->sizeDelta.y = std::max(needed, viewport.height) - span;
        }
    }
    float scrollable = ScrollableHeight();
    // With content 1000 high in a viewport of 400, value 0.25 gives 0.75 * 600 = 450, and the
    // bar's size becomes 0.4.
    c->anchoredPosition.y = (1 - Value()) * scrollable;
    if (Scrollbar* bar = scrollbar.get()) {
        float total = c->ReferenceRect().height;
        bar->size = total > 0 ? std::min(1.0f, viewport.height / total) : 1.0f;
    }
}

void ScrollView::ScrollBy(float units) {
    float scrollable = ScrollableHeight();
    if (scrollable <= 0) return;
    StopGlide();
    SetValue(Value() + units / scrollable);
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollView::DragBy(float dy) {
    float scrollable = ScrollableHeight();
    const Canvas* canvas = UiRect::CanvasOf(GetObject());
    float s = canvas ? canvas->Scale() : 1.0f;
    if (scrollable <= 0 || s <= 0) return;
    // The finger moving up lifts the content: further down the text, a smaller value.
    float delta = -dy / s / scrollable;
    SetValue(Value() + delta);
    float dt = std::max(Time::DeltaTime(), 1e-3f);
    // Blends 60% of the newest speed into the old one, so a single uneven frame does not decide
    // the glide: from rest, 0.5 per second gives 0.3.
    velocity_ = Lerp(velocity_, delta / dt, 0.6f);
}

void ScrollView::EndDrag() {
    dragging_ = false;
    // Update compares against this; without it the first glide step would take the drag's own
    // movement for a foreign change and stop.
    glideValue_ = Value();
}

void ScrollView::Update() {
    if (dragging_ || !inertia || velocity_ == 0) return;
    float before = Value();
    if (glideValue_ >= 0 && before != glideValue_) {  // moved by someone else meanwhile
        velocity_ = 0;
        return;
    }
    float dt = Time::DeltaTime();
    SetValue(before + velocity_ * dt);
    glideValue_ = Value();
    // The power of dt makes the slowdown independent of the frame rate: at 0.05, two half-second
    // steps together leave 5%.
    velocity_ *= std::pow(std::clamp(deceleration, 0.0f, 1.0f), dt);
    // An unchanged value means the clamp at an end has stopped the movement.
    if (std::fabs(velocity_) < 0.01f || Value() == before) velocity_ = 0;
}

}  // namespace eng
