#include "projectiles/WeaponLaserBeamS.h"

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/BeamRecolour.h"
#include "projectiles/WeaponBaseS.h"

void WeaponLaserBeamS::Start() {
    _wbs = GetComponent<WeaponBaseS>();
    if (_wbs) RecolourTwoKeys(GetObject().FindChild("Vfx1"), _wbs->AmmoColors());
    StartRoutine(DestroyTimer());
}

eng::Routine WeaponLaserBeamS::DestroyTimer() {
    // The engine clock runs through a pause, so a paused beam still ends on time.
    const float lifetime = _wbs ? _wbs->AnimationTime : 0.0f;
    co_await eng::Seconds(lifetime);
    eng::Destroy(&GetObject());
}

void WeaponLaserBeamS::Update() {
    GameS* game = GameS::Instance();
    if (!game || game->IsPaused || !_wbs) return;
    // A beam whose firer is gone has nothing to follow; it stays until its timer ends.
    if (eng::Object* owner = _wbs->Owner.get())
        GetObject().SetPosition(owner->Position() + _wbs->PositionShift);
}
