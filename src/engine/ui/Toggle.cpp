/*
 * Switches a toggle and reports the change, letting its group switch the other members off first.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace eng {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->Leave(this);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    if (on) {
        if (ToggleGroup* g = group_.get()) g->SwitchOthersOff(this);
        // The handlers of the others may have switched this one on already.
        if (isOn_) return;
    }
    Apply(on);
}

void Toggle::Apply(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // Run from a copy, so the handler may replace onValueChanged while it runs.
    auto handler = onValueChanged;
    if (handler) handler(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->Leave(this);
    group_ = group;
    if (group) group->Join(this);
}

void Toggle::OnClick() {
    if (!IsInteractable()) return;
    if (isOn_) {
        ToggleGroup* g = group_.get();
        // SetIsOn(false) does not ask the group, so the rule for taps has to be kept here.
        if (g && !g->allowSwitchOff) return;
        SetIsOn(false);
    } else {
        SetIsOn(true);
    }
}

}  // namespace eng
