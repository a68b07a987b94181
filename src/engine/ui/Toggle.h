#pragma once
// An on/off control: a check box or a radio dot, usually with a Text child as its caption.
//
// SetIsOn runs onValueChanged with the new state at once, inside the call, exactly when the
// state changes. In a ToggleGroup, switching one toggle on first switches the one that was
// on off (its handler runs first), then this one reports. A tap flips the toggle, except that
// a tap on the toggle that is on in a group that does not allow switching off changes nothing.
// Code may always switch a toggle off.
//
// The painter draws the box (Checkbox) or circle (Radio) at the left of the rectangle,
// vertically centred; a UiImage on the same object is drawn behind the whole row.

#include <functional>

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

enum class ToggleStyle { Checkbox, Radio };

class Toggle : public Selectable {
public:
    ~Toggle() override;

    std::function<void(bool)> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    // Stores the state without running any handler and without touching the group.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    // Joins a group (null: none). Joining does not change any state.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.get(); }

    // What a tap does (see above).
    void OnClick() override;

    // Look, in reference units.
    ToggleStyle style = ToggleStyle::Checkbox;
    float boxSize = 60;
    float boxInset = 0;  // from the rectangle's left edge
    Color boxColor{0.06f, 0.08f, 0.17f, 0.95f};
    Color boxBorderColor{0.45f, 0.55f, 0.8f, 0.9f};
    Color onColor{0.2f, 0.75f, 1.0f, 1};
    Color markColor{1, 1, 1, 1};
    // While on, the row's image (if any) gets a border in onColor at this alpha (0: never).
    float onRowBorderAlpha = 0.55f;

private:
    friend class ToggleGroup;
    // Changes the state and reports it (no group rule).
    void Apply(bool on);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace eng
