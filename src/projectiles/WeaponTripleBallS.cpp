#include "projectiles/WeaponTripleBallS.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"

void WeaponTripleBallS::Start() {
    auto* root = GetComponent<WeaponBaseS>();
    if (!root) return eng::Log::Unwired("WeaponTripleBallS", "WeaponBaseS");
    // The side balls ride on the root's own flight, so their speed is a slow drift
    // apart: a sixth of the root's, truncated.
    const int sideSpeed = root->AmmoSpeed() / 6;
    const eng::Vec2 vectors[2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 2 && i < GetObject().ChildCount(); ++i) {
        auto* side = GetObject().Child(i)->Get<WeaponBaseS>();
        if (!side) continue;
        ShotDefinition shot = ShotDefinition::Of(*root);
        shot.speed = sideSpeed;
        shot.direction = vectors[i];
        ArmShot(*side, shot);
    }
}
