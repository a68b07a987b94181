#pragma once
// The laser pulse: flies straight like a ball, recoloured on "Vfx3" with three
// colour keys; ends past the top or bottom of the play field (no side test), or on
// a hit or wall (it forces SelfDestroyOnHit on).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class WeaponLaserPulseS : public eng::Component {
protected:
    void Start() override;
    void Update() override;

private:
    eng::Vec3 _moveVector;
    int _moveSpeed = 0;
};
