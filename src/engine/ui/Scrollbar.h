#pragma once
// A vertical scroll bar: value 0..1, where 1 puts the handle at the top (the start of the
// content shows) and 0 at the bottom.
//
// SetValue clamps to 0..1 and runs onValueChanged at once, inside the call, exactly when the
// value changes. A ScrollView that has this bar follows its value. A press on the handle
// drags it; a press on the track moves the handle's centre to the pointer first.

#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Scrollbar : public Selectable {
public:
    std::function<void(float)> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { value_ = Clamp01(value); }

    // The handle's length as a fraction 0..1 of the track (the scroll view sets it to the
    // visible part of its content).
    float size = 0.25f;

    // Look.
    Color trackColor{1, 1, 1, 0.08f};
    Color handleColor{0.45f, 0.75f, 1.0f, 0.85f};

    // The handle in screen pixels.
    UiBox HandleRect() const;

    void OnPointerDown(Vec2 position) override;
    void OnDrag(Vec2 position) override;
    bool CapturesDrag() const override { return true; }

private:
    float ValueForHandleBottom(float bottom) const;

    float value_ = 1;
    float grab_ = 0;  // pixels from the handle's bottom to the pointer
};

}  // namespace eng
