#include "projectiles/WeaponRocketAutoS.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "projectiles/WeaponBaseS.h"
#include "util/MultiExtender.h"

namespace {

constexpr int kDefaultSpeed = 55;    // units per second when fired with speed 0
constexpr float kTurnRate = 111.0f;  // slerp fraction per second of frame time
constexpr float kRadToDegree = 57.29578f;
constexpr float kBodyGloss = 0.7f;

}  // namespace

void WeaponRocketAutoS::Start() {
    auto* wbs = GetComponent<WeaponBaseS>();
    if (!wbs) return eng::Log::Unwired("WeaponRocketAutoS", "WeaponBaseS");
    _moveSpeed = wbs->AmmoSpeed() == 0 ? kDefaultSpeed : wbs->AmmoSpeed();
    wbs->SelfDestroyOnHit = true;

    // Without a given target the rocket takes the nearest live enemy of the ship
    // that fired it; on equal distances the earlier entry stays.
    if (!_target) {
        eng::Object* owner = wbs->Owner.get();
        auto* player = owner ? owner->Get<ShipControl>() : nullptr;
        if (player) {
            const eng::Vec3 here = GetObject().Position();
            float best = 0;
            for (const eng::Ref<eng::Object>& entry : player->Enemies()) {
                eng::Object* enemy = entry.get();
                if (!enemy) continue;
                const float d = eng::Distance(enemy->Position(), here);
                if (!_target || d < best) {
                    _target = enemy;
                    best = d;
                }
            }
        }
    }

    const std::vector<eng::Color>& colors = wbs->AmmoColors();
    if (eng::Object* rocket = GetObject().FindChild("Rocket"); rocket && !colors.empty()) {
        for (eng::Object* part : rocket->Children()) {
            if (part->Name() == "Body") continue;  // the body keeps its template colour
            if (eng::Material* material = Assets::MultiExtender::GetMaterial(*part)) {
                material->color = colors[0];
                material->SetFloat("_Glossiness", kBodyGloss);
            }
        }
    }
    // A rocket given a single colour keeps its template's flame.
    if (eng::Object* flame = GetObject().FindChild("EngineFlame"); flame && colors.size() > 1)
        if (auto* ps = flame->Get<eng::ParticleSystem>()) ps->main.startColor = colors[1];
}

void WeaponRocketAutoS::Update() {
    GameS* game = GameS::Instance();
    if (!game || game->IsPaused) return;
    eng::Object& self = GetObject();
    const float dt = eng::Time::DeltaTime();

    if (eng::Object* target = _target.get()) {
        const eng::Vec3 d = target->Position() - self.Position();
        const eng::Quat wanted = eng::Quat::AboutZ(std::atan2(d.y, d.x) * kRadToDegree - 90.0f);
        const float t = dt * kTurnRate;
        self.SetRotation(t >= 1.0f ? wanted : eng::Slerp(self.Rotation(), wanted, t));
        self.SetPosition(
            eng::MoveTowards(self.Position(), target->Position(), dt * float(_moveSpeed)));
        // The move used the speed before the increase.
        _moveSpeed += 1;
        return;
    }

    // No live target: straight on along the last heading, at the speed reached.
    self.TranslateSelf(eng::Vec3(0, 1, 0) * dt * float(_moveSpeed));
    const float y = self.Position().y;
    if (y > game->GameMaxY() || y < game->GameMinY()) eng::Destroy(&self);
}
