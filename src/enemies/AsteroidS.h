#pragma once
// A tumbling asteroid: pushed once by Init towards the bottom of the field and
// then left to the physics engine; its drift is held during a pause (its spin is
// not). A player's shot destroys it (50 points); leaving at the top or bottom
// destroys it without a report.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "projectiles/ShotTarget.h"

class AsteroidS : public eng::Component, public ShotTarget {
public:
    std::vector<eng::TemplatePtr> Models;
    std::vector<eng::TemplatePtr> VfxExplosions;

    void Init(int moveSpeed);
    void Hit();
    void TakeShot(const WeaponBaseS&, const std::string&) override { Hit(); }

protected:
    void Start() override;
    void Update() override;

private:
    bool _inited = false;
    eng::Vec2 _lastVelocity;
};
