#pragma once
// Makes its toggles exclusive: at most one of them is on.
//
// Toggles join with Toggle::SetGroup. The group rule applies whenever a member is switched
// on (see Toggle.h). With allowSwitchOff false a tap cannot switch off the toggle that is on;
// code still can.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The live members in the order they joined.
    std::vector<Toggle*> Toggles() const;
    // The first member that is on, or null.
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }

private:
    friend class Toggle;
    void Join(Toggle* toggle);
    void Leave(Toggle* toggle);
    // Switches every member but `keep` off, each reporting its change, in joining order.
    void SwitchOthersOff(Toggle* keep);

    std::vector<Ref<Toggle>> members_;
};

}  // namespace eng
