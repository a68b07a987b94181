// The ship's automatic fire, loot and the rocket salvo.
#include "enemies/LootS.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "player/PlayerS.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "util/MultiExtender.h"

using Assets::MultiExtender;
using WeaponTypes = WeaponBaseS::WeaponTypes;

namespace {

// What the ship passes to each kind of shot.
struct FiringValues {
    int speed;
    bool ballEffect;  // the shot gets the ball effect in use, else none
    float damage;
    const eng::AudioClip* GameS::*sound;
};

FiringValues FiringOf(WeaponTypes type) {
    switch (type) {
        case WeaponTypes::WeaponDouble:
            return {144, true, 1.5f, &GameS::SfxWeaponDoubleBall};
        case WeaponTypes::WeaponTriple:
            return {144, true, 1.0f, &GameS::SfxWeaponTripleBall};
        case WeaponTypes::WeaponLaserBeam:
            return {0, false, 6.0f, &GameS::SfxWeaponLaserBeam};
        case WeaponTypes::WeaponLaserPulse:
            return {222, false, 2.0f, &GameS::SfxWeaponLaserPulse};
        case WeaponTypes::WeaponRocketAuto:
            return {55, false, 3.0f, &GameS::SfxWeaponRocket};
        case WeaponTypes::WeaponBlastBall:
        case WeaponTypes::WeaponRocketSalvo:
            break;
    }
    return {222, true, 3.0f, &GameS::SfxWeaponBlastBall};
}

constexpr int kSalvoSpeed = 55;

}  // namespace

eng::Routine PlayerS::StartShooting() {
    for (;;) {
        if (GameS::IsHalted() || !_currentWeapon) {
            co_await eng::NextFrame();
            continue;
        }
        if (_isDead) {
            co_await eng::Seconds(1.0);
            continue;
        }

        eng::Object* shot =
            GetScene().Instantiate(*_currentWeapon, GetObject().Position(), eng::Quat::Identity());
        auto* wbs = shot->Get<WeaponBaseS>();
        double interval = 0.2;
        if (wbs) {
            shot->SetPosition(shot->Position() + wbs->PositionShift);
            wbs->OwnerType = WeaponBaseS::OwnerTypes::Player;
            wbs->Owner = &GetObject();
            const FiringValues fv = FiringOf(_curWeaponType);
            wbs->Init(fv.speed, fv.ballEffect ? _curWeaponVfx : nullptr, _curWeaponColors);
            wbs->Damage = fv.damage;
            GameS* game = GameS::Instance();
            game->PlaySound(game->*fv.sound);
            interval = double(wbs->AnimationTime) + double(wbs->FireRate);
        }
        co_await eng::Seconds(interval);
    }
}

eng::TemplatePtr PlayerS::GetRandomVfxBlastBallP() {
    const int a = eng::Random::Range(0, 100);
    const int n = int(PrefabsVfxBlastBall.size());
    if (n == 0) return nullptr;
    // n equal slices of 0..99; the remainder past the last slice falls to element 0.
    const int step = 100 / n;
    for (int i = 0; i < n; ++i)
        if (i * step <= a && a < (i + 1) * step) return PrefabsVfxBlastBall[size_t(i)];
    return PrefabsVfxBlastBall[0];
}

void PlayerS::TakeLoot(eng::Object* loot) {
    if (!loot) return;
    auto* lootS = loot->Get<LootS>();
    using LootTypes = LootS::LootTypes;
    const int kind = lootS ? int(lootS->LootType()) : -1;

    auto ball = [this](WeaponTypes type, eng::TemplatePtr weapon) {
        _curWeaponType = type;
        _currentWeapon = weapon;
        _curWeaponVfx = GetRandomVfxBlastBallP();
        _curWeaponColors = MultiExtender::GetRandomColors(2, true);
    };
    switch (LootTypes(kind)) {
        case LootTypes::WeaponDefault:
            ball(WeaponTypes::WeaponBlastBall, WeaponBlastBall);
            break;
        case LootTypes::WeaponDouble:
            ball(WeaponTypes::WeaponDouble, WeaponDoubleBall);
            break;
        case LootTypes::WeaponTriple:
            ball(WeaponTypes::WeaponTriple, WeaponTripleBall);
            break;
        case LootTypes::WeaponLaserBeam:
            _curWeaponType = WeaponTypes::WeaponLaserBeam;
            _currentWeapon = WeaponLaserBeam;
            _curWeaponColors = MultiExtender::GetRandomColors(2);
            break;
        case LootTypes::WeaponLaserPulse:
            _curWeaponType = WeaponTypes::WeaponLaserPulse;
            _currentWeapon = WeaponLaserPulse;
            _curWeaponColors = MultiExtender::GetRandomColors(1, true);
            break;
        case LootTypes::WeaponRocketAuto:
            _curWeaponType = WeaponTypes::WeaponRocketAuto;
            _currentWeapon = WeaponRocketAuto;
            break;
        case LootTypes::WeaponRocketSalvo:
            RocketSalvo();
            break;
        default:
            break;  // an unknown kind changes nothing
    }
    eng::Destroy(loot);
}

void PlayerS::RocketSalvo() {
    if (!WeaponRocketAuto) return;
    // One rocket per entry, stale entries included: those rockets fly straight up.
    const std::vector<eng::Ref<eng::Object>> targets = Enemies();
    for (const eng::Ref<eng::Object>& entry : targets) {
        eng::Object* shot = GetScene().Instantiate(*WeaponRocketAuto, GetObject().Position(),
                                                   eng::Quat::Identity());
        auto* wbs = shot->Get<WeaponBaseS>();
        if (!wbs) continue;
        shot->SetPosition(shot->Position() + wbs->PositionShift);
        wbs->OwnerType = WeaponBaseS::OwnerTypes::Player;
        wbs->Owner = &GetObject();
        wbs->Init(kSalvoSpeed, nullptr, MultiExtender::GetRandomColors(2, true));
        if (auto* rocket = shot->Get<WeaponRocketAutoS>()) rocket->SetTarget(entry);
    }
}
