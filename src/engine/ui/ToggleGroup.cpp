/*
 * Keeps members in joining order as refs that can turn null; reads skip the dead ones and Leave
 * drops them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& t : members_)
        if (Toggle* p = t.get()) live.push_back(p);
    return live;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : Toggles())
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::Join(Toggle* toggle) {
    members_.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle* toggle) {
    std::erase_if(members_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::SwitchOthersOff(Toggle* keep) {
    // A handler may change the membership: walk a snapshot of live refs.
    std::vector<Ref<Toggle>> snapshot = members_;
    // Each ref is resolved only when its turn comes, since an earlier handler may have destroyed
    // that toggle or switched it off. Apply is used because it does not consult the group again.
    for (const Ref<Toggle>& t : snapshot)
        if (Toggle* p = t.get(); p && p != keep && p->IsOn()) p->Apply(false);
}

}  // namespace eng
