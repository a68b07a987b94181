/*
 * Runs the boss from its arrival to its explosion. Start builds the model and launches two endless
 * routines: StartMove only picks a direction, which Update turns into motion, while StartAttack
 * draws an attack and carries the delay it returns into the next wait. SpawnBlastBallDelay holds a
 * shot back, then hands it to Fire. Hit works outside that schedule, lowering the health that
 * Update shows as the bar's width.
 */
#include "boss/BossS.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "game/Explosion.h"
#include "game/GameS.h"
#include "game/ShipControl.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "util/MultiExtender.h"
#include "util/SliceDraw.h"

using Assets::MultiExtender;

namespace {

constexpr float kDriftSpeed = 11.0f;
constexpr float kHealthBarScaleX = 4.0f;

bool Relax() {
    return GameS::Instance()->GameMode() == GameS::GameModes::Relax;
}

}  // namespace

void BossS::Start() {
    // The model: never the same twice in a row, except model 0, which is also the substitute.
    int r = eng::Random::Range(0, 100);
    int n = int(Models.size());
    float w = n > 0 ? 100.0f / float(n) : 0.0f;
    ShipControl* player = ShipControl::Current();
    _modelIndex = 0;
    for (int i = 0; i < n; ++i) {
        // Equal slices of 0..99: with three models w is about 33.3, so r = 50 picks model 1.
        if (w * float(i) <= float(r) && float(r) < w * float(i + 1)) {
            // Without a player ship, -1 matches no index, so the drawn model stands.
            int last = player ? player->LastBossModel() : -1;
            _modelIndex = i == last ? 0 : i;
            if (player) player->LastBossModel() = _modelIndex;
            break;
        }
    }
    eng::Object& self = GetObject();
    if (n > 0 && Models[size_t(_modelIndex)]) {
        eng::Object* model = GetScene().Instantiate(*Models[size_t(_modelIndex)], self.Position(),
                                                    self.Rotation(), &self);
        if (eng::Object* parts = model->Child(0)) {
            for (eng::Object* part : parts->Children()) {
                eng::Material* material = MultiExtender::GetMaterial(*part);
                if (!material) continue;
                material->color = MultiExtender::GetRandomColor();
                // A hit overwrites the material's colour, so SetModelColors needs this copy to
                // restore it.
                _modelMaterial.emplace_back(part, material->color);
                material->SetFloat("_Metallic", 0.5f);
                material->SetFloat("_Glossiness", 0.5f);
            }
        }
    }
    if (Health) {
        Health->SetLocalScale({kHealthBarScaleX, 1, 0.22f});
        _defaultScaleX = Health->LocalScale().x;
        Health->SetActive(true);
    }
    if (HealthBack) HealthBack->SetActive(true);
    StartRoutine(StartMove());
    StartRoutine(StartAttack());
}

void BossS::Update() {
    if (GameS::IsHalted()) return;
    if (Health) {
        eng::Vec3 scale = Health->LocalScale();
        // At 50 health the bar is 4 / 200 * 50 = 1 wide, a quarter of its full width.
        scale.x = _defaultScaleX / float(BOSS_HEALTH) * _health;
        Health->SetLocalScale(scale);
    }
    eng::Object& self = GetObject();
    eng::Vec3 p = self.Position();
    // Crossing any one edge negates both components, turning the heading right round instead of
    // reflecting it off that edge.
    if (p.y < 10 || p.y > 40 || p.x > 9 || p.x < -9)
        _moveDirection = {-_moveDirection.x, -_moveDirection.y, 0};
    self.TranslateSelf(_moveDirection * (kDriftSpeed * eng::Time::DeltaTime()));
    // p was read before the move, so the weapon is placed from the boss's position at the start of
    // this step.
    if (_currentWeapon) _currentWeapon->SetPosition({p.x + _weaponPosX, p.y, 0});
}

eng::Routine BossS::StartMove() {
    for (;;) {
        co_await eng::WaitWhile(&GameS::IsHalted);
        // The two draws are not normalised, so they set the speed as well as the heading: from 0
        // up to about 15.6 units a second on a full diagonal.
        float a = eng::Random::Range(-1.0f, 1.0f);
        float b = eng::Random::Range(-1.0f, 1.0f);
        _moveDirection = {a, b, 0};
        co_await eng::Seconds(3);
    }
}

