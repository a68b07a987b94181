#include "projectiles/WeaponDoubleBallS.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"

void WeaponDoubleBallS::Start() {
    auto* root = GetComponent<WeaponBaseS>();
    if (!root) return eng::Log::Unwired("WeaponDoubleBallS", "WeaponBaseS");
    // The side balls read these on their own first frame, which runs after this one.
    const eng::Vec2 vectors[2] = {{0.2f, 1.0f}, {-0.2f, 1.0f}};
    for (int i = 0; i < 2 && i < GetObject().ChildCount(); ++i) {
        auto* side = GetObject().Child(i)->Get<WeaponBaseS>();
        if (!side) continue;
        ShotDefinition shot = ShotDefinition::Of(*root);
        shot.direction = vectors[i];
        ArmShot(*side, shot);
    }
}

void WeaponDoubleBallS::Update() {
    // Checked while paused too: a root whose balls are all gone has nothing left to show.
    if (GetObject().ChildCount() == 0) eng::Destroy(&GetObject());
}
