#include "projectiles/WeaponLaserPulseS.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/WeaponBaseS.h"

namespace {

// The pulse glows in its one colour for the first two colour keys; the third key
// (the fade at the end of a particle's life) keeps its own colour. Key times and the
// alpha keys stay as they were.
void RecolourThreeKeys(eng::Object* vfx, const std::vector<eng::Color>& colors) {
    auto* ps = vfx ? vfx->Get<eng::ParticleSystem>() : nullptr;
    if (!ps || !ps->colorOverLifetime.enabled || colors.empty()) return;
    const eng::Gradient& old = ps->colorOverLifetime.color;
    const auto& keys = old.GetColorKeys();
    if (keys.size() < 3) return;  // not the pulse's gradient: keep the template's colours
    ps->colorOverLifetime.color = eng::Gradient(
        {{colors[0], keys[0].time}, {colors[0], keys[1].time}, keys[2]}, old.GetAlphaKeys());
}

}  // namespace

void WeaponLaserPulseS::Start() {
    auto* wbs = GetComponent<WeaponBaseS>();
    if (!wbs) return;
    wbs->SelfDestroyOnHit = true;
    _moveSpeed = wbs->AmmoSpeed();
    _moveVector = eng::Vec3(wbs->AmmoVector().x, wbs->AmmoVector().y, 0.0f);
    RecolourThreeKeys(GetObject().FindChild("Vfx3"), wbs->AmmoColors());
}

void WeaponLaserPulseS::Update() {
    GameS* game = GameS::Instance();
    if (!game || game->IsPaused) return;
    eng::Object& self = GetObject();
    self.TranslateSelf(_moveVector * eng::Time::DeltaTime() * float(_moveSpeed));
    // Only the top and bottom end a pulse: one fired at an angle flies on past a side.
    const float y = self.Position().y;
    if (y > game->GameMaxY() || y < game->GameMinY()) eng::Destroy(&self);
}
