#pragma once
// The root of a three-ball shot: sets its two side balls going at AmmoSpeed / 6
// (integer division) along (−1, 1) and (1, 1). The root's own flight comes from a
// WeaponBlastBallS on the same object, which takes the side balls along.

#include "engine/scene/Component.h"

class WeaponTripleBallS : public eng::Component {
protected:
    void Start() override;
};
