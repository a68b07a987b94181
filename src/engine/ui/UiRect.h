#pragma once
// Anchored rectangles: the layout of interface elements.
//
// A UiRect places its object's rectangle inside the parent's rectangle, in reference units
// (see Canvas.h), y up. The anchors are fractions 0..1 of the parent's rectangle (0, 0 its
// bottom left, 1, 1 its top right); with both anchors at one point the rectangle has the
// size sizeDelta, with anchors apart it stretches with the parent and sizeDelta is added to
// the anchored span. The pivot (fractions of the own rectangle) sits at the anchor point
// (interpolated by the pivot between the anchors) moved by anchoredPosition.
//
// An object under a canvas without a UiRect fills its parent's rectangle; a canvas fills
// the screen. Rectangles are computed on every read through the parent chain, so a change
// to any rect or to the screen size shows at once.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas;
class Object;

// An axis-aligned rectangle: x, y its bottom-left corner, y up.
struct UiBox {
    float x = 0, y = 0, width = 0, height = 0;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the bottom and left, excluded on the top and right.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // The common part; zero-sized when they do not meet.
    UiBox Intersect(const UiBox& o) const;
    bool operator==(const UiBox&) const = default;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // reference units, from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};  // reference units, added to the anchored span

    // Shorthands. Fixed size at one anchor point:
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
    // Stretched between anchors with insets from the parent's edges (reference units).
    void Stretch(Vec2 min = {0, 0}, Vec2 max = {1, 1}, float left = 0, float bottom = 0,
                 float right = 0, float top = 0);

    // The rectangle relative to the canvas's bottom-left corner, in reference units.
    UiBox ReferenceRect() const;
    // The rectangle in screen pixels, origin at the bottom left of the play area (as Input).
    UiBox ScreenRect() const;

    // The canvas this object is under (itself included), or null.
    Canvas* GetCanvas() const;

    // The same for any object: its reference rectangle (filling its parent without a
    // UiRect), and the canvas above it.
    static UiBox ReferenceRectOf(const Object& object);
    // The reference rectangle of `object` when its parent's is `parentRect` (for walks
    // down a hierarchy that already know the parent's rectangle).
    static UiBox ReferenceRectIn(const Object& object, const UiBox& parentRect);
    static UiBox ScreenRectOf(const Object& object);
    static Canvas* CanvasOf(const Object& object);
};

}  // namespace eng
