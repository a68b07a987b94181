#pragma once
// A viewport that shows part of a taller content rectangle and scrolls it vertically.
//
// The ScrollView's own object is the viewport: everything below it is clipped to its
// rectangle, for drawing and for the pointer. `content` is a child anchored at the viewport's
// top (anchors y = 1, pivot y = 1); its anchoredPosition.y is set by the view. The value runs
// from 1 (the content's top at the viewport's top: the start shows) to 0 (its bottom at the
// viewport's bottom). With a scroll bar the bar holds the value: setting either one moves
// both, and the bar's handler reports the change. Dragging anywhere on the viewport
// scrolls; releasing a quick drag lets the content glide on and slow down, until a finger touches
// the view or code sets a value.
//
// With fitContentToText the content's height follows the first Text at or below it:
// its laid-out height plus contentPadding above and below.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"

namespace eng {

class ScrollView : public Component {
public:
    Ref<UiRect> content;
    Ref<Scrollbar> scrollbar;
    bool fitContentToText = true;
    float contentPadding = 24;  // reference units
    bool inertia = true;
    float deceleration = 0.05f;  // fraction of the glide speed left after one second

    // 1 shows the top of the content, 0 its bottom.
    float Value() const;
    // Clamps to 0..1, moves the content (and the bar, whose handler runs on a change).
    void SetValue(float value);

    // How far the content can move, reference units (0 when it fits the viewport).
    float ScrollableHeight() const;
    // Sizes and places the content and the bar's handle for the current value. The event
    // system and the painter call this before they use the rectangles.
    void Layout();

    // Pointer drags, in screen pixels (y up): the content follows the finger.
    void BeginDrag();
    void DragBy(float dy);
    void EndDrag();
    bool IsDragging() const { return dragging_; }
    // Scrolls by `units` reference units, positive towards the start of the content (the
    // mouse wheel turned up); ends a glide.
    void ScrollBy(float units);
    // Ends a glide at once (a finger touching the view, or code setting the value).
    void StopGlide() { velocity_ = 0; }

protected:
    void Update() override;

private:
    float value_ = 1;
    float velocity_ = 0;     // value per second while gliding
    float glideValue_ = -1;  // the value the glide set last; another value stops it
    bool dragging_ = false;
};

}  // namespace eng
