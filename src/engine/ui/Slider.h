#pragma once
// A horizontal slider with a value from 0 (left) to 1 (right).
//
// SetValue clamps to 0..1 and, when the stored value changes, runs onValueChanged with the
// new value at once, inside the call (code and pointer alike); setting the value it already
// has runs nothing. A press on the slider moves the knob to the pointer and dragging moves
// it on. The painter draws the track, the filled part left of the knob and the knob, in the
// colours below (no child objects needed); a UiImage on the same object, if any, is drawn
// behind them.

#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Slider : public Selectable {
public:
    std::function<void(float)> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    // Stores the value without running the handler.
    void SetValueWithoutNotify(float value) { value_ = Clamp01(value); }

    // Look, in reference units.
    float trackHeight = 16;
    float knobDiameter = 60;
    Color trackColor{0.08f, 0.1f, 0.2f, 0.9f};
    Color fillColor{0.2f, 0.75f, 1.0f, 1};      // at the left end
    Color fillColorEnd{0.55f, 0.45f, 1.0f, 1};  // at the knob
    Color knobColor{0.97f, 0.98f, 1.0f, 1};
    Color knobRingColor{0.35f, 0.7f, 1.0f, 1};

    // The span the knob's centre travels, in screen pixels: from (x0, y) to (x1, y).
    struct Track {
        float x0 = 0, x1 = 0, y = 0;
    };
    Track TrackSpan() const;
    // The value a pointer at this screen position points at.
    float ValueAt(Vec2 position) const;

    void OnPointerDown(Vec2 position) override;
    void OnDrag(Vec2 position) override;
    bool CapturesDrag() const override { return true; }

private:
    float value_ = 0;
};

}  // namespace eng