eng::Routine BossS::StartAttack() {
    float extraDelay = 0;
    for (;;) {
        co_await eng::WaitWhile(&GameS::IsHalted);
        float baseDelay = Relax() ? 2.0f : eng::Random::Range(1.0f, 3.0f);
        co_await eng::Seconds(extraDelay + baseDelay);
        // The game may have been halted during the delay, so this second wait keeps an attack from
        // starting in a halt.
        co_await eng::WaitWhile(&GameS::IsHalted);
        // The extra delay lengthens the next wait: after a spread (3) the boss pauses 4 to 6
        // seconds, or 5 in Relax.
        extraDelay = PerformAttack(eng::Random::Range(0, 100));
        ++_attackCount;
    }
}

// The limits split the 100 draws into 17, 17, 16, 17, 17 and 16, so the six attacks are nearly
// equally likely.
float BossS::PerformAttack(int r) {
    if (r <= 16) {
        AttackBlastBallsLines();
        return 0;
    }
    if (r <= 33) {
        AttackBlastBallsSpread();
        return 3;
    }
    if (r <= 49) {
        AttackBlastBallsWave();
        return 1;
    }
    if (r <= 66) {
        AttackBlastBomb();
        return 3;
    }
    if (r <= 83) {
        AttackLaserAngle();
        return 2;
    }
    AttackLaserPulse();
    return 2;
}

void BossS::SetModelColors(bool red) {
    for (const auto& [part, color] : _modelMaterial)
        if (part)
            if (eng::Material* material = MultiExtender::GetMaterial(*part))
                material->color = red ? eng::Color::Red() : color;
}

void BossS::Hit(float damage) {
    SetModelColors(true);
    // Overlapping hits each run their own timer; a repeated restore gives the same result, as the
    // stored colours stay as Start set them.
    StartRoutine(SetColorsBack());
    _health -= damage;
    if (_health > 0 || _destroyed) return;
    _destroyed = true;
    if (Health) Health->SetActive(false);
    if (HealthBack) HealthBack->SetActive(false);
    Explode(GetScene(), VfxExplosions, GetObject().Position());
    eng::Destroy(_currentWeapon);
    if (ShipControl* ship = ShipControl::Current()) ship->BossDestroyed();
    eng::Destroy(&GetObject());
}

eng::Routine BossS::SetColorsBack() {
    co_await eng::Seconds(0.4);
    SetModelColors(false);
}

eng::TemplatePtr BossS::GetRandomVfxBlastBallP() {
    int r = eng::Random::Range(0, 100);
    int i = SliceOf(r, int(PrefabsVfxBlastBall.size()), SliceRemainder::ToFirst);
    // A negative index gives null, which Fire passes on as the shot's effect without a check.
    return i < 0 ? nullptr : PrefabsVfxBlastBall[size_t(i)];
}

void BossS::Fire(eng::TemplatePtr weapon, eng::Vec3 position, eng::Quat rotation, int speed,
                 eng::TemplatePtr vfx, std::vector<eng::Color> colors) {
    if (!weapon) return eng::Log::Unwired("BossS", "the weapon to fire");
    ShotDefinition shot;
    shot.side = WeaponBaseS::OwnerTypes::Enemy;
    shot.owner = &GetObject();
    shot.speed = speed;
    shot.effect = vfx;
    shot.colors = std::move(colors);
    shot.position = position;
    shot.rotation = rotation;
    FireShot(GetScene(), *weapon, shot);
}

// The arguments are taken by value because the routine outlives the call that starts it;
// references could dangle after the first wait. The ball appears at the position given then,
// wherever the boss has drifted since.
eng::Routine BossS::SpawnBlastBallDelay(float delay, eng::Quat rotation, int speed,
                                        eng::Vec3 position, eng::TemplatePtr ammoVfxP,
                                        std::vector<eng::Color> ammoColors) {
    co_await eng::Seconds(delay);
    Fire(WeaponBlastBall, position, rotation, speed, ammoVfxP, std::move(ammoColors));
}
