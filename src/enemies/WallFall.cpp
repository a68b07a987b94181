/*
 * Stateless helpers for a falling wall's frame; SidewaysSpeed and ReportBelowField dereference
 * GameS::Instance() unchecked, so a game controller must exist when they are called.
 */
#include "enemies/WallFall.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/ShipControl.h"

namespace WallFall {

constexpr float kFallSpeed = 9.0f;

bool Running() {
    return !GameS::IsHalted();
}

void Fall(eng::Object& wall) {
    wall.TranslateSelf(eng::Vec3(0, -1, 0) * (eng::Time::DeltaTime() * kFallSpeed));
}

float SidewaysSpeed() {
    float s = eng::Random::Range(3.0f, 4.0f);
    if (GameS::Instance()->GameMode() != GameS::GameModes::Relax)
        s = eng::Random::Range(4.0f, 6.0f);
    return s;
}

void ReportBelowField(eng::Object& wall) {
    if (wall.Position().y >= GameS::Instance()->GameMinY()) return;
    // The ship is told before Destroy, while the wall is still valid to pass on.
    if (ShipControl* ship = ShipControl::Current()) ship->WallDestroyed(&wall);
    eng::Destroy(&wall);
}

}  // namespace WallFall
