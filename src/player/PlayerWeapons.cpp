// The ship's automatic fire, loot and the rocket salvo.
#include "content/WeaponKinds.h"
#include "enemies/LootS.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/GameS.h"
#include "game/Vibration.h"
#include "player/PlayerS.h"
#include "projectiles/Shot.h"
#include "projectiles/WeaponRocketAutoS.h"
#include "projectiles/WeaponTuning.h"
#include "util/MultiExtender.h"
#include "util/SliceDraw.h"

using Assets::MultiExtender;
using LootTypes = LootS::LootTypes;

// Runs without end. Weapon, colours and effect are read afresh on each pass, so what TakeLoot
// changes shows from the next shot on; a wait already running is not cut short.
eng::Routine PlayerS::StartShooting() {
    for (;;) {
        // Giving up a frame before looking again keeps the loop from spinning without ever handing
        // back control.
        if (GameS::IsHalted() || !_currentWeapon) {
            co_await eng::NextFrame();
            continue;
        }
        // A dead ship is looked at once a second, so fire can resume up to a second after it
        // continues.
        if (_isDead) {
            co_await eng::Seconds(1.0);
            continue;
        }

        const WeaponTuning& tuning = TuningOf(_curWeaponType);
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Player;
        shot.owner = &GetObject();
        shot.speed = tuning.playerSpeed;
        // _curWeaponVfx may still hold the effect of an earlier ball weapon, so kinds without a
        // ball effect are given none.
        shot.effect = tuning.ballEffect ? _curWeaponVfx : nullptr;
        shot.colors = _curWeaponColors;
        shot.damage = tuning.playerDamage;
        shot.position = GetObject().Position();
        shot.muzzle = true;
        // Stays in force when the template has no WeaponBaseS: no sound plays and the next try
        // comes 0.2 s later.
        double interval = 0.2;
        if (WeaponBaseS* wbs = FireShot(GetScene(), *_currentWeapon, shot)) {
            GameS* game = GameS::Instance();
            game->PlaySound(game->WeaponSound(_curWeaponType));
            // An AnimationTime of 0.5 and a FireRate of 0.2 put the next shot 0.7 s later.
            interval = double(wbs->AnimationTime) + double(wbs->FireRate);
        }
        co_await eng::Seconds(interval);
    }
}

eng::TemplatePtr PlayerS::GetRandomVfxBlastBallP() {
    const int a = eng::Random::Range(0, 100);
    const int i = SliceOf(a, int(PrefabsVfxBlastBall.size()), SliceRemainder::ToFirst);
    return i < 0 ? nullptr : PrefabsVfxBlastBall[size_t(i)];
}

void PlayerS::TakeLoot(eng::Object* loot) {
    if (!loot) return;
    Vibration::Give(Vibration::kLootMilliseconds);
    auto* lootS = loot->Get<LootS>();
    const int kind = lootS ? int(lootS->LootType()) : -1;

    if (LootTypes(kind) == LootTypes::WeaponRocketSalvo) {
        RocketSalvo();  // fires once; the weapon stays
    } else if (const WeaponKind* arming = WeaponKindOf(LootTypes(kind))) {
        // The weapon of the loot's row. In this order, as the draws go: the kind, the
        // ball effect, the colours.
        _curWeaponType = arming->type;
        // Null for a kind without a shot of its own, which leaves StartShooting idle until other
        // loot arms the ship.
        _currentWeapon = WeaponShot(arming->type);
        if (arming->tuning.ballEffect) _curWeaponVfx = GetRandomVfxBlastBallP();
        // A row with 0 colours keeps the colours of the weapon before.
        if (arming->colours > 0)
            _curWeaponColors = MultiExtender::GetRandomColors(arming->colours, arming->bright);
    }
    // An unknown kind changes nothing.
    eng::Destroy(loot);
}

void PlayerS::RocketSalvo() {
    if (!WeaponRocketAuto) return eng::Log::Unwired("PlayerS", "WeaponRocketAuto");
    // One rocket per entry, stale entries included: those rockets fly straight up.
    const std::vector<eng::Ref<eng::Object>> targets = Enemies();
    // Walks a copy, so the loop holds even if the enemy list changes meanwhile.
    for (const eng::Ref<eng::Object>& entry : targets) {
        ShotDefinition shot;
        shot.side = WeaponBaseS::OwnerTypes::Player;
        shot.owner = &GetObject();
        shot.speed = kSalvoRocketSpeed;
        shot.position = GetObject().Position();
        shot.muzzle = true;
        shot.colors = MultiExtender::GetRandomColors(2, true);
        WeaponBaseS* wbs = FireShot(GetScene(), *WeaponRocketAuto, shot);
        // The target must be set before the rocket's Start runs: without one, Start picks the
        // nearest enemy, and rockets fired from one point would all chase the same ship.
        if (auto* rocket = wbs ? wbs->GetComponent<WeaponRocketAutoS>() : nullptr)
            rocket->SetTarget(entry);
    }
}
