#include "projectiles/WeaponLaserBeamS.h"

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/WeaponBaseS.h"

namespace {

// The beam's glow runs from its first colour to its second over each particle's
// life: the colour keys take the new colours at the old key times, alpha stays.
void RecolourTwoKeys(eng::Object* vfx, const std::vector<eng::Color>& colors) {
    auto* ps = vfx ? vfx->Get<eng::ParticleSystem>() : nullptr;
    if (!ps || !ps->colorOverLifetime.enabled || colors.empty()) return;
    const eng::Gradient& old = ps->colorOverLifetime.color;
    const auto& keys = old.GetColorKeys();
    if (keys.size() < 2) return;  // not the beam's gradient: keep the template's colours
    const eng::Color second = colors.size() > 1 ? colors[1] : colors[0];
    ps->colorOverLifetime.color =
        eng::Gradient({{colors[0], keys[0].time}, {second, keys[1].time}}, old.GetAlphaKeys());
}

}  // namespace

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
