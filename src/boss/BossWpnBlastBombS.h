#pragma once
// The boss's bomb: falls along its turned down axis until it has travelled
// BlowDistance, then bursts into a ring (BlowWave) or a scatter (BlowSpread) of
// blast balls and is destroyed.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

class BossWpnBlastBombS : public eng::Component {
public:
    eng::TemplatePtr WeaponBlastBall = nullptr;
    int BlowDistance = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void BlowWave();
    void BlowSpread();
    void FireBall(float thetaDegrees, int speed, std::vector<eng::Color> colors);

    int _moveSpeed = 0;
    eng::Vec3 _startPos;
};
