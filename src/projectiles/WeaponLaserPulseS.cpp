/*
 * Moves a laser pulse along a fixed line. Start takes speed, direction and colours once from the
 * WeaponBaseS beside it, so arming has to come first; Update only moves the pulse and ends it.
 */
#include "projectiles/WeaponLaserPulseS.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/BeamRecolour.h"
#include "projectiles/WeaponBaseS.h"

void WeaponLaserPulseS::Start() {
    auto* wbs = GetComponent<WeaponBaseS>();
    if (!wbs) return eng::Log::Unwired("WeaponLaserPulseS", "WeaponBaseS");
    wbs->SelfDestroyOnHit = true;
    _moveSpeed = wbs->AmmoSpeed();
    _moveVector = eng::Vec3(wbs->AmmoVector().x, wbs->AmmoVector().y, 0.0f);
    RecolourThreeKeys(GetObject().FindChild("Vfx3"), wbs->AmmoColors());
}

void WeaponLaserPulseS::Update() {
    GameS* game = GameS::Instance();
    if (GameS::IsHalted()) return;
    eng::Object& self = GetObject();
    // The step is taken in the pulse's own frame, so the rotation given at firing turns the whole
    // path.
    self.TranslateSelf(_moveVector * eng::Time::DeltaTime() * float(_moveSpeed));
    // Only the top and bottom end a pulse: one fired at an angle flies on past a side.
    const float y = self.Position().y;
    if (y > game->GameMaxY() || y < game->GameMinY()) eng::Destroy(&self);
}
