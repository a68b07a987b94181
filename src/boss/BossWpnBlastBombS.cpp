/*
 * Drops a bomb and bursts it into blast balls. Start fixes the speed, the origin and a random fall
 * distance; Update moves the bomb until that distance is covered, then picks one of two bursts
 * with equal odds and destroys the bomb in the same call, so it bursts once. Both bursts send each
 * ball through FireBall.
 */
#include "boss/BossWpnBlastBombS.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponBaseS.h"
#include "util/MultiExtender.h"

using eng::Random;

namespace {
bool Relax() {
    return GameS::Instance()->GameMode() == GameS::GameModes::Relax;
}
}  // namespace

void BossWpnBlastBombS::Start() {
    // The speed must be set on the weapon before Start runs; without a WeaponBaseS it stays 0 and
    // the bomb does not fall.
    if (auto* wbs = GetComponent<WeaponBaseS>()) _moveSpeed = wbs->AmmoSpeed();
    BlowDistance = Random::Range(11, 55);
    _startPos = GetObject().Position();
}

void BossWpnBlastBombS::Update() {
    GameS& game = *GameS::Instance();
    if (game.IsPaused) return;
    eng::Object& self = GetObject();
    // The distance is tested before the step, so the burst comes on the first update that finds it
    // reached, slightly past it at most frame rates.
    if (eng::Distance(_startPos, self.Position()) < float(BlowDistance)) {
        self.TranslateSelf(eng::Vec3(0, -1, 0) * (eng::Time::DeltaTime() * float(_moveSpeed)));
        return;
    }
    if (Random::Value() > 0.5f) {
        BlowWave();
        game.PlaySound(game.SfxExplosion1);
    } else {
        BlowSpread();
        game.PlaySound(game.SfxExplosion2);
    }
    eng::Destroy(&self);
}

void BossWpnBlastBombS::BlowWave() {
    int count = Random::Range(8, 13);
    if (Relax()) count = Random::Range(6, 11);
    float v = Random::Value();
    std::vector<eng::Color> colors = Assets::MultiExtender::GetRandomColors(1, true);
    for (int i = 1; i <= count; ++i) {
        // The balls divide the circle evenly: 8 balls leave at 45, 90 and so on to 360 degrees,
        // and their equal speed keeps the ring round.
        float theta = 360.0f / float(count) * float(i);
        // In about half the bursts each ball gets its own colour; otherwise all share the one
        // drawn above.
        if (v <= 0.5f) colors = Assets::MultiExtender::GetRandomColors(1, true);
        FireBall(theta, 11, colors);
    }
}

void BossWpnBlastBombS::BlowSpread() {
    int count = Random::Range(22, 33);
    if (Relax()) count = Random::Range(11, 22);
    auto* wbs = GetComponent<WeaponBaseS>();
    std::vector<eng::Color> colors = wbs ? wbs->AmmoColors() : std::vector<eng::Color>{};
    for (int i = 1; i <= count; ++i) {
        int theta = Random::Range(0, 360);
        int speed = Random::Range(11, 33);
        if (Relax()) speed = Random::Range(7, 15);
        FireBall(float(theta), speed, colors);
    }
}

void BossWpnBlastBombS::FireBall(float thetaDegrees, int speed, std::vector<eng::Color> colors) {
    if (!WeaponBlastBall) return eng::Log::Unwired("BossWpnBlastBombS", "WeaponBlastBall");
    eng::Object& self = GetObject();
    auto* bomb = GetComponent<WeaponBaseS>();
    ShotDefinition shot;
    shot.side = WeaponBaseS::OwnerTypes::Enemy;
    // The owner is the bomb itself, not the boss that dropped it.
    shot.owner = &self;
    shot.speed = speed;
    shot.effect = bomb ? bomb->AmmoVfxPrefab() : nullptr;
    shot.colors = std::move(colors);
    shot.position = self.Position();
    shot.rotation = eng::Quat::AboutZ(thetaDegrees);
    FireShot(GetScene(), *WeaponBlastBall, shot);
}
