#pragma once
// The laser beam: kept at its owner's position plus PositionShift while the game
// runs, recoloured on "Vfx1" with two colour keys, gone after AnimationTime
// seconds (the timer runs through a pause). A beam whose owner is gone stays
// where it is until its timer ends.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class WeaponBaseS;

class WeaponLaserBeamS : public eng::Component {
protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine DestroyTimer();
    eng::Ref<WeaponBaseS> _wbs;
};
