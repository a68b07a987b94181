#pragma once
// The root of a two-ball shot: hands owner, damage, speed, effect and colours to
// its two side balls (vectors (0.2, 1) and (−0.2, 1)) and goes once both are gone,
// checking every frame even while the game is paused.

#include "engine/scene/Component.h"

class WeaponDoubleBallS : public eng::Component {
protected:
    void Start() override;
    void Update() override;
};
