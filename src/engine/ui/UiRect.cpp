/*
 * Resolves a rectangle by climbing parents until a canvas or the hierarchy's root gives a known
 * box, then applying each object's anchors on the way back down. ReferenceRectOf does the climb
 * and ReferenceRectIn a single step of it; ScreenRectOf scales the result by the nearest canvas.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace eng {

UiBox UiBox::Intersect(const UiBox& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(Right(), o.Right()), y1 = std::min(Top(), o.Top());
    // Boxes that do not meet give negative spans, clamped here: 0..10 against 20..30 gives x 20,
    // width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void UiRect::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

void UiRect::Stretch(Vec2 min, Vec2 max, float left, float bottom, float right, float top) {
    anchorMin = min;
    anchorMax = max;
    pivot = {0.5f, 0.5f};
    // With a centred pivot, uneven insets shift the centre by half their difference. In a parent
    // 800 wide, left 30 and right 10 give width 760 and centre 410, so the left edge lands at 30.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

UiBox UiRect::ReferenceRect() const {
    return ReferenceRectOf(GetObject());
}
UiBox UiRect::ScreenRect() const {
    return ScreenRectOf(GetObject());
}
Canvas* UiRect::GetCanvas() const {
    return CanvasOf(GetObject());
}

UiBox UiRect::ReferenceRectOf(const Object& object) {
    if (const Canvas* canvas = object.Get<Canvas>()) {
        Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    UiBox parent;
    if (const Object* p = object.Parent())
        parent = ReferenceRectOf(*p);
    else  // no canvas above: the screen at scale 1
        parent = {0, 0, float(Screen::Width()), float(Screen::Height())};
    return ReferenceRectIn(object, parent);
}

UiBox UiRect::ReferenceRectIn(const Object& object, const UiBox& parent) {
    // Checked here too, since a walk down the hierarchy may reach a nested canvas, which ignores
    // the parent's box.
    if (const Canvas* canvas = object.Get<Canvas>()) {
        Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    const UiRect* r = object.Get<UiRect>();
    if (!r) return parent;
    float ax0 = parent.x + r->anchorMin.x * parent.width;
    float ay0 = parent.y + r->anchorMin.y * parent.height;
    float ax1 = parent.x + r->anchorMax.x * parent.width;
    float ay1 = parent.y + r->anchorMax.y * parent.height;
    float w = ax1 - ax0 + r->sizeDelta.x;
    float h = ay1 - ay0 + r->sizeDelta.y;
    // The pivot point is found first; the corner then lies back from it by the pivot's share of
    // the size.
    float px = Lerp(ax0, ax1, r->pivot.x) + r->anchoredPosition.x;
    float py = Lerp(ay0, ay1, r->pivot.y) + r->anchoredPosition.y;
    return {px - w * r->pivot.x, py - h * r->pivot.y, w, h};
}

UiBox UiRect::ScreenRectOf(const Object& object) {
    UiBox ref = ReferenceRectOf(object);
    const Canvas* canvas = CanvasOf(object);
    // Without a canvas the reference rectangle already came from the screen's pixel size, so it
    // stays unscaled.
    float s = canvas ? canvas->Scale() : 1.0f;
    return {ref.x * s, ref.y * s, ref.width * s, ref.height * s};
}

Canvas* UiRect::CanvasOf(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) return c;
    return nullptr;
}

}  // namespace eng
