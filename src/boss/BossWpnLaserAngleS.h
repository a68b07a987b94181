#pragma once
// The boss's sweeping laser: sweeps from ∓50 degrees to a drawn end angle at
// 0.3..0.6 sweeps per second, by the scene clock (so after a long pause it jumps
// to its end), and is destroyed when it reaches the end. Child 0 carries the
// beam's WeaponBaseS; "Vfx1" its particles.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class BossWpnLaserAngleS : public eng::Component {
public:
    bool MoveToRight = true;

    // About z by −50 degrees when moving to the right, else +50.
    static eng::Quat GetStartRotation(bool moveToRight);
    eng::Quat EndAngle() const { return _endAngle; }
    float Speed() const { return _speed; }

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int START_ANGLE = -50;
    eng::Quat _startAngle;
    eng::Quat _endAngle;
    float _startTime = 0;
    float _speed = 0;
};
